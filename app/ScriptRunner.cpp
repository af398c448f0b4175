#include "app/ScriptRunner.h"

#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "framelink/Sequences.h"

CAppScriptFrame::CAppScriptFrame(CORVEDITApp& app, ConfigSequence setOperatingConfiguration,
                                 ConfigSequence sendConfiguration)
    : m_app(app),
      m_setOperatingConfiguration(std::move(setOperatingConfiguration)),
      m_sendConfiguration(std::move(sendConfiguration)) {}

bool CAppScriptFrame::IsOnLine() const { return m_app.m_bOnLine != 0; }

bool CAppScriptFrame::IsTwoConfigFrame() const { return m_app.m_bTwoConfigFrame != 0; }

void CAppScriptFrame::GoOnLine() {
    if (CORVEDITView* view = m_app.ActiveView()) view->OnOnLine();
}

int CAppScriptFrame::SetOperatingConfiguration(int config) {
    if (!m_setOperatingConfiguration) return 0;
    return m_app.RunExchange([&] { return m_setOperatingConfiguration(config); });
}

int CAppScriptFrame::SendConfiguration(int config) {
    if (!m_sendConfiguration) return 0;
    return m_app.RunExchange([&] { return m_sendConfiguration(config); });
}

int CAppScriptFrame::SendChanges() {
    CFrameSequences* sequences = m_app.FrameSequences();
    if (!sequences) return 0;
    return m_app.RunExchange([sequences] { return sequences->SendChanges(); });
}

int RunScriptFunction(CORVEDITApp& app, const std::string& functionName,
                      CAppScriptFrame::ConfigSequence setOperatingConfiguration,
                      CAppScriptFrame::ConfigSequence sendConfiguration) {
    CAppScriptFrame frame(app, std::move(setOperatingConfiguration), std::move(sendConfiguration));
    CScriptFile script(frame, app.ProgramDir());
    return script.RunScriptFile(functionName);
}

int RunScriptFunction(CORVEDITApp& app, const std::string& functionName) {
    return RunScriptFunction(app, functionName, [](int config) { return ::SetOperatingConfiguration(config); },
                             [](int config) { return ::SendConfiguration(config); });
}
