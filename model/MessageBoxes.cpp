/*
 * Puts together a message box from string-table texts and shows it through the platform layer.
 * Each public function ends in ShowText; those given a string id go through Show, which loads the
 * message and appends the caller's text. The question and warning boxes pass their result through
 * YesOrNo, so callers see just two answers, while the error boxes drop it.
 */
#include "model/MessageBoxes.h"

#include <string>
#include <utility>

#include "platform/MessageBox.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned kTitleQuestion = 58162;
constexpr unsigned kTitleError = 58163;
constexpr unsigned kTitleWarning = 58168;

// The text is taken by value so that it can be moved into the request instead of being copied
// again.
int ShowText(unsigned titleId, std::string text, platform::BoxButtons buttons, platform::BoxIcon icon) {
    platform::BoxRequest request;
    request.title = res::LoadString(titleId);
    request.text = std::move(text);
    request.buttons = buttons;
    request.icon = icon;
    return platform::ShowMessageBox(request);
}

int Show(unsigned titleId, unsigned stringId, std::string_view text, platform::BoxButtons buttons,
         platform::BoxIcon icon) {
    return ShowText(titleId, res::LoadString(stringId).append(text), buttons, icon);
}

// A Yes/No box gives Yes or No; anything else (a closed box) counts as No.
int YesOrNo(int result) { return result == platform::IDYES ? platform::IDYES : platform::IDNO; }

}  // namespace

void ShowError(unsigned stringId, std::string_view text) {
    Show(kTitleError, stringId, text, platform::BoxButtons::Ok, platform::BoxIcon::Error);
}

void ShowErrorText(std::string_view text) {
    ShowText(kTitleError, std::string(text), platform::BoxButtons::Ok, platform::BoxIcon::Error);
}

int AskQuestion(unsigned stringId, std::string_view text) {
    return YesOrNo(Show(kTitleQuestion, stringId, text, platform::BoxButtons::YesNo,
                        platform::BoxIcon::Question));
}

int AskWarning(unsigned stringId, std::string_view text) {
    return YesOrNo(Show(kTitleWarning, stringId, text, platform::BoxButtons::YesNo,
                        platform::BoxIcon::Warning));
}
