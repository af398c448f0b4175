#pragma once
// The modal "Reports" dialog: the user ticks the sections wanted and OK
// writes the configuration report into a new report window. It also opens
// the empty report window the firmware version report writes into.
#include <QDialog>

#include <array>

#include "diagnostics/ReportText.h"

class CReportView;
class QCheckBox;
class QGroupBox;

class CReportsDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD_REPORTS = 111,
        IDC_SELECT_ALL = 1084,
        IDC_DESELECT_ALL = 1072,
    };
    // Check box id of each section, in ReportSection order.
    static const std::array<int, kReportSectionCount> kCheckBoxIds;

    explicit CReportsDlg(QWidget* parent = nullptr);

    void OnInitDialog();
    int DoModal();
    void OnSelectAll();
    void OnDeselectAll();
    void OnOK();

    // Opens a report window (hidden while it is written) and, with write
    // flag 0, writes the ticked sections; with 1 it writes nothing. A report
    // past the window's limit closes the window and says so; otherwise the
    // window is shown and becomes the report view and the last printable
    // view. Returns the window, or null when it was closed.
    CReportView* GenerateReport(int writeFlag);
    // Shows the window written or discards it when too large; null when discarded.
    CReportView* FinishReport();

    QCheckBox* CheckBox(int section) const { return m_boxes[static_cast<std::size_t>(section)]; }
    std::array<bool, kReportSectionCount> TickedSections() const;

    static KeyTableShape GetKeyTableShape(int port, int rowKind);
    static int GetKeyTableLabel(int port, int rowIndex, bool listen, int position, int level);

private:
    QGroupBox* m_pOptions = nullptr;
    std::array<QCheckBox*, kReportSectionCount> m_boxes {};
    CReportView* m_pView = nullptr;
};

extern const char* const kReportTooLargeMessage;
