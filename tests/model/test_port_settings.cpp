// The 30-byte port settings record: every option and setting lands on its own
// bits in the frame's encoding, and nothing reaches outside the record.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ConfigImage.h"

namespace {

// Byte k of port p's record, from the byte map.
std::size_t Rec(int p, int k) { return 104886 + 30 * static_cast<std::size_t>(p) + static_cast<std::size_t>(k); }

// Every bit of the port records starts clear, so a test can compare whole bytes with the value it
// expects to be written.
std::unique_ptr<CConfigImage> ZeroImage() { return std::make_unique<CConfigImage>(0); }

// Offsets at which two images differ.
std::vector<std::size_t> Diff(const CConfigImage& a, const CConfigImage& b) {
    // The whole image is compared, not just the port's record, so a stray write elsewhere is
    // reported too. Offsets come out in ascending order.
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < CConfigImage::Size(); ++i)
        if (a.Data()[i] != b.Data()[i]) out.push_back(i);
    return out;
}

using Getter = int (CConfigImage::*)(int) const;
using Action = void (CConfigImage::*)(int);

// One on/off option with its accessors and its place in the 30-byte record. The set and store
// members point to overloads of the same name: one takes just the port and turns the option on,
// the other also takes the wanted state.
struct OptionCase {
    const char* name;
    Getter get;
    Action set, clear;
    void (CConfigImage::*store)(int, bool);
    int byte, bit;
    bool inverted;  // shown as on when the bit is clear
};

// Set##Name appears twice, and the type of the member being filled selects the overload. Name is
// used only pasted or as a string, which is why 24KeyOperation works although it could not be an
// identifier by itself.
#define OPTION(Name, byte, bit, inv)                                                       \
    OptionCase {                                                                           \
        #Name, &CConfigImage::Get##Name, &CConfigImage::Set##Name,                              \
            &CConfigImage::Clear##Name, &CConfigImage::Set##Name, byte, bit, inv           \
    }

// Several options share one bit, some in opposite senses: DialPhoneModeAccess and OneDigitCodes
// are both byte 5, bit 2, so turning one off turns the other on. SplitEarHeadset and
// AccessPromptsAutoClear share byte 6, bit 1 in the same sense. Storing one of such a pair also
// changes what the other reads, so a case cannot assume its partner is untouched.
const OptionCase kOptions[] = {
    OPTION(PreventCallOut, 1, 4, false),
    OPTION(ActiveTally, 1, 5, false),
    OPTION(RemoteHangupOnly, 1, 6, false),
    OPTION(AssignKeysModeAccess, 5, 0, true),
    OPTION(SelectStationModeAccess, 5, 1, true),
    OPTION(DialPhoneModeAccess, 5, 2, true),
    OPTION(OneDigitCodes, 5, 2, false),
    OPTION(SwapWindowAccess, 5, 3, true),
    OPTION(FirstCodeOnly, 5, 3, false),
    OPTION(MonitoringTones, 5, 4, true),
    OPTION(MaintenanceMenuAccess, 5, 5, true),
    OPTION(InformationMenuAccess, 5, 6, true),
    OPTION(StationEavesdropping, 5, 7, false),
    OPTION(NearbyPartialOnly, 6, 0, true),
    OPTION(DtmfDecoding, 6, 0, false),
    OPTION(SplitEarHeadset, 6, 1, false),
    OPTION(AccessPromptsAutoClear, 6, 1, false),
    OPTION(StationPageOverride, 6, 2, true),
    OPTION(CallSignalTones, 6, 4, true),
    OPTION(SystemConfigMenuAccess, 6, 5, true),
    OPTION(SimultaneousMainSwap, 6, 6, false),
    OPTION(RemoteLineRelease, 6, 7, false),
    OPTION(MultipleCodes, 6, 7, false),
    OPTION(ReverseTalkListenRows, 7, 0, false),
    OPTION(24KeyOperation, 7, 1, false),
    OPTION(ConnectedTally, 7, 2, false),
    OPTION(LocalConfigMenuAccess, 7, 3, true),
    OPTION(HeadsetPttRadio, 7, 4, false),
    OPTION(ChangeErrorTones, 7, 5, true),
    OPTION(HeadsetPttAllTalk, 7, 6, false),
    OPTION(ActivateListensWithSelect, 7, 7, true),
    OPTION(AudioPresenceTally, 19, 0, false),
    OPTION(AudioGating, 19, 1, false),
};
#undef OPTION

