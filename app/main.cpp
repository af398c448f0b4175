#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLineJobs.h"
#include "app/FrameSequencesImpl.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "configure/CfgKeyAsgnPg720.h"
#include "configure/ConfigureInstall.h"
#include "diagnostics/DiagnosticsInstall.h"
#include "diagnostics/LabelStripView.h"
#include "platform/gui/ExitWhenShown.h"
#include "platform/gui/ProgramStyle.h"
#include "platform/gui/QtMessageBoxService.h"
#include "setup/SetupInstall.h"

namespace {

// The Key Assignments page opens the label-strip preview without knowing the
// diagnostics library; the executable, which links both, joins them.
void InstallLabelStripPreview() {
    CCfgKeyAsgnPg720::LabelStripPreviewFactory() = [](CCfgKeyAsgnPg720& page, const QRect& rect) -> QWidget* {
        QPointer<CCfgKeyAsgnPg720> p(&page);
        auto* view = new CLabelStripView;
        view->SetStationSource([p] { return p ? p->m_nStation : 0; });
        view->SetClosedCallback([p] {
            if (p) p->OnPreviewClosed();
        });
        if (!view->CreatePreviewWindow(rect)) {
            delete view;
            return nullptr;
        }
        view->OnInitialUpdate();
        return view;
    };
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);  // takes Qt's own options out of argv
    platform::InstallProgramStyle();
    // For the start-up benchmark: end as soon as the main window is painted.
    if (std::getenv("ORVEDIT_EXIT_WHEN_SHOWN")) platform::ExitWhenMainWindowShown();
    platform::QtMessageBoxService boxes;
    platform::SetMessageBoxService(&boxes);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int code = 0;
    // Outlives the application object, whose end closes the port through it.
    CFrameSequencesImpl sequences;
    {
        CORVEDITApp app;
        app.SetFrameSequences(&sequences);
        CCommandLineJobsImpl jobs(app);
        app.SetCommandLineJobs(&jobs);
        InstallSetup(app);
        InstallConfigure(app);
        InstallLabelStripPreview();
        if (app.InitInstance(arguments)) {
            InstallDiagnostics(app);
            // For the start-up test: end as soon as the event loop runs.
            if (std::getenv("ORVEDIT_QUIT_AFTER_STARTUP"))
                QTimer::singleShot(0, app.MainFrame(), [&app] { app.MainFrame()->close(); });
            code = qapp.exec();
        } else if (app.StartupEndReason() == CORVEDITApp::EndReason::Job) {
            code = app.JobExitCode();
        }
        app.ExitInstance();
    }
    platform::SetMessageBoxService(nullptr);
    return code;
}
