#pragma once
// Cell texts are bytes of the program's single-byte code page. The grid shows
// bytes 0xA1-0xDF as half-width katakana (as the katakana fonts draw them)
// and every other byte as its Latin-1 character; typed text goes back the
// same way, characters with no byte becoming '?'.
#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString GridTextToDisplay(std::string_view bytes);
std::string GridTextFromDisplay(const QString& text);

}  // namespace platform
