#pragma once
// One service shows every message box of the program. The Qt implementation
// asks the user; the scripted one answers from a queue and records every box,
// so tests can run the program's dialogs without a display.
#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class BoxIcon { None, Error, Question, Warning, Information };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The results keep the classic numeric values: callers store and compare them.
enum BoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct BoxRequest {
    std::string title;
    std::string text;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::None;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int Show(const BoxRequest& request) = 0;
};

// The service in use; a process starts with none and then every box answers
// with its first button's "safe" choice (OK, or No/Cancel for questions).
MessageBoxService* CurrentMessageBoxService();
// Installs a service (not owned); returns the previous one.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);
int ShowMessageBox(const BoxRequest& request);

// Title of the program's own boxes: its name.
const std::string& ApplicationTitle();
// A box titled with the program's name.
int AppMessageBox(const std::string& text, BoxButtons buttons = BoxButtons::Ok,
                  BoxIcon icon = BoxIcon::None);

// Test double: answers queued results in order and records each request.
class ScriptedMessageBoxes : public MessageBoxService {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;  // restores the previous service
    int Show(const BoxRequest& request) override;

    void Answer(int result) { m_answers.push_back(result); }
    // Used once the queue is empty; by default the box's safe answer.
    void SetDefaultAnswer(int result) { m_default = result; }
    const std::vector<BoxRequest>& Shown() const { return m_shown; }
    std::vector<std::string> Texts() const;
    void Clear() { m_shown.clear(); m_answers.clear(); }
    std::size_t PendingAnswers() const { return m_answers.size(); }

private:
    MessageBoxService* m_previous;
    std::deque<int> m_answers;
    std::vector<BoxRequest> m_shown;
    int m_default = 0;
};

int SafeAnswer(BoxButtons buttons);

}  // namespace platform
