#pragma once
// "Diagnostics - Hardware Status": for every port with a port function,
// whether the matrix card and interface the configuration expects are there
// and compatible, and whether each station answers. Asks the frame when it
// opens and then every 900 ms until the frame stops answering, and rebuilds
// its list when either answer changes. Holds the transfer flag while open.
#include <QDialog>
#include <QTimer>

#include <array>
#include <cstdint>
#include <vector>

#include "controls/Datatbl.h"
#include "framelink/MessageTable.h"
#include "model/ImageLayout.h"

class CConfigImage;
class QCheckBox;
class QLabel;

// String ids of the warnings.
enum HardwareWarning : unsigned {
    kWarnNoMatrixCard = 58197,
    kWarnNoInterface = 58199,
    kWarnInterfaceFunction = 58200,
    kWarnCardInterface = 58201,
    kWarnStationSilent = 58203,
};

// The warnings of one port, each a row of its own; none for a port without
// a port function. stationStatus: one byte per port, port p at [p - 1].
std::vector<HardwareWarning> EvaluatePortWarnings(const CConfigImage& image, const std::uint8_t* stationStatus,
                                                  int port);

class CHardwareStatusDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD_HARDWARE_STATUS = 183,
        IDC_SUMMARY = 1259,
        IDC_UNUSED_CHECK = 1261,
        IDC_STATUS_GRID = 1262,
    };
    static constexpr int kPollInterval = 900;

    explicit CHardwareStatusDlg(QWidget* parent = nullptr);
    ~CHardwareStatusDlg() override;

    // false when the status poll's own exchange is running: the dialog does
    // not open then.
    bool OnInitDialog();
    int DoModal();
    void OnTimer();
    // Rebuilds when either answer differs from what is shown (always with force).
    void BuildList(bool force = false);
    void OnDestroy();

    CDatatbl& Grid() { return m_grid; }
    QLabel* Summary() const { return m_pSummary; }
    QCheckBox* UnusedCheckBox() const { return m_pCheck; }
    QTimer& Timer() { return m_timer; }
    int Rebuilds() const { return m_nRebuilds; }

    void done(int result) override;

private:
    CDatatbl m_grid;
    QLabel* m_pSummary = nullptr;
    QCheckBox* m_pCheck = nullptr;
    QTimer m_timer;
    std::array<std::uint8_t, kStationStatusSize> m_stationCopy {};
    std::array<std::uint8_t, model::layout::HardwareBlock.size> m_hardwareCopy {};
    bool m_bInExchange = false;
    bool m_bHoldsTransferFlag = false;
    bool m_bDestroyed = false;
    int m_nRebuilds = 0;
};
