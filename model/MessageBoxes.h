#pragma once
// The program's three message boxes. Each shows a string-table message with
// the optional text appended directly (no separator), titled from the string
// table. The model never decides how a box looks beyond that.
#include <string_view>

// OK box titled "Error!" with the error icon.
void ShowError(unsigned stringId, std::string_view text = {});
// The same box with a text the caller composed from the string table.
void ShowErrorText(std::string_view text);
// Yes/No box titled "Question?"; returns platform::IDYES or platform::IDNO.
int AskQuestion(unsigned stringId, std::string_view text = {});
// Yes/No box titled "Warning!"; returns platform::IDYES or platform::IDNO.
int AskWarning(unsigned stringId, std::string_view text = {});
