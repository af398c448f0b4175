#pragma once
// One cell value of the grid control: empty, a 16-bit id, a byte, a 32-bit
// number, a text (bytes of the program's single-byte code page) or a type
// picture (index into the type pictures). Reading back converts the way the
// pages expect: ids as 16-bit integers, anything as its display text.
#include <cstdint>
#include <string>
#include <variant>

namespace platform {

struct GridPicture {
    int index = 0;
    bool operator==(const GridPicture&) const = default;
};

class GridValue {
public:
    GridValue() = default;
    static GridValue I2(std::int16_t v) { return GridValue(Storage(v)); }
    static GridValue I4(std::int32_t v) { return GridValue(Storage(v)); }
    static GridValue Byte(std::uint8_t v) { return GridValue(Storage(v)); }
    static GridValue Text(std::string v) { return GridValue(Storage(std::move(v))); }
    static GridValue Picture(int index) { return GridValue(Storage(GridPicture{index})); }

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_v); }
    bool IsText() const { return std::holds_alternative<std::string>(m_v); }
    bool IsNumber() const;
    bool IsPicture() const { return std::holds_alternative<GridPicture>(m_v); }
    // -1 when the value is not a picture.
    int PictureIndex() const;

    // The value as a 16-bit integer: numbers truncated, texts parsed as a
    // decimal number (0 when they are not one), empty and pictures 0.
    std::int16_t ToInt16() const;
    std::int32_t ToInt32() const;
    // Display text: numbers in decimal, empty and pictures "".
    std::string ToText() const;

    // Order used by sorting: empty first, then numbers, texts (case-blind,
    // then exact), pictures by index. Returns <0, 0 or >0.
    static int Compare(const GridValue& a, const GridValue& b);

    bool operator==(const GridValue&) const = default;

private:
    using Storage = std::variant<std::monostate, std::int16_t, std::uint8_t, std::int32_t, std::string, GridPicture>;
    explicit GridValue(Storage v) : m_v(std::move(v)) {}
    Storage m_v;
};

}  // namespace platform
