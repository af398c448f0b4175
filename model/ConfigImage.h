#pragma once
// One whole intercom configuration: a flat record in the frame's own memory
// layout (see ImageLayout.h). 16-bit values are big-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/ImageLayout.h"

class CConfigImage {
public:
    // With reset the image holds the defaults of an empty configuration;
    // without, the bytes are zero until the caller copies a whole image in.
    explicit CConfigImage(int reset = 1);
    ~CConfigImage() = default;
    CConfigImage(const CConfigImage&) = default;
    CConfigImage& operator=(const CConfigImage&) = default;

    // ---- whole record ---------------------------------------------------
    std::uint8_t* Data() { return m_bytes.data(); }
    const std::uint8_t* Data() const { return m_bytes.data(); }
    static constexpr std::size_t Size() { return model::kImageSize; }
    void CopyFrom(const CConfigImage& other) { m_bytes = other.m_bytes; }
    bool SameBytes(const CConfigImage& other, std::size_t first, std::size_t size) const;
    bool operator==(const CConfigImage& other) const { return m_bytes == other.m_bytes; }

    // ---- raw fields (for the accessor families and the frame link) --------
    // Offsets outside the record read as 0 and are never written.
    std::uint8_t Byte(std::size_t offset) const {
        return offset < model::kImageSize ? m_bytes[offset] : 0;
    }
    void SetByte(std::size_t offset, std::uint8_t value) {
        if (offset < model::kImageSize) m_bytes[offset] = value;
    }
    bool Bit(std::size_t offset, int bit) const { return (Byte(offset) >> bit) & 1; }
    void SetBit(std::size_t offset, int bit, bool on);
    void ToggleBit(std::size_t offset, int bit) { SetBit(offset, bit, !Bit(offset, bit)); }
    std::uint16_t Word(std::size_t offset) const {
        return static_cast<std::uint16_t>(Byte(offset) << 8 | Byte(offset + 1));
    }
    void SetWord(std::size_t offset, std::uint16_t value) {
        SetByte(offset, static_cast<std::uint8_t>(value >> 8));
        SetByte(offset + 1, static_cast<std::uint8_t>(value & 0xFF));
    }
    // Text in a slot of slotSize bytes: at most slotSize-1 characters, read up
    // to the first NUL or the slot's end, whichever comes first.
    std::string SlotText(std::size_t offset, std::size_t slotSize) const;
    // Clears the whole slot, then copies at most slotSize-1 characters.
    void SetSlotText(std::size_t offset, std::size_t slotSize, std::string_view text);
    // Fixed-width field (labels): exactly width bytes, no terminator.
    std::string FixedText(std::size_t offset, std::size_t width) const;
    void SetFixedText(std::size_t offset, std::size_t width, std::string_view text, char pad = ' ');

    // ---- template file name ------------------------------------------------
    // Holds at most 99 characters and a NUL; a longer path keeps its first 99.
    std::string GetTemplateFileName() const;
    void SetTemplateFileName(std::string_view path);

    // ---- configuration file ------------------------------------------------
    // 1 when the file was loaded, 0 otherwise (image unchanged); the reason of
    // a refusal goes to *reason when given.
    int LoadConfigFile(const std::string& path, int headerFlag = 0, std::string* reason = nullptr);
    // 1 when the file was written completely, 0 otherwise (old file kept).
    int SaveConfigFile(const std::string& path, std::string* reason = nullptr);

    // ---- defaults ------------------------------------------------------------
    void ResetConfiguration();

    // ==== accessor families ===================================================
    // (declared below by area; each area has its own .cpp file)

private:
    std::array<std::uint8_t, model::kImageSize> m_bytes{};
};

// The working image and its snapshot, owned by the application object.
extern CConfigImage* g_pConfig;
extern CConfigImage* g_pConfigSnapshot;
