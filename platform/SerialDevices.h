#pragma once
// The serial devices this machine has, as device paths to offer in PC Setup.
#include <string>
#include <vector>

namespace platform {

// Looks in devRoot for ttyS*, ttyUSB*, ttyACM* and serial/by-id/*. A ttyS
// device is listed only when sysRoot/class/tty/<name>/type says a UART is
// there (the kernel creates ttyS0..31 whether or not one is), or when sysfs
// tells nothing about it. Sorted, each path once.
std::vector<std::string> ListSerialDevices(const std::string& devRoot = "/dev",
                                           const std::string& sysRoot = "/sys");

}  // namespace platform
