#pragma once
// Firmware download (/F <type>): sends one firmware file of FIRMWARE.INI to the
// frame as numbered 512-byte blocks, each acknowledged, then the closing block.
// Every outcome carries a reason a person can read and an exit status.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framelink/LinkHost.h"

class CSerialLink;

// The exit status of /F is the number of the outcome.
enum class FirmwareStatus : int {
    Done = 0,
    NoTable = 2,               // FIRMWARE.INI could not be read
    UnknownType = 3,           // not one of the 20 type names
    NoSection = 4,             // FIRMWARE.INI has no section for the type
    BadEntry = 5,              // the section's values are refused
    MissingFile = 6,
    UnreadableFile = 7,
    FileTooLarge = 8,
    EmptyFile = 9,
    PortFailed = 10,
    BlockNotAcknowledged = 11,
    ClosingBlockFailed = 12,
};

struct FirmwareOutcome {
    FirmwareStatus status = FirmwareStatus::Done;
    std::string message;  // empty on success
    int blocksTotal = 0;  // blocks of the file, without the closing block
    int blocksAcknowledged = 0;
    bool ok() const { return status == FirmwareStatus::Done; }
    int exitStatus() const { return static_cast<int>(status); }
};

// The largest firmware file the block numbering is made for.
inline constexpr std::size_t kMaxFirmwareFileSize = 0x1FFFF;
// What fills the last block beyond the end of the file: erased flash.
inline constexpr std::uint8_t kFirmwareFiller = 0xFF;

// Reads a firmware file as data: a regular file of 1 to kMaxFirmwareFileSize
// bytes. Done, or the failure with its message.
FirmwareOutcome ReadFirmwareFile(const std::string& path, std::vector<std::uint8_t>* bytes);

// Looks the type up in programDir/FIRMWARE.INI, reads its file, opens the
// link's port with the given settings and sends the blocks, stepping progress
// (may be null) once per block. Shows no message.
FirmwareOutcome DownloadFirmware(const std::string& type, const std::string& programDir, CSerialLink& link,
                                 const LinkPortSettings& port, ICommProgress* progress);

// The /F job of start-up: downloads with the application's link (g_pSerialLink,
// or a link of its own when there is none), the link host's port settings and
// progress window; a failure is shown in a message box. Returns the exit status.
int RunFirmwareDownload(const std::string& type, const std::string& programDir);
