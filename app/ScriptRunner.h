#pragma once
// The /S job under the application shell: SCRIPT.TXT of the program folder,
// the On-Line command of the main window's view, and the frame sequences run
// under the transfer flag.
#include <functional>
#include <string>

#include "app/ScriptFile.h"

class CORVEDITApp;

class CAppScriptFrame : public IScriptFrame {
public:
    // A sequence that takes a configuration number 0-3 and returns 1 on success.
    using ConfigSequence = std::function<int(int config)>;
    // The identify exchange; 1 when the frame answered and is accepted.
    using IdentifySequence = std::function<int()>;

    // Without an identify sequence the frame's flags stand as they are.
    CAppScriptFrame(CORVEDITApp& app, ConfigSequence setOperatingConfiguration, ConfigSequence sendConfiguration,
                    IdentifySequence identify = nullptr);

    bool IsOnLine() const override;
    bool IsTwoConfigFrame() const override;
    void GoOnLine() override;
    // On-line the program afterwards holds the image of the configuration the
    // frame reports as operating, or is off-line with a message.
    int SetOperatingConfiguration(int config) override;
    int SendConfiguration(int config) override;
    int SendChanges() override;
    int IdentifyFrame() override;
    int OperatingConfig() const override;
    // After a send into the operating configuration: a read that fails is
    // told once, with where the file went when every block of it arrived (a
    // failed send has told its own failure).
    void ReadOperatingConfigurationAgain() override;
    bool FrameGone() const override;

private:
    void ReadOperatingConfiguration();

    CORVEDITApp& m_app;
    ConfigSequence m_setOperatingConfiguration;
    ConfigSequence m_sendConfiguration;
    IdentifySequence m_identify;
    int m_fileReached = -1;  // where the last send put every block of its file; -1: it failed
};

// Runs one user function of SCRIPT.TXT and sends the changes when on-line.
// The process exit status: 0 when everything succeeded, 1 otherwise.
int RunScriptFunction(CORVEDITApp& app, const std::string& functionName);
// The same with the two configuration sequences given (tests).
int RunScriptFunction(CORVEDITApp& app, const std::string& functionName,
                      CAppScriptFrame::ConfigSequence setOperatingConfiguration,
                      CAppScriptFrame::ConfigSequence sendConfiguration);