// Runs each option from a zeroed image through the store, set and clear calls and checks both the
// raw bit and the state the getter shows. For an inverted option these two are opposites.
TEST(PortOptions, EachOptionStoresOnlyItsBitInTheFramesSense) {
    const int port = 77;
    for (const auto& c : kOptions) {
        SCOPED_TRACE(c.name);
        auto img = ZeroImage();
        const auto before = *img;
        // A cleared record shows an inverted option as on.
        EXPECT_EQ((img.get()->*c.get)(port), c.inverted ? 1 : 0);

        // The state a cleared record does not show is its one bit set.
        (img.get()->*c.store)(port, !c.inverted);
        // For MonitoringTones on port 77, storing "off" sets bit 4 of byte 5. The single changed
        // offset is 104886 + 30 * 77 + 5 = 107201, and the byte there becomes 0x10.
        const auto changed = Diff(before, *img);
        // This must be an ASSERT, since the next line reads changed[0], which does not exist if
        // nothing was written.
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0], Rec(port, c.byte));
        EXPECT_EQ(img->Byte(Rec(port, c.byte)), 1u << c.bit);
        EXPECT_EQ((img.get()->*c.get)(port), c.inverted ? 0 : 1);

        (img.get()->*c.store)(port, c.inverted);
        // Storing the other state has to bring the whole image back, not just the option's own
        // byte.
        EXPECT_EQ(*img, before);

        // Set and Clear turn the option on and off as its getter reads it.
        (img.get()->*c.set)(port);
        EXPECT_EQ((img.get()->*c.get)(port), 1);
        EXPECT_EQ(img->Bit(Rec(port, c.byte), c.bit), !c.inverted);
        (img.get()->*c.clear)(port);
        EXPECT_EQ((img.get()->*c.get)(port), 0);
        EXPECT_EQ(img->Bit(Rec(port, c.byte), c.bit), c.inverted);

        // Storing a shown state gives that state however often it is stored.
        for (bool on : {true, true, false, false}) {
            (img.get()->*c.store)(port, on);
            // Each state is stored twice in a row, so a store that flipped the bit instead of
            // setting it would fail on the second pass.
            EXPECT_EQ((img.get()->*c.get)(port), on ? 1 : 0);
        }
    }
}

TEST(PortOptions, OtherBitsOfTheByteAreKept) {
    for (const auto& c : kOptions) {
        SCOPED_TRACE(c.name);
        auto img = ZeroImage();
        // Starting from all ones shows whether a store wipes its neighbours, which a zeroed byte
        // could not reveal. For bit 4 the byte must go from 0xFF to 0xEF.
        img->SetByte(Rec(3, c.byte), 0xFF);
        (img.get()->*c.store)(3, c.inverted);  // the bit cleared
        EXPECT_EQ(img->Byte(Rec(3, c.byte)), 0xFF & ~(1u << c.bit));
        (img.get()->*c.set)(3);
        (img.get()->*c.clear)(3);
        // Where the option's own bit ends up depends on whether it is inverted, so it is forced on
        // here and only the other seven are compared.
        EXPECT_EQ(img->Byte(Rec(3, c.byte)) | (1u << c.bit), 0xFFu);
    }
}

