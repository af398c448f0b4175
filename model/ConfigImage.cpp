/*
 * Gives access to the configuration image as ranges, single bits, NUL-terminated slots and padded
 * fixed-width fields, each addressed by byte offset. Range comparison and the slot functions clip
 * to the image size themselves, while the bit and fixed-width functions go through Byte and
 * SetByte. The template file name is kept in one such slot.
 */
#include "model/ConfigImage.h"

#include <algorithm>
#include <cstring>

CConfigImage* g_pConfig = nullptr;
CConfigImage* g_pConfigSnapshot = nullptr;

CConfigImage::CConfigImage(int reset) {
    if (reset) ResetConfiguration();
}

bool CConfigImage::SameBytes(const CConfigImage& other, std::size_t first, std::size_t size) const {
    // A range starting past the image counts as equal. This test also keeps the subtraction below
    // from wrapping.
    if (first >= model::kImageSize) return true;
    size = std::min(size, model::kImageSize - first);
    return std::memcmp(m_bytes.data() + first, other.m_bytes.data() + first, size) == 0;
}

void CConfigImage::SetBit(std::size_t offset, int bit, bool on) {
    std::uint8_t b = Byte(offset);
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    SetByte(offset, on ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask));
}

std::string CConfigImage::SlotText(std::size_t offset, std::size_t slotSize) const {
    if (offset >= model::kImageSize) return {};
    slotSize = std::min(slotSize, model::kImageSize - offset);
    const char* p = reinterpret_cast<const char*>(m_bytes.data() + offset);
    // Reads at most slotSize - 1 characters, so a slot lacking its NUL still ends in time.
    return std::string(p, strnlen(p, slotSize > 0 ? slotSize - 1 : 0));
}

void CConfigImage::SetSlotText(std::size_t offset, std::size_t slotSize, std::string_view text) {
    if (offset >= model::kImageSize || slotSize == 0) return;
    slotSize = std::min(slotSize, model::kImageSize - offset);
    // Clearing first removes the old tail and supplies the NUL; text must therefore not point into
    // this slot.
    std::memset(m_bytes.data() + offset, 0, slotSize);
    std::memcpy(m_bytes.data() + offset, text.data(), std::min(text.size(), slotSize - 1));
}

std::string CConfigImage::FixedText(std::size_t offset, std::size_t width) const {
    std::string s;
    for (std::size_t i = 0; i < width; ++i) s.push_back(static_cast<char>(Byte(offset + i)));
    return s;
}

void CConfigImage::SetFixedText(std::size_t offset, std::size_t width, std::string_view text, char pad) {
    // Longer text is cut and no NUL is added.
    for (std::size_t i = 0; i < width; ++i)
        SetByte(offset + i, static_cast<std::uint8_t>(i < text.size() ? text[i] : pad));
}

std::string CConfigImage::GetTemplateFileName() const {
    return SlotText(model::layout::TemplateFileName.first, model::layout::TemplateFileName.size);
}

void CConfigImage::SetTemplateFileName(std::string_view path) {
    SetSlotText(model::layout::TemplateFileName.first, model::layout::TemplateFileName.size, path);
}
