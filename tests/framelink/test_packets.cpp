// Packet framing and checks, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framelink/SerialLink.h"
#include "platform/SerialPort.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The checksum functions are first tried on short inputs with known results, then the packets
// built with them are compared at fixed positions. The checksums take a seed, so data can be
// summed in several calls. Command frames, control packets and firmware blocks differ in where
// their check values sit and which bytes they cover. The last tests turn to the serial port and
// cover device names and baud rates.
const std::uint8_t kAbc[] = {'a', 'b', 'c'};

TEST(Checksums, AbcGivesTheFramesCheckValues) {
    EXPECT_EQ(CSerialLink::XorChecksum(kAbc, 3, 0), 0x60);
    // Each byte is added, the carry is dropped and the result is rotated left by one bit: 0x61
    // gives 0xC2, adding 0x62 gives 0x24 and then 0x48, adding 0x63 gives 0xAB and then 0x57.
    EXPECT_EQ(CSerialLink::AddRotateChecksum(kAbc, 3, 0), 0x57);
    EXPECT_EQ(CSerialLink::ByteSum16(kAbc, 3, 0), 0x61 + 0x62 + 0x63);
}

TEST(Checksums, CountOfZeroOrLessReturnsTheSeed) {
    // The count is signed, so a negative one must not be taken for a huge length.
    for (int count : {0, -1, -100}) {
        EXPECT_EQ(CSerialLink::XorChecksum(kAbc, count, 0x37), 0x37);
        EXPECT_EQ(CSerialLink::AddRotateChecksum(kAbc, count, 0x81), 0x81);
        EXPECT_EQ(CSerialLink::ByteSum16(kAbc, count, 0x1234), 0x1234);
    }
}

TEST(Checksums, SumWrapsAtSixteenBitsAndRotationCarriesBitSeven) {
    std::vector<std::uint8_t> ff(300, 0xFF);
    // 65535 + 76500 is 142035, which leaves 10963 in sixteen bits.
    EXPECT_EQ(CSerialLink::ByteSum16(ff.data(), 300, 0xFFFF), (0xFFFF + 300 * 0xFF) & 0xFFFF);
    const std::uint8_t high[] = {0x80};
    EXPECT_EQ(CSerialLink::AddRotateChecksum(high, 1, 0), 0x01);
    // Seeds take part like earlier bytes.
    EXPECT_EQ(CSerialLink::AddRotateChecksum(kAbc + 1, 2, CSerialLink::AddRotateChecksum(kAbc, 1, 0)), 0x57);
}

TEST(CommandFrame, BeginSessionGoesOutByteForByte) {
    const std::uint8_t message[] = {0x02, 0x00, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00};
    // The length 0x0008 stands before the message. The check leaves out the leading 0xFE: 01 ^ 01
    // ^ 00 ^ 08 ^ 02 ^ 05 ^ 01 is 0x0E.
    EXPECT_EQ(CSerialLink::BuildCommandFrame(message, 8),
              (Bytes {0xFE, 0x01, 0x01, 0x00, 0x08, 0x02, 0x00, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x0E}));
}

TEST(CommandFrame, EmptyAndLongMessagesCarryTheirLengthHighByteFirst) {
    EXPECT_EQ(CSerialLink::BuildCommandFrame(nullptr, 0), (Bytes {0xFE, 0x01, 0x01, 0x00, 0x00, 0x00}));
    std::vector<std::uint8_t> message(502, 0);
    message[0] = 0x0B;
    Bytes frame = CSerialLink::BuildCommandFrame(message.data(), 502);
    // Five bytes in front and one check byte behind make 502 + 6. The length 502 is 0x01F6.
    ASSERT_EQ(frame.size(), 508u);
    EXPECT_EQ(frame[3], 0x01);
    EXPECT_EQ(frame[4], 0xF6);
    // Check = XOR of bytes 1 to 4+n.
    EXPECT_EQ(frame.back(), 0x01 ^ 0x01 ^ 0x01 ^ 0xF6 ^ 0x0B);
}

