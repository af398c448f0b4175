#include "app/ScriptRunner.h"

#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "framelink/CommandQueue.h"
#include "framelink/FailureTexts.h"
#include "framelink/FrameExchange.h"
#include "framelink/Sequences.h"
#include "model/ConfigImage.h"

CAppScriptFrame::CAppScriptFrame(CORVEDITApp& app, ConfigSequence setOperatingConfiguration,
                                 ConfigSequence sendConfiguration, IdentifySequence identify)
    : m_app(app),
      m_setOperatingConfiguration(std::move(setOperatingConfiguration)),
      m_sendConfiguration(std::move(sendConfiguration)),
      m_identify(std::move(identify)) {}

bool CAppScriptFrame::IsOnLine() const { return m_app.IsOnLine(); }

bool CAppScriptFrame::IsTwoConfigFrame() const { return m_app.IsTwoConfigFrame(); }

void CAppScriptFrame::GoOnLine() {
    if (CORVEDITView* view = m_app.ActiveView()) view->OnOnLine();
}

int CAppScriptFrame::SetOperatingConfiguration(int config) {
    if (!m_setOperatingConfiguration) return 0;
    JobFailure what;
    what.job = FrameJob::Switch;
    what.config = config;
    return RunOperatingCommand(what,
                               [&] { return m_app.RunExchange([&] { return m_setOperatingConfiguration(config); }); },
                               [this] { ReadOperatingConfiguration(); });
}

int CAppScriptFrame::SendConfiguration(int config) {
    if (!m_sendConfiguration) return 0;
    const int result = m_app.RunExchange([&] { return m_sendConfiguration(config); });
    m_fileReached = result == 1 ? config : -1;
    // The image sent goes away after the command: nothing may stay queued from it.
    g_CommandQueue.DiscardImage(g_pConfig);
    // Every block confirmed, then no answer to the switch back: the frame is
    // gone, which the script must hear now, not from its next line.
    if (result == 1 && TellFrameGoneAfterSend(config, FrameJob::SendFile)) return 0;
    return result;
}

int CAppScriptFrame::IdentifyFrame() {
    if (!m_identify) return 1;
    return m_app.RunExchange([this] { return m_identify(); });
}

int CAppScriptFrame::OperatingConfig() const { return m_app.OperatingConfig(); }

void CAppScriptFrame::ReadOperatingConfigurationAgain() {
    // A failed send that may have reached the operating configuration has
    // taken the program off-line and said so; one that leaves it on-line
    // reached nothing of it, and a read failing now would go untold.
    if (!m_app.IsOnLine() || m_fileReached < 0) return;
    if (LinkFrameWentSilent()) {
        // The frame is gone: asking it again would only add the same message.
        m_app.SetOnLine(false);
        m_app.UpdateTitle();
        return;
    }
    JobFailure failure;
    bool shown = false;
    {
        // Told below with what the send did before it.
        QuietExchanges quiet;
        ForgetLinkFailure();
        ReadOperatingConfiguration();
        if (m_app.IsOnLine()) return;
        failure.reason = LastLinkReason();
        shown = LinkFailureShown();
    }
    if (shown) return;
    failure.job = FrameJob::SendFile;
    failure.known = JobKnown::ReachedReadFailed;
    failure.config = m_fileReached;
    failure.offLineNow = true;
    TellFailure(failure);
}

void CAppScriptFrame::ReadOperatingConfiguration() {
    // As the Transfers dialog does: the edits were sent before, so nothing is
    // given up by reading over them.
    m_app.SetOnLine(false);
    m_app.SetModified(false);
    GoOnLine();
}

int CAppScriptFrame::SendChanges() {
    ScriptSendScope script;
    return m_app.SendChangesToFrame();
}

bool CAppScriptFrame::FrameGone() const { return LinkFrameUnreachable(); }

namespace {
int RunWith(CORVEDITApp& app, const std::string& functionName, CAppScriptFrame& frame) {
    CScriptFile script(frame, app.ProgramDir());
    return script.RunScriptFile(functionName);
}
}  // namespace

int RunScriptFunction(CORVEDITApp& app, const std::string& functionName,
                      CAppScriptFrame::ConfigSequence setOperatingConfiguration,
                      CAppScriptFrame::ConfigSequence sendConfiguration) {
    CAppScriptFrame frame(app, std::move(setOperatingConfiguration), std::move(sendConfiguration));
    return RunWith(app, functionName, frame);
}

int RunScriptFunction(CORVEDITApp& app, const std::string& functionName) {
    CAppScriptFrame frame(
        app, [](int config) { return ::SetOperatingConfiguration(config); },
        [](int config) { return ::SendConfiguration(config, SendScope::FileContents); },
        [] { return CheckFrameVersion(); });
    return RunWith(app, functionName, frame);
}
