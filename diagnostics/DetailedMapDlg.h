#pragma once
// The detailed map of one frame (its trunk ports in two columns) or of one
// link (the ports between two frames), opened from the Link Map. Each port
// row shows two audio directions and the data trunk, broken where a trunk
// exists and solid where it is in use; holding the left button on a row shows
// the port's audio paths.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "diagnostics/LinkMapDlg.h"

class CMDrawPro;
class CPortPathWnd;
class QTimer;

class CDetailedMapDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kParts = 25;
    // What a tooltip over a port row explains.
    enum class TipKind { Nothing, PortText, Link, InactiveAudio, ActiveAudio, BackupData, ActiveData };

    // frameMap: the frame's map (frame given), else the link's map (link given).
    CDetailedMapDlg(CLinkMapDlg* linkMap, const FramePlacement& frame, const LinkLine& link, bool frameMap,
                    QWidget* parent = nullptr);
    ~CDetailedMapDlg() override;

    void OnInitDialog();
    int DoModal();
    bool ReopenRequested() const { return m_bReopen; }

    void OnTimer();
    void OnPrint();
    void OnDestroy();
    QString OnToolHitTest(const QPoint& pixel);
    void OnMapMouseDown(short button, int x, int y);
    void OnMapMouseUp(short button);
    void OpenPortPath(int x, int y);

    // ---- state tests read -------------------------------------------------------
    CMDrawPro* Map() const { return m_map; }
    CPortPathWnd* PortPathWindow() const { return m_pathWnd; }
    const std::vector<int>& RowPorts() const { return m_rowPorts; }
    // The group of row k (0-based) and a part (1-25) of it.
    std::int32_t RowGroup(int k) const { return m_rows[k].group; }
    std::int32_t RowPart(int k, int part) const { return m_rows[k].parts[part - 1]; }
    std::int32_t PictureHeight() const { return m_nPictureHeight; }
    int TopMargin() const { return m_nTopMargin; }
    float PrintScale() const { return m_fPrintScale; }
    bool TimerRunning() const;
    // Pages of the last print.
    int PagesPrinted() const { return m_nPagesPrinted; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        std::int32_t group = 0;
        std::array<std::int32_t, kParts> parts {};
        int record = 0;
        int port = 0;
        bool left = false;
        int x1 = 0, x2 = 0, d = 0;  // where the row was drawn
    };
    struct Body {
        std::int32_t group = 0;
        int frameNumber = 0;
        QString name;
    };

    void Build();
    void BuildFrameMap();
    void BuildLinkMap();
    void SizePicture(int rows);
    Body AddFrameBody(int a, int t, int frameNumber, const QString& name, int rows);
    Row AddPortRow(int record, int port, int x1, int x2, int d);
    std::int32_t AddTrunkLine(std::int32_t group, int x1, int x2, int y, std::uint32_t colour, bool broken);
    std::int32_t AddLine(std::int32_t group, int x1, int y1, int x2, int y2, std::uint32_t colour);
    std::int32_t AddBlock(std::int32_t group, int x1, int y1, int x2, int y2, std::uint32_t colour);
    void SetRowTexts(Row& row, const QString& first, std::uint32_t firstColour, const QString& second,
                     std::uint32_t secondColour);
    void ShowPortState(Row& row, bool snap);
    void TagRow(Row& row);
    void SetPartVisible(const Row& row, int part, bool visible);
    int RowFlags(const Row& row) const;
    const LinkMapFrameRecord* Record(int index) const;
    QString NameOfFrame(int frameNumber) const;
    void StartTimer();
    void KillTimer();
    void CloseDialog();
    void SetPrintColours(bool print);
    TipKind RowTipKind(const Row& row, int worldX, int worldY, QString* text) const;

    CLinkMapDlg* m_pLinkMap;
    FramePlacement m_frame;
    LinkLine m_link;
    bool m_bFrameMap;
    CMDrawPro* m_map = nullptr;
    QTimer* m_timer = nullptr;
    CPortPathWnd* m_pathWnd = nullptr;
    bool m_bReopen = false;
    bool m_bDestroyed = false;
    float m_fSavedScaleWidth = 1000;
    float m_fSavedScaleHeight = 1000;
    std::int32_t m_nPictureHeight = 1000;
    std::int16_t m_nTopMargin = 0;
    float m_fPrintScale = 1.0f;
    std::vector<Body> m_bodies;
    std::vector<Row> m_rows;
    std::vector<int> m_rowPorts;
    // Row x limits: box left/right, first text right, second text left; left then right column.
    std::array<double, 8> m_limits {};
    std::int32_t m_lastTipObject = 0;
    TipKind m_lastTipKind = TipKind::Nothing;
    int m_nPagesPrinted = 0;
};