TEST(ControlPacket, FirstIdentifyRequestOfThisVersion) {
    ControlPacket packet {};
    // Bytes 1 and 2 hold the sum of the others, high byte first: FC + 01 + 01 + 42 is 0x0140.
    CSerialLink::BuildControlPacket(packet, 0x0142, 0);
    EXPECT_EQ(Bytes(packet.begin(), packet.end()),
              (Bytes {0xFC, 0x01, 0x40, 0x00, 0x00, 0x01, 0x01, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(ControlPacket, EchoedBytesAndRequestEnterTheSum) {
    ControlPacket packet {};
    // Bytes 9 and 13 are set by the caller and must survive the build, unlike the sum, which is
    // written anew.
    packet[9] = 2;
    packet[13] = 0x10;
    packet[1] = 0xAA;  // stale sum must not count
    CSerialLink::BuildControlPacket(packet, 0x0142, 7);
    EXPECT_EQ(packet[8], 7);
    EXPECT_EQ(packet[9], 2);
    unsigned sum = 0xFC + 0x01 + 0x01 + 0x42 + 7 + 2 + 0x10;
    EXPECT_EQ(packet[1], sum >> 8);
    EXPECT_EQ(packet[2], sum & 0xFF);
}

TEST(FirmwareBlock, LayoutAndChecks) {
    std::uint8_t data[512] = {};
    data[0] = 'a';
    data[1] = 'b';
    data[2] = 'c';
    FirmwareBlockPacket p = CSerialLink::BuildFirmwareBlock(1, 0x22, 3, data, 0x0102);
    EXPECT_EQ(p[0], 0xFD);
    EXPECT_EQ(p[3], 1);
    EXPECT_EQ(p[4], 0x22);
    EXPECT_EQ(p[5], 3);
    EXPECT_EQ(p[6], 0x01);
    EXPECT_EQ(p[7], 0x02);
    EXPECT_EQ(std::memcmp(p.data() + 8, data, 512), 0);
    // Both checks start at byte 3, behind their own two places, and cover 5 header bytes and 512
    // data bytes.
    EXPECT_EQ(p[1], CSerialLink::XorChecksum(p.data() + 3, 517, 0));
    EXPECT_EQ(p[2], CSerialLink::AddRotateChecksum(p.data() + 3, 517, 0));
}

TEST(FirmwareBlock, AddRotateResultOfZeroIsSentAsFF) {
    // Header bytes 3-7 all zero and no data: the add-rotate check comes to 0.
    std::uint8_t data[512] = {};
    FirmwareBlockPacket p = CSerialLink::BuildFirmwareBlock(0, 0, 0, data, 0);
    ASSERT_EQ(CSerialLink::AddRotateChecksum(p.data() + 3, 517, 0), 0);
    // Only the add-rotate check is replaced in this way. The XOR check may stay 0, as the next
    // line shows.
    EXPECT_EQ(p[2], 0xFF);
    EXPECT_EQ(p[1], 0x00);
}

TEST(SerialPortNames, ComNamesMapToTtySDevices) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},        {"com2", "/dev/ttyS1"},       {"COM10", "/dev/ttyS9"},
        {"COM0", "COM0"},              {"COM", "COM"},               {"COM1x", "COM1x"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"COM-1", "COM-1"},
    };
    // COM numbers start at 1 and ttyS numbers at 0, so COM10 becomes ttyS9. The prefix is accepted
    // in either case. A name that does not fit the pattern, COM0 included, is returned unchanged.
    for (const auto& c : cases) EXPECT_EQ(platform::SerialPort::DevicePath(c.name), c.path) << c.name;
}

TEST(SerialPortNames, OnlyRatesTheTerminalCanSetAreSupported) {
    for (int baud : {9600, 19200, 38400, 57600, 115200}) EXPECT_TRUE(platform::SerialPort::IsSupportedBaud(baud));
    // 57601 lies next to a supported rate, so a rate must match exactly and is not rounded.
    for (int baud : {0, -9600, 12345, 57601}) EXPECT_FALSE(platform::SerialPort::IsSupportedBaud(baud));
}

}  // namespace
