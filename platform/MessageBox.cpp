/*
 * Sends each box through one process-wide service pointer, and answers from the box's buttons
 * while none is installed. The scripted service installs itself when built and hands the place
 * back when destroyed. The pointer owns nothing, so a service must stay alive for as long as it is
 * installed.
 */
#include "platform/MessageBox.h"

namespace platform {
namespace {
MessageBoxService* g_service = nullptr;
}  // namespace

int SafeAnswer(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok: return IDOK;
    case BoxButtons::OkCancel: return IDCANCEL;
    case BoxButtons::YesNo: return IDNO;
    case BoxButtons::YesNoCancel: return IDCANCEL;
    case BoxButtons::RetryCancel: return IDCANCEL;
    case BoxButtons::AbortRetryIgnore: return IDABORT;
    }
    // Reached only by a value that is none of the enumerators.
    return IDCANCEL;
}

MessageBoxService* CurrentMessageBoxService() { return g_service; }

MessageBoxService* SetMessageBoxService(MessageBoxService* service) {
    MessageBoxService* previous = g_service;
    g_service = service;
    return previous;
}

int ShowMessageBox(const BoxRequest& request) {
    if (!g_service) return SafeAnswer(request.buttons);
    return g_service->Show(request);
}

const std::string& ApplicationTitle() {
    static const std::string title = "ORVEDIT";
    return title;
}

int AppMessageBox(const std::string& text, BoxButtons buttons, BoxIcon icon) {
    return ShowMessageBox({ApplicationTitle(), text, buttons, icon});
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(SetMessageBoxService(this)) {}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    // A service installed over this one stays in place.
    if (CurrentMessageBoxService() == this) SetMessageBoxService(m_previous);
}

int ScriptedMessageBoxes::Show(const BoxRequest& request) {
    // Recorded before the answer is chosen, so boxes answered by default are listed too.
    m_shown.push_back(request);
    if (!m_answers.empty()) {
        int r = m_answers.front();
        m_answers.pop_front();
        return r;
    }
    // 0 stands for no default set, which works because no BoxResult is 0.
    return m_default ? m_default : SafeAnswer(request.buttons);
}

std::vector<std::string> ScriptedMessageBoxes::Texts() const {
    std::vector<std::string> texts;
    for (const auto& r : m_shown) texts.push_back(r.text);
    return texts;
}

}  // namespace platform