// Changing the port function leaves the shared bit as it was. Dial access "off" sets bit 2 of byte
// 5, which the telephone interface reads as one-digit codes on; turning those off clears the bit,
// and dial access reads as on again.
TEST(PortOptions, DialPhoneAccessAndOneDigitCodesShareTheirBitAcrossAFunctionChange) {
    auto img = ZeroImage();
    img->SetPortFunction(9, 6);  // a station
    img->SetDialPhoneModeAccess(9, false);
    EXPECT_EQ(img->GetDialPhoneModeAccess(9), 0);
    img->SetPortFunction(9, 30);  // now a telephone interface
    EXPECT_EQ(img->GetOneDigitCodes(9), 1);
    img->SetOneDigitCodes(9, false);
    EXPECT_EQ(img->GetDialPhoneModeAccess(9), 1);
}

// One value to set and read back. The stored bits are given already shifted to the mask's
// position, so 6 in a high nibble is written 0x60. The value read back differs from the one set
// just for a network delay of 255, which loses its last digit.
struct ValueCase {
    const char* name;
    int (CConfigImage::*get)(int) const;
    void (CConfigImage::*set)(int, int);
    int byte;
    std::uint8_t mask;  // the field's bits within the byte
    int value;          // as the page passes it
    std::uint8_t stored;  // the field's bits as the frame sees them (in place)
    int readBack;
};

#define VALUE(Name, byte, mask, v, stored, back) \
    ValueCase { #Name, &CConfigImage::Get##Name, &CConfigImage::Set##Name, byte, mask, v, stored, back }

// Some fields are stored shifted so that zero bits mean the default. Both gains hold (value + 8)
// modulo 16, so 15 becomes 7; the off-delay holds (value - 4) modulo 16, so 0 becomes 12; the
// accessory brightness holds 2 - value. The listed thresholds fit (value - 11) modulo 9: 15
// becomes 4 and 7 becomes 5. Network delay is stored in tens, so 255 becomes 25.
const ValueCase kValues[] = {
    VALUE(AnswerbackClearTime, 1, 0x0F, 6, 0x06, 6),
    VALUE(PanelLightShutoffTime, 1, 0xF0, 6, 0x60, 6),
    VALUE(AudioInputLevel, 2, 0x0F, 8, 0x08, 8),
    VALUE(AudioOutputLevel, 2, 0xF0, 13, 0xD0, 13),
    VALUE(BaudRate, 3, 0xFF, 3, 0x03, 3),
    VALUE(TalkListenActivation, 3, 0xFF, 2, 0x02, 2),
    VALUE(ExpansionPanelCount, 4, 0x0F, 6, 0x06, 6),
    VALUE(AssignmentPanelCount, 4, 0xF0, 8, 0x80, 8),
    VALUE(IfbAttenuation, 4, 0xFF, 5, 0x05, 5),
    VALUE(HotKeyFunction, 8, 0xFF, 10, 0x0A, 10),
    VALUE(LogicInput1, 9, 0x0F, 11, 0x0B, 11),
    VALUE(LogicInput2, 9, 0xF0, 11, 0xB0, 11),
    VALUE(PageVolume, 10, 0x0F, 10, 0x0A, 10),
    VALUE(SpeakerMuteAttenuation, 10, 0xF0, 6, 0x60, 6),
    VALUE(ButtonAFunction, 13, 0x0F, 10, 0x0A, 10),
    VALUE(ButtonBFunction, 13, 0xF0, 1, 0x10, 1),
    VALUE(FrontDisplayBrightness, 14, 0x0F, 10, 0x0A, 10),
    VALUE(AccessoryDisplayBrightness, 14, 0xF0, 0, 0x20, 0),
    VALUE(AccessoryDisplayBrightness, 14, 0xF0, 2, 0x00, 2),
    VALUE(PanelMicGain, 15, 0x0F, 15, 0x0F, 15),
    VALUE(HeadsetMicGain, 15, 0xF0, 0, 0x80, 0),
    VALUE(HeadsetMicGain, 15, 0xF0, 8, 0x00, 8),
    VALUE(HeadsetMicGain, 15, 0xF0, 15, 0x70, 15),
    VALUE(SidetoneGain, 16, 0x0F, 3, 0x0B, 3),
    VALUE(SidetoneGain, 16, 0x0F, 12, 0x04, 12),
    VALUE(NetworkDelay, 17, 0xFF, 255, 25, 250),
    VALUE(NetworkDelay, 17, 0xFF, 2550, 255, 2550),
    VALUE(NetworkDelay, 17, 0xFF, 0, 0, 0),
    VALUE(AudioDetectThreshold, 18, 0x0F, 10, 0x08, 10),
    VALUE(AudioDetectThreshold, 18, 0x0F, 11, 0x00, 11),
    VALUE(AudioDetectThreshold, 18, 0x0F, 7, 0x05, 7),
    VALUE(AudioDetectThreshold, 18, 0x0F, 15, 0x04, 15),
    VALUE(AudioDetectOffDelay, 18, 0xF0, 0, 0xC0, 0),
    VALUE(AudioDetectOffDelay, 18, 0xF0, 3, 0xF0, 3),
    VALUE(AudioDetectOffDelay, 18, 0xF0, 4, 0x00, 4),
    VALUE(AudioDetectOffDelay, 18, 0xF0, 15, 0xB0, 15),
};
#undef VALUE

TEST(PortValues, EachSettingIsStoredInItsEncodingAndReadsBack) {
    for (const auto& c : kValues) {
        SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.value));
        const int port = 200;
        // The rest of the byte holds a pattern that must survive.
        auto img = ZeroImage();
        // The field itself starts clear and the remaining bits keep the pattern: with mask 0x0F
        // the byte is 0xA0, and storing 6 must give 0xA6. A field that fills the byte leaves no
        // pattern.
        img->SetByte(Rec(port, c.byte), static_cast<std::uint8_t>(0xA5 & ~c.mask));
        const auto before = *img;
        (img.get()->*c.set)(port, c.value);
        EXPECT_EQ(img->Byte(Rec(port, c.byte)), (0xA5 & ~c.mask) | c.stored);
        // The list of changes may be empty, because values such as headset gain 8 are stored as
        // zero over a field that is already zero. The loop therefore checks where a change falls
        // and not that there is one.
        for (std::size_t at : Diff(before, *img)) EXPECT_EQ(at, Rec(port, c.byte));
        EXPECT_EQ((img.get()->*c.get)(port), c.readBack);
    }
}

