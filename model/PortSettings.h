#pragma once
// The 30-byte PortSettings record of a port, declared as field descriptors.
// A station (PortFunction 1-19) and an interface (20-59) read several bytes
// differently, so some fields share bits. Many options are kept in the frame's
// sense, which is often the opposite of what a page shows ("inverted": on when
// the bit is clear), and several values are stored shifted or scaled.
#include <cstddef>
#include <cstdint>

namespace model {

inline constexpr std::size_t kPortSettingsSize = 30;

enum class FieldCoding : std::uint8_t {
    Plain,            // value as stored; a 1-bit option is on when its bit is set
    Inverted,         // 1-bit option, on when its bit is clear
    Xor8,             // nibble, stored v XOR 8 (gains centred on 0 dB)
    TwoMinus,         // nibble, stored 2 - v (v 0-2)
    DetectThreshold,  // nibble, v 11-15 stored v - 11, v 7-10 stored v - 2
    DetectOffDelay,   // nibble, v 0-3 stored v + 12, v 4-15 stored v - 4
    TenMs,            // byte, milliseconds / 10
};

// One field of the record: `width` bits from bit `shift` of byte `byte`.
// Setters refuse values outside [min, max]; getters keep what they decode
// inside that range too, whatever the file or the frame left in the bits.
struct PortField {
    std::uint8_t byte;
    std::uint8_t shift;
    std::uint8_t width;
    FieldCoding coding;
    int min;
    int max;

