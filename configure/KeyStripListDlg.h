#pragma once
// The scrolling list of a station's key strips: the main strip, then the
// expansion strips, then the assignment strips, each with its panel header.
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "configure/KeyStripHost.h"

struct StationPanelLayout;
class CKeyStripDlg;
class QScrollBar;
class QMenu;
class QAction;
class QDialog;

class CKeyStripListDlg : public QWidget {
public:
    CKeyStripListDlg(CKeyStripHost* host, QScrollBar* vertical, QScrollBar* horizontal, QWidget* parent = nullptr);
    ~CKeyStripListDlg() override;

    // Destroys the strips and builds the main strip; false (and no strips)
    // when the port function has no panel layout.
    bool BuildMainStrip(int portFunction);
    void BuildStrips(int panelCount, int kind);
    void UpdateScrollBars();
    void Resize(const QRect& rect);
    void ScrollVertically(int code, int thumb);
    void ScrollHorizontally(int code, int thumb);
    void EnableStrips(bool on);
    void ClearKeys(int kind);
    void PasteKeys(int sourceStation);
    void SetColumnWidth(int width);
    int GetHeaderWidth() const;

    CKeyStripHost* Host() const { return m_pHost; }
    // The strips in display order (main first).
    std::vector<CKeyStripDlg*> Strips() const;

    // How menus and modal dialogs are run (replaced by tests).
    using MenuRunner = std::function<QAction*(QMenu&)>;
    using ModalRunner = std::function<int(QDialog&)>;
    static MenuRunner& TrackMenu();
    static ModalRunner& RunModal();

    // Scroll codes, as the scroll bars report them.
    enum ScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5 };

private:
    void DestroyStrips();
    void CreateKeyStrip(int kind, int& remaining);
    void MoveContentBy(int dy);

    CKeyStripHost* m_pHost;
    QScrollBar* m_pVertical;
    QScrollBar* m_pHorizontal;
    CKeyStripDlg* m_pStrips = nullptr;  // newest first
    const StationPanelLayout* m_pLayout = nullptr;
    int m_nextX = 0, m_nextY = 0;
    int m_nKeyOffset = 0;
    QRect m_rect;
    int m_nWidest = 0;
    int m_nVertical = 0, m_nHorizontal = 0;
};