// All-zero bytes decode to the middle or default settings and not to 0: gain 0 + 8 = 8, threshold
// 11, off-delay 4. The indexed families are inverted, so a clear bit reads as enabled.
TEST(PortValues, ACleanRecordReadsAsTheFramesDefaults) {
    auto img = ZeroImage();
    const int p = 4;
    EXPECT_EQ(img->GetHeadsetMicGain(p), 8);
    EXPECT_EQ(img->GetSidetoneGain(p), 8);
    EXPECT_EQ(img->GetAccessoryDisplayBrightness(p), 2);
    EXPECT_EQ(img->GetNetworkDelay(p), 0);
    EXPECT_EQ(img->GetAudioDetectThreshold(p), 11);
    EXPECT_EQ(img->GetAudioDetectOffDelay(p), 4);
    for (int g = 0; g < 5; ++g) EXPECT_EQ(img->GetCodeGroupEnabled(p, g), 1) << "group " << g;
    for (int n = 0; n < 8; ++n) EXPECT_EQ(img->GetPasswordEnabled(p, n), 1) << "password " << n;
    for (int b = 0; b < 4; ++b) EXPECT_EQ(img->GetApAssignment(p, b), 1) << "AP bit " << b;
    EXPECT_EQ(img->GetHeadsetPtt(p), 0);
}

