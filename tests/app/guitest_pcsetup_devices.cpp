/*
 * Runs the serial device listing on made-up device and sysfs folders, so the result does not
 * depend on the ports of the test machine.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SerialDevices.h"
#include "tests/support/TempDir.h"

namespace {

// A type of 0 drops ttyS5, while ttyS7 stays because a missing type entry does not count as an
// empty slot.
TEST(SerialDevices, ListsSerialDevicesAndLeavesOutEmptyUartSlots) {
    testsupport::TempDir dev, sys;
    for (const char* name : {"ttyS0", "ttyS5", "ttyS7", "ttyUSB0", "ttyACM1", "tty1", "null", "ttyprintk"})
        testsupport::WriteFile(dev.file(name), "");
    std::filesystem::create_directories(dev.path() / "serial" / "by-id");
    testsupport::WriteFile((dev.path() / "serial" / "by-id" / "usb-FTDI_FT232R-if00-port0").string(), "");
    // ttyS0 has a 16550A (type 4), ttyS5 is an empty slot, ttyS7 has no sysfs entry.
    for (auto [name, type] : {std::pair{"ttyS0", "4\n"}, std::pair{"ttyS5", "0\n"}}) {
        std::filesystem::create_directories(sys.path() / "class" / "tty" / name);
        testsupport::WriteFile((sys.path() / "class" / "tty" / name / "type").string(), type);
    }
    const std::string d = dev.path().string();
    // The order is checked too, with the by-id name first. It and ttyUSB0 are separate plain files
    // here, so both are listed.
    std::vector<std::string> expected = {d + "/serial/by-id/usb-FTDI_FT232R-if00-port0", d + "/ttyACM1",
                                         d + "/ttyS0", d + "/ttyS7", d + "/ttyUSB0"};
    EXPECT_EQ(platform::ListSerialDevices(d, sys.path().string()), expected);
}

TEST(SerialDevices, MissingFoldersGiveAnEmptyList) {
    testsupport::TempDir dev;
    EXPECT_TRUE(platform::ListSerialDevices(dev.file("absent"), dev.file("nosys")).empty());
    // Here the device folder exists but is empty.
    EXPECT_TRUE(platform::ListSerialDevices(dev.path().string(), dev.file("nosys")).empty());
}

}  // namespace
