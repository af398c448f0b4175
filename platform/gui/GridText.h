#pragma once
// Label, name and description texts are bytes of the program's single-byte
// code page. Bytes 0xA1-0xDF show as half-width katakana (as the katakana
// fonts draw them) and every other byte as its Latin-1 character; typed text
// goes back the same way, characters with no byte becoming '?'. Grids, static
// texts, menus, maps, reports and label strips all show such text through
// GridTextToDisplay, so a label reads the same wherever it appears.
#include <QString>
#include <QValidator>
#include <string>
#include <string_view>

namespace platform {

QString GridTextToDisplay(std::string_view bytes);
std::string GridTextFromDisplay(const QString& text);

// A field of such text shows each character as it will be stored: one with
// no byte turns to '?' as it is typed, not only once it is stored.
class GridTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace platform