// A refused value is dropped, not clamped to the nearest limit. Seven expansion panels and nine
// assignment panels would fit their nibbles, yet they are refused because the limits are 6 and 8.
// A delay of 2560 would need 256, one more than the byte holds.
TEST(PortValues, ValuesOutsideTheFieldAreRefusedAndChangeNothing) {
    struct Refused {
        const char* name;
        void (CConfigImage::*set)(int, int);
        int value;
    };
    const Refused cases[] = {
        {"threshold 6", &CConfigImage::SetAudioDetectThreshold, 6},
        {"threshold 16", &CConfigImage::SetAudioDetectThreshold, 16},
        {"off-delay 16", &CConfigImage::SetAudioDetectOffDelay, 16},
        {"off-delay -1", &CConfigImage::SetAudioDetectOffDelay, -1},
        {"accessory 3", &CConfigImage::SetAccessoryDisplayBrightness, 3},
        {"headset gain 16", &CConfigImage::SetHeadsetMicGain, 16},
        {"network delay 2560", &CConfigImage::SetNetworkDelay, 2560},
        {"network delay -10", &CConfigImage::SetNetworkDelay, -10},
        {"nibble 16", &CConfigImage::SetPageVolume, 16},
        {"byte 256", &CConfigImage::SetHotKeyFunction, 256},
        {"expansion panels 7", &CConfigImage::SetExpansionPanelCount, 7},
        {"assignment panels 9", &CConfigImage::SetAssignmentPanelCount, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto img = ZeroImage();
        const auto before = *img;
        (img.get()->*c.set)(10, c.value);
        EXPECT_EQ(*img, before);
    }
}

// The getters have to cope with bits the setters would not write. A nibble of 15 is held to 6 and
// 8 for the panel counts, to 0 for the brightness and to 15 for the threshold. The off-delay needs
// no limit, since (15 + 4) modulo 16 is 3, and the delay is 255 * 10.
TEST(PortValues, DamagedBitsStillReadInsideTheFieldsRange) {
    auto img = ZeroImage();
    for (int k = 0; k < 30; ++k) img->SetByte(Rec(8, k), 0xFF);
    EXPECT_EQ(img->GetExpansionPanelCount(8), 6);
    EXPECT_EQ(img->GetAssignmentPanelCount(8), 8);
    EXPECT_EQ(img->GetAccessoryDisplayBrightness(8), 0);
    EXPECT_EQ(img->GetAudioDetectThreshold(8), 15);
    EXPECT_EQ(img->GetAudioDetectOffDelay(8), 3);
    EXPECT_EQ(img->GetNetworkDelay(8), 2550);
}

TEST(PortValues, HeadsetPushToTalkChoiceUsesTwoBits) {
    // choice -> bit 6 (all talk keys), bit 4 (two-way radio talk keys)
    struct Case { int choice; bool bit6, bit4; };
    for (const auto c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.choice);
        auto img = ZeroImage();
        // 0x50 is bits 6 and 4 together. Starting with both set proves that each choice also
        // clears the bit it does not use, and that choice 0 clears both.
        img->SetByte(Rec(2, 7), 0x50);  // both bits set before
        img->SetHeadsetPtt(2, c.choice);
        EXPECT_EQ(img->Bit(Rec(2, 7), 6), c.bit6);
        EXPECT_EQ(img->Bit(Rec(2, 7), 4), c.bit4);
        EXPECT_EQ(img->GetHeadsetPtt(2), c.choice);
    }
    // With both bits set (a frame may send it) the radio choice wins.
    auto img = ZeroImage();
    img->SetByte(Rec(2, 7), 0x50);
    EXPECT_EQ(img->GetHeadsetPtt(2), 2);
}

// An index selects bit firstBit + index of the family's byte, and storing false sets that bit.
// Code group 4 is bit 2 + 4 = 6 of byte 6, so the byte becomes 0x40.
TEST(PortIndexedFamilies, EachIndexStoresItsOwnInvertedBit) {
    struct Case {
        const char* name;
        int (CConfigImage::*get)(int, int) const;
        void (CConfigImage::*store)(int, int, bool);
        int byte, firstBit, count;
    };
    const Case cases[] = {
        {"code groups", &CConfigImage::GetCodeGroupEnabled, &CConfigImage::SetCodeGroupEnabled, 6, 2, 5},
        {"passwords", &CConfigImage::GetPasswordEnabled, &CConfigImage::SetPasswordEnabled, 7, 0, 8},
        {"AP assignment", &CConfigImage::GetApAssignment, &CConfigImage::SetApAssignment, 12, 0, 4},
    };
    for (const auto& c : cases) {
        // The loop runs one step past each end, so the indexes -1 and count are tried as well.
        for (int i = -1; i <= c.count; ++i) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(i));
            auto img = ZeroImage();
            const auto before = *img;
            (img.get()->*c.store)(50, i, false);
            if (i < 0 || i == c.count) {
                EXPECT_EQ(*img, before);
                // An index outside the family reads as 0, whereas a valid one reads as 1 on this
                // zeroed record.
                EXPECT_EQ((img.get()->*c.get)(50, i), 0);
                continue;
            }
            EXPECT_EQ(img->Byte(Rec(50, c.byte)), 1u << (c.firstBit + i));
            EXPECT_EQ(Diff(before, *img).size(), 1u);
            EXPECT_EQ((img.get()->*c.get)(50, i), 0);
        }
    }
}

