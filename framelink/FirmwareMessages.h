#pragma once
// The texts of the firmware download, from the string table, with %1, %2 ...
// replaced by the arguments.
#include <initializer_list>
#include <string>

namespace fwtext {
enum : unsigned {
    kNoTable = 62201,
    kUnknownType = 62202,
    kNoSection = 62203,
    kBadEntry = 62204,
    kMissingFile = 62205,
    kUnreadableFile = 62206,
    kFileTooLarge = 62207,
    kEmptyFile = 62208,
    kPortFailed = 62209,
    kBlockNotAcknowledged = 62210,
    kClosingBlockFailed = 62211,
    kOnlyFirstBytesRead = 62212,
    kNoFilename = 62220,
    kFilenameTooLong = 62221,
    kFilenameControlChars = 62222,
    kBadDestination = 62223,
    kBadChecksum = 62224,
};

std::string Text(unsigned id, std::initializer_list<std::string> args = {});
}  // namespace fwtext
