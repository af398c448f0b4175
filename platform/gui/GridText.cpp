/*
 * Maps stored bytes to shown characters and back, one for one, so lengths and positions agree. The
 * validator runs both maps in turn on the input, which leaves just what would be stored.
 */
#include "platform/gui/GridText.h"

namespace platform {

namespace {
constexpr char16_t kKanaFirst = 0xFF61;  // half-width katakana block, byte 0xA1
constexpr unsigned kKanaByteFirst = 0xA1;
constexpr unsigned kKanaByteLast = 0xDF;
}  // namespace

QString GridTextToDisplay(std::string_view bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (unsigned char b : bytes) {
        if (b >= kKanaByteFirst && b <= kKanaByteLast)
            out.append(QChar(char16_t(kKanaFirst + (b - kKanaByteFirst))));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

std::string GridTextFromDisplay(const QString& text) {
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // U+FF71 lies 0x10 past the first kana, so it becomes byte 0xB1. The Latin-1 characters
        // U+00A1 to U+00DF turn to '?', because their bytes already stand for kana.
        if (u >= kKanaFirst && u <= kKanaFirst + (kKanaByteLast - kKanaByteFirst))
            out.push_back(char(kKanaByteFirst + (u - kKanaFirst)));
        else if (u <= 0xFF && !(u >= kKanaByteFirst && u <= kKanaByteLast))
            out.push_back(char(u));
        else
            out.push_back('?');
    }
    return out;
}

QValidator::State GridTextValidator::validate(QString& input, int&) const {
    // One byte per character, so the cursor keeps its place.
    input = GridTextToDisplay(GridTextFromDisplay(input));
    return Acceptable;
}

}  // namespace platform