// Index 0 goes to byte 8 and index 1 to byte 9, so writing a code also replaces whatever another
// setting keeps there. Indexes 2 and -1 are refused and change nothing.
TEST(PortIndexedFamilies, QuickCodesAreBytesEightAndNine) {
    auto img = ZeroImage();
    img->SetQuickCode(12, 0, 19);
    img->SetQuickCode(12, 1, 42);
    EXPECT_EQ(img->Byte(Rec(12, 8)), 19);
    EXPECT_EQ(img->Byte(Rec(12, 9)), 42);
    EXPECT_EQ(img->GetHotKeyFunction(12), 19);  // the "#" code shares the station's hot key byte
    EXPECT_EQ(img->GetQuickCode(12, 1), 42);
    const auto before = *img;
    img->SetQuickCode(12, 2, 5);
    img->SetQuickCode(12, -1, 5);
    EXPECT_EQ(*img, before);
}

// Tries values just below and above the range as well as one far outside. Port 0 matters because
// its computed record starts at 104886, within the image, so a missing check would overwrite other
// data there.
TEST(PortRange, PortsOutsideOneToTwoHundredAreNeverWritten) {
    for (int port : {0, -1, 201, 100000}) {
        SCOPED_TRACE(port);
        auto img = ZeroImage();
        // A pattern of mixed ones and zeros is needed here: on a zeroed image, a call that wrongly
        // cleared bits, such as ClearPortSettings, would leave no trace.
        std::memset(img->Data(), 0x5A, CConfigImage::Size());
        const auto before = *img;
        for (const auto& c : kOptions) {
            (img.get()->*c.store)(port, true);
            (img.get()->*c.set)(port);
            (img.get()->*c.clear)(port);
            // The getter returns 0 for inverted options too, so a port out of range never looks as
            // if it had the option on.
            EXPECT_EQ((img.get()->*c.get)(port), 0) << c.name;
        }
        for (const auto& c : kValues) (img.get()->*c.set)(port, c.value);
        img->SetHeadsetPtt(port, 1);
        img->SetCodeGroupEnabled(port, 0, false);
        img->SetPasswordEnabled(port, 0, false);
        img->SetApAssignment(port, 0, false);
        img->SetQuickCode(port, 0, 1);
        img->ClearPortSettings(port);
        EXPECT_EQ(*img, before);
    }
}

TEST(PortRange, FirstAndLastPortRecordsSitAtTheEndsOfTheRegion) {
    auto img = ZeroImage();
    img->SetAudioGating(1, true);  // byte 19 of port 1
    img->SetNetworkDelay(200, 10);
    // Port 1 starts at 104886 + 30 = 104916 and port 200 at 104886 + 6000 = 110886. Audio gating
    // is bit 1, hence 0x02, and a delay of 10 is stored as 1.
    EXPECT_EQ(img->Byte(104916 + 19), 0x02);
    EXPECT_EQ(img->Byte(110886 + 17), 1);
    img->ClearPortSettings(200);
    img->ClearPortSettings(1);
    // Clearing both ports must leave the whole image as it was created, which also shows that the
    // two setters wrote nothing outside those records.
    EXPECT_EQ(*ZeroImage(), *img);
}

}  // namespace
