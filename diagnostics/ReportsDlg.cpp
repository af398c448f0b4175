/*
 * Lets the user pick report sections and streams the chosen ones into a separate text window.
 * DoModal fills in the texts and ticks before exec, and OK runs GenerateReport and then closes the
 * dialog. GenerateReport builds the window, keeps it in m_pView and, with write flag 0, goes
 * straight on to FinishReport, which shows or discards it. With another flag the caller gets the
 * hidden window, writes into it and has to call FinishReport itself. m_boxes, kCheckBoxIds and the
 * ticked array share one section index.
 */
#include "diagnostics/ReportsDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/HelpContexts.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/WaitCursor.h"
#include "controls/ControlId.h"
#include "diagnostics/ReportView.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"
#include "platform/gui/OwnedWindow.h"
#include "res/StringTable.h"

const char* const kReportTooLargeMessage =
    "The size of the report exceeds the capacity of the report window.\n\nPlease uncheck some options and try again.";

// Indexed by section, not sorted by id: the constructor gives entry s to the box whose tick later
// decides section s, so reordering one without the other moves ids to the wrong boxes.
const std::array<int, kReportSectionCount> CReportsDlg::kCheckBoxIds = {1087, 1076, 1081, 1078, 1077,
                                                                        1083, 1071, 1080, 1086, 1085};

namespace {
constexpr unsigned IDS_REPORT_OPTIONS = 40056;
constexpr unsigned IDS_REPORT_TITLE = 40058;
}  // namespace

CReportsDlg::CReportsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ReportsDlg");
    setWindowTitle("Reports");
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD_REPORTS);

    m_pOptions = new QGroupBox(this);
    auto* grid = new QGridLayout(m_pOptions);
    for (int s = 0; s < kReportSectionCount; ++s) {
        auto* box = new QCheckBox(m_pOptions);
        SetControlId(box, kCheckBoxIds[static_cast<std::size_t>(s)]);
        m_boxes[static_cast<std::size_t>(s)] = box;
        // Fills columns of five from the top: section 7 lands in row 2, column 1.
        grid->addWidget(box, s % 5, s / 5);
    }
    auto* selectAll = new QPushButton("Select All", this);
    auto* deselectAll = new QPushButton("Deselect All", this);
    SetControlId(selectAll, IDC_SELECT_ALL);
    SetControlId(deselectAll, IDC_DESELECT_ALL);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* helpButton = new QPushButton("Help", this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(deselectAll);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pOptions);
    layout->addLayout(buttons);

    connect(selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(deselectAll, &QPushButton::clicked, this, [this] { OnDeselectAll(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [] { AppWinHelp(help::kResourceBase + IDD_REPORTS); });
}

// Runs on each DoModal, so ticks left from an earlier run are replaced by all ticked.
void CReportsDlg::OnInitDialog() {
    m_pOptions->setTitle(QString::fromStdString(res::LoadString(IDS_REPORT_OPTIONS)));
    for (int s = 0; s < kReportSectionCount; ++s)
        m_boxes[static_cast<std::size_t>(s)]->setText(QString::fromStdString(res::LoadString(ReportSectionStringId(s))));
    OnSelectAll();
}

int CReportsDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CReportsDlg::OnSelectAll() {
    for (QCheckBox* box : m_boxes) box->setChecked(true);
}

void CReportsDlg::OnDeselectAll() {
    for (QCheckBox* box : m_boxes) box->setChecked(false);
}

std::array<bool, kReportSectionCount> CReportsDlg::TickedSections() const {
    std::array<bool, kReportSectionCount> ticked {};
    for (std::size_t s = 0; s < ticked.size(); ++s) ticked[s] = m_boxes[s]->isChecked();
    return ticked;
}

void CReportsDlg::OnOK() {
    GenerateReport(0);
    accept();
}

CReportView* CReportsDlg::GenerateReport(int writeFlag) {
    auto* view = new CReportView(nullptr);
    // Owned by the main window, so that it stays above it.
    if (CORVEDITApp* app = GetApp(); app && app->MainFrame())
        view->setParent(app->MainFrame(), platform::kOwnedWindowFlags);
    m_pView = view;
    view->setWindowTitle(QString::fromStdString(res::LoadString(IDS_REPORT_TITLE)));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        const int w = desk.width(), h = desk.height();
        // An eighth of the width and a sixth of the height stay free on each side, which centres
        // the window: 1920 x 1080 gives 1440 x 720 at offset 240, 180.
        view->setGeometry(desk.x() + w / 8, desk.y() + h / 6, 3 * w / 4, 2 * h / 3);
    }
    view->SetTextFont("Courier New Katakana", 10);
    WaitCursor wait;
    if (writeFlag == 0 && g_pConfig) {
        // A piece that overflows is not reported back to the writer; FinishReport learns of it
        // from IsTooLarge afterwards.
        CReportText writer(*g_pConfig, [view](const std::string& piece) { view->AppendText(piece); });
        writer.WriteSections(TickedSections());
    }
    if (writeFlag != 0) return view;
    return FinishReport();
}

CReportView* CReportsDlg::FinishReport() {
    CReportView* view = m_pView;
    if (!view) return nullptr;
    if (view->IsTooLarge()) {
        // Cleared before the delete so that a further FinishReport returns null instead of
        // touching the freed window.
        m_pView = nullptr;
        delete view;  // never shown: nothing else refers to it
        platform::AppMessageBox(kReportTooLargeMessage);
        return nullptr;
    }
    view->show();
    if (CORVEDITApp* app = GetApp()) app->ShowsReport(view);
    return view;
}

KeyTableShape CReportsDlg::GetKeyTableShape(int port, int rowKind) {
    // The :: is needed: inside the class the bare name finds this member, which takes no image.
    // Without a configuration the caller gets a default shape.
    return g_pConfig ? ::GetKeyTableShape(*g_pConfig, port, rowKind) : KeyTableShape {};
}

int CReportsDlg::GetKeyTableLabel(int port, int rowIndex, bool listen, int position, int level) {
    // Gives 0 when there is no working configuration.
    return g_pConfig ? ::GetKeyTableLabel(*g_pConfig, port, rowIndex, listen, position, level) : 0;
}
