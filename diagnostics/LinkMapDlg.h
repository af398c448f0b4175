#pragma once
// The Link Map: the linked frames as boxes on an ellipse, this frame at the
// bottom, a line wherever two frames share a trunk. Refreshes itself from the
// frame every 900 ms; activating a frame or a line opens its detailed map.
// With /D it shows a random demonstration map and never asks the frame.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "diagnostics/LinkMapData.h"
#include "diagnostics/LinkTableReader.h"

class CMDrawPro;
class QPushButton;
class QTimer;

struct FramePlacement {
    std::int32_t box = 0;
    std::int32_t label = 0;
    int record = -1;
    int x = 0;
    int y = 0;
    int audioPorts = 0;
    int activePorts = 0;
};

struct LinkLine {
    std::int32_t line = 0;
    int recordA = -1;
    int recordB = -1;
    int audio = 0;
    int active = 0;
};

class CDetailedMapDlg;

class CLinkMapDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 900;
    static constexpr int kMapControlId = 1442;

    explicit CLinkMapDlg(QWidget* parent = nullptr);
    ~CLinkMapDlg() override;

    // Start-up; false when the dialog is to close at once (already reported).
    bool OnInitDialog();
    // OnInitDialog, then the modal loop unless start-up failed.
    int DoModal();

    int ReadLinkTable(LinkTableSnapshot& out);
    // Rebuilds the frame block and the picture, reading the table first when read.
    bool BuildLinkMapData(bool read);
    void GenerateRandomMap();
    void OnPrint();
    void OnTimer();
    void OnDestroy();
    // Tooltip text for a client pixel of the map control: empty for none.
    QString OnToolHitTest(const QPoint& pixel);
    void OnObjectActivated();
    void OnObjectHighlight(short state);

    // ---- read by the detailed maps ----------------------------------------------
    CMDrawPro* Map() const { return m_map; }
    const LinkMapFrameBlock& FrameBlock() const { return m_block; }
    const LinkTableSnapshot& Table() const { return m_table; }
    bool IsDemo() const { return m_bDemo; }
    // Takes a new table and redraws (from the detailed maps' refresh).
    void ReplaceTable(const LinkTableSnapshot& table);

    const std::vector<FramePlacement>& Placements() const { return m_frames; }
    const std::vector<LinkLine>& Lines() const { return m_lines; }
    bool TimerRunning() const;
    // How a detailed map is run: tests replace the modal loop. Returns
    // whether it asked to be reopened.
    using DetailedRunner = std::function<bool(CDetailedMapDlg&)>;
    void SetDetailedRunner(DetailedRunner runner) { m_runDetailed = std::move(runner); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void LayoutLinkMap();
    std::int32_t AddFrameBox(int x, int y, int frameNumber, const QString& name);
    std::int32_t AddFrameNameLabel(int x, int y, const QString& name);
    std::int32_t AddLinkLine(int x1, int y1, int x2, int y2, std::uint32_t colour);
    void StartTimer();
    void KillTimer();
    void CloseLater();
    const FramePlacement* FrameOf(std::int32_t object) const;
    const LinkLine* LineOf(std::int32_t object) const;
    QString FrameName(const LinkMapFrameRecord& record) const;

    CMDrawPro* m_map = nullptr;
    QPushButton* m_randomButton = nullptr;
    QTimer* m_timer = nullptr;
    bool m_bRebuilding = false;
    bool m_bDestroyed = false;
    LinkTableSnapshot m_table;
    LinkMapFrameBlock m_block;
    std::vector<FramePlacement> m_frames;
    std::vector<LinkLine> m_lines;
    std::vector<std::string> m_demoNames;
    int m_nRandomLocal = 0;
    bool m_bDemo = false;
    std::int32_t m_lastTipObject = 0;
    DetailedRunner m_runDetailed;
    RandomSource m_rnd;
    unsigned char m_bPreviousBusy = 0;
};
