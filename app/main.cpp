#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLineJobs.h"
#include "app/FrameSequencesImpl.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "platform/gui/QtMessageBoxService.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);  // takes Qt's own options out of argv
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
        if (app.InitInstance(arguments)) {
            // For the start-up test: end as soon as the event loop runs.
            if (std::getenv("ORVEDIT_QUIT_AFTER_STARTUP"))
                QTimer::singleShot(0, app.MainFrame(), [&app] { app.MainFrame()->close(); });
            code = qapp.exec();
        } else if (app.m_endReason == CORVEDITApp::EndReason::Job) {
            code = app.JobExitCode();
        }
        app.ExitInstance();
    }
    platform::SetMessageBoxService(nullptr);
    return code;
}
