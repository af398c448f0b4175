#pragma once
// The command-line jobs of start-up: /F downloads one firmware type, /S runs
// one function of SCRIPT.TXT.
#include "app/FrameSequencesSeam.h"

class CORVEDITApp;

class CCommandLineJobsImpl : public CCommandLineJobs {
public:
    explicit CCommandLineJobsImpl(CORVEDITApp& app) : m_app(app) {}
    int DownloadFirmware(const std::string& firmwareType) override;
    int RunScriptFunction(const std::string& functionName) override;

private:
    CORVEDITApp& m_app;
};
