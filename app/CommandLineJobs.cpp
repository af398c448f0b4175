/*
 * Passes the start-up jobs on to free functions, adding what they need from the application.
 */
#include "app/CommandLineJobs.h"

#include "app/OrveditApp.h"
#include "app/ScriptRunner.h"
#include "framelink/FirmwareDownload.h"

int CCommandLineJobsImpl::DownloadFirmware(const std::string& firmwareType) {
    return RunFirmwareDownload(firmwareType, m_app.ProgramDir());
}

int CCommandLineJobsImpl::RunScriptFunction(const std::string& functionName) {
    // Without the leading :: the member of the same name would hide the free function.
    return ::RunScriptFunction(m_app, functionName);
}