    constexpr std::uint8_t Mask() const {
        return static_cast<std::uint8_t>(((1u << width) - 1u) << shift);
    }
};

// Stored bits (already shifted down) -> value, and value -> stored bits.
int DecodePortField(const PortField& f, unsigned stored);
unsigned EncodePortField(const PortField& f, int value);

// The on/off options: name, byte, bit, coding. Each becomes a family
// Get<Name>/Set<Name>/Clear<Name> of CConfigImage; Set and Clear
// turn the option on and off as its getter reads it.
#define ORVEDIT_PORT_OPTIONS(X)                      \
    X(PreventCallOut,            1, 4, Plain)        \
    X(ActiveTally,               1, 5, Plain)        \
    X(RemoteHangupOnly,          1, 6, Plain)        \
    X(AssignKeysModeAccess,      5, 0, Inverted)     \
    X(SelectStationModeAccess,   5, 1, Inverted)     \
    X(DialPhoneModeAccess,       5, 2, Inverted)     \
    X(OneDigitCodes,             5, 2, Plain)        \
    X(SwapWindowAccess,          5, 3, Inverted)     \
    X(FirstCodeOnly,             5, 3, Plain)        \
    X(MonitoringTones,           5, 4, Inverted)     \
    X(MaintenanceMenuAccess,     5, 5, Inverted)     \
    X(InformationMenuAccess,     5, 6, Inverted)     \
    X(StationEavesdropping,      5, 7, Plain)        \
    X(NearbyPartialOnly,         6, 0, Inverted)     \
    X(DtmfDecoding,              6, 0, Plain)        \
    X(SplitEarHeadset,           6, 1, Plain)        \
    X(AccessPromptsAutoClear,    6, 1, Plain)        \
    X(StationPageOverride,       6, 2, Inverted)     \
    X(CallSignalTones,           6, 4, Inverted)     \
    X(SystemConfigMenuAccess,    6, 5, Inverted)     \
    X(SimultaneousMainSwap,      6, 6, Plain)        \
    X(RemoteLineRelease,         6, 7, Plain)        \
    X(MultipleCodes,             6, 7, Plain)        \
    X(ReverseTalkListenRows,     7, 0, Plain)        \
    X(24KeyOperation,            7, 1, Plain)        \
    X(ConnectedTally,            7, 2, Plain)        \
    X(LocalConfigMenuAccess,     7, 3, Inverted)     \
    X(HeadsetPttRadio,           7, 4, Plain)        \
    X(ChangeErrorTones,          7, 5, Inverted)     \
    X(HeadsetPttAllTalk,         7, 6, Plain)        \
    X(ActivateListensWithSelect, 7, 7, Inverted)     \
    X(AudioPresenceTally,       19, 0, Plain)        \
    X(AudioGating,              19, 1, Plain)

// The valued settings: name, byte, shift, width, coding, smallest and
// largest value. Each becomes Get<Name>/Set<Name> of CConfigImage.
// List indexes take whatever their nibble or byte holds; the pages own the
// lists behind them.
#define ORVEDIT_PORT_VALUES(X)                                     \
    X(AnswerbackClearTime,         1, 0, 4, Plain,           0, 15)  \
    X(PanelLightShutoffTime,       1, 4, 4, Plain,           0, 15)  \
    X(AudioInputLevel,             2, 0, 4, Plain,           0, 15)  \
    X(AudioOutputLevel,            2, 4, 4, Plain,           0, 15)  \
    X(BaudRate,                    3, 0, 8, Plain,           0, 255) \
    X(TalkListenActivation,        3, 0, 8, Plain,           0, 255) \
    X(ExpansionPanelCount,         4, 0, 4, Plain,           0, 6)   \
    X(AssignmentPanelCount,        4, 4, 4, Plain,           0, 8)   \
    X(IfbAttenuation,              4, 0, 8, Plain,           0, 255) \
    X(HotKeyFunction,              8, 0, 8, Plain,           0, 255) \
    X(LogicInput1,                 9, 0, 4, Plain,           0, 15)  \
    X(LogicInput2,                 9, 4, 4, Plain,           0, 15)  \
    X(PageVolume,                 10, 0, 4, Plain,           0, 15)  \
    X(SpeakerMuteAttenuation,     10, 4, 4, Plain,           0, 15)  \
    X(ButtonAFunction,            13, 0, 4, Plain,           0, 15)  \
    X(ButtonBFunction,            13, 4, 4, Plain,           0, 15)  \
    X(FrontDisplayBrightness,     14, 0, 4, Plain,           0, 15)  \
    X(AccessoryDisplayBrightness, 14, 4, 4, TwoMinus,        0, 2)   \
    X(PanelMicGain,               15, 0, 4, Plain,           0, 15)  \
    X(HeadsetMicGain,             15, 4, 4, Xor8,            0, 15)  \
    X(SidetoneGain,               16, 0, 4, Xor8,            0, 15)  \
    X(NetworkDelay,               17, 0, 8, TenMs,           0, 2559) \
    X(AudioDetectThreshold,       18, 0, 4, DetectThreshold, 7, 15)  \
    X(AudioDetectOffDelay,        18, 4, 4, DetectOffDelay,  0, 15)

namespace port_field {
#define ORVEDIT_DECLARE_OPTION(Name, byte, bit, coding) \
    inline constexpr PortField k##Name{byte, bit, 1, FieldCoding::coding, 0, 1};
#define ORVEDIT_DECLARE_VALUE(Name, byte, shift, width, coding, lo, hi) \
    inline constexpr PortField k##Name{byte, shift, width, FieldCoding::coding, lo, hi};
ORVEDIT_PORT_OPTIONS(ORVEDIT_DECLARE_OPTION)
ORVEDIT_PORT_VALUES(ORVEDIT_DECLARE_VALUE)
#undef ORVEDIT_DECLARE_OPTION
#undef ORVEDIT_DECLARE_VALUE

// Indexed families, written out by hand in ImagePortSettings.cpp.
inline constexpr int kQuickCodeByte = 8;         // i 0 "#", 1 "*": byte 8 + i
inline constexpr int kCodeGroupByte = 6;         // group g 0-4: bit 2 + g, inverted
inline constexpr int kCodeGroupFirstBit = 2;
inline constexpr int kPasswordByte = 7;          // password n 0-7: bit n, inverted
inline constexpr int kApAssignmentByte = 12;     // bit 0-3, inverted
}  // namespace port_field

}  // namespace model
