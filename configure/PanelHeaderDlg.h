#pragma once
// The panel header at the left of a key strip: the strip's title and a
// one-column grid naming its rows (listen, talk levels).
#include <QWidget>
#include <string>
#include <vector>

#include "controls/Datatbl.h"

struct StationPanelLayout;
class QLabel;
class QFrame;

class CPanelHeaderDlg : public QWidget {
public:
    CPanelHeaderDlg(int stripKind, int station);
    ~CPanelHeaderDlg() override;

    // Builds the window under parent; the heading grid starts below the
    // strip grid's heading row (or the title, whichever is taller).
    bool Create(const StationPanelLayout& layout, int headingHeight, QWidget* parent);
    int GetRowHeight() const;

    // Row titles from the top, as shown.
    std::vector<std::string> RowTitles() const;
    QString Title() const;
    bool SideTextsShown() const;

    static constexpr int kIdTitle = 1490;
    static constexpr int kIdGrid = 1485;
    static constexpr int kIdTopText = 1486;
    static constexpr int kIdBottomText = 1487;
    static constexpr int kIdLine = 1493;

private:
    int m_nStripKind;
    int m_nStation;
    CDatatbl m_grid;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pTop = nullptr;
    QLabel* m_pBottom = nullptr;
    QFrame* m_pLine = nullptr;
};
