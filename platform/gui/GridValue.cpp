/*
 * Converts and orders the values a grid cell can hold. The conversions to 16 bits and to text both
 * go through ToInt32 for numbers, and Compare first ranks the two kinds, then compares within the
 * kind.
 */
#include "platform/gui/GridValue.h"

#include <cctype>
#include <charconv>

namespace platform {

bool GridValue::IsNumber() const {
    return std::holds_alternative<std::int16_t>(m_v) || std::holds_alternative<std::uint8_t>(m_v) ||
           std::holds_alternative<std::int32_t>(m_v);
}

int GridValue::PictureIndex() const {
    if (auto p = std::get_if<GridPicture>(&m_v)) return p->index;
    return -1;
}

std::int32_t GridValue::ToInt32() const {
    if (auto v = std::get_if<std::int16_t>(&m_v)) return *v;
    if (auto v = std::get_if<std::uint8_t>(&m_v)) return *v;
    if (auto v = std::get_if<std::int32_t>(&m_v)) return *v;
    if (auto s = std::get_if<std::string>(&m_v)) {
        std::size_t b = 0, e = s->size();
        while (b < e && (*s)[b] == ' ') ++b;
        while (e > b && (*s)[e - 1] == ' ') --e;
        long long n = 0;
        auto r = std::from_chars(s->data() + b, s->data() + e, n);
        // The whole trimmed text must be the number: " 12 " gives 12, while "12a", "+5" and a
        // blank text give 0.
        if (r.ec != std::errc() || r.ptr != s->data() + e) return 0;
        if (n < INT32_MIN || n > INT32_MAX) return 0;
        return std::int32_t(n);
    }
    return 0;
}

std::int16_t GridValue::ToInt16() const {
    // Keeps the low 16 bits and reads them as signed, so 40000 becomes -25536 and 70000 becomes
    // 4464.
    return std::int16_t(std::uint16_t(std::uint32_t(ToInt32()) & 0xFFFF));
}

std::string GridValue::ToText() const {
    if (auto s = std::get_if<std::string>(&m_v)) return *s;
    if (IsNumber()) return std::to_string(ToInt32());
    return {};
}

namespace {
// The three integer types share a rank, so they compare by value: I2(5) and I4(5) tie here
// although operator== tells them apart.
int Rank(const GridValue& v) {
    if (v.IsEmpty()) return 0;
    if (v.IsNumber()) return 1;
    if (v.IsText()) return 2;
    return 3;
}

int CompareTexts(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // A text that is a prefix of the other sorts first. Texts that differ only in case are then
    // ordered by their bytes, so 0 means identical texts.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}
}  // namespace

int GridValue::Compare(const GridValue& a, const GridValue& b) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 1: {
        const auto x = a.ToInt32(), y = b.ToInt32();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2:
        return CompareTexts(std::get<std::string>(a.m_v), std::get<std::string>(b.m_v));
    case 3: {
        const int x = a.PictureIndex(), y = b.PictureIndex();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        return 0;
    }
}

}  // namespace platform
