/*
 * Sends one firmware file to the frame, in steps that each end the run at the first failure: table
 * lookup, file read, port, numbered blocks, closing block. Table and file are checked before the
 * port is opened, so a bad entry or file leaves the link untouched. Each step reports through a
 * FirmwareOutcome. DownloadFirmware shows nothing itself; RunFirmwareDownload chooses the link,
 * shows the message and returns the exit status.
 */
#include "framelink/FirmwareDownload.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "framelink/FirmwareMessages.h"
#include "framelink/FirmwareTable.h"
#include "framelink/SerialLink.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"

namespace {

FirmwareOutcome Failure(FirmwareStatus status, std::string message) {
    FirmwareOutcome o;
    o.status = status;
    o.message = std::move(message);
    return o;
}

}  // namespace

FirmwareOutcome ReadFirmwareFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
    bytes->clear();
    // The buffer has the size of the limit, so a longer file shows in read.longer instead of being
    // taken whole. The caller's vector was cleared first and is filled only on success.
    std::vector<std::uint8_t> data(kMaxFirmwareFileSize);
    const platform::FileReadResult read = platform::ReadRegularFile(path, data);
    // Tested before the general problem, so that a missing file keeps its own status and exit
    // number.
    if (read.problem == platform::FileProblem::Missing)
        return Failure(FirmwareStatus::MissingFile, fwtext::Text(fwtext::kMissingFile, {path}));
    if (!read.Ok()) return Failure(FirmwareStatus::UnreadableFile, fwtext::Text(fwtext::kUnreadableFile, {path, read.what}));
    if (read.longer)
        return Failure(FirmwareStatus::FileTooLarge,
                       fwtext::Text(fwtext::kFileTooLarge, {path, std::to_string(kMaxFirmwareFileSize)}));
    if (read.size == 0) return Failure(FirmwareStatus::EmptyFile, fwtext::Text(fwtext::kEmptyFile, {path}));
    // Shrinks the buffer to what was read; the block count is later taken from this size.
    data.resize(read.size);
    *bytes = std::move(data);
    return {};
}

FirmwareOutcome DownloadFirmware(const std::string& type, const std::string& programDir, CSerialLink& link,
                                 const LinkPortSettings& port, ICommProgress* progress) {
    CFirmwareTable table;
    std::string reason;
    if (!table.Load(programDir, &reason))
        return Failure(FirmwareStatus::NoTable, fwtext::Text(fwtext::kNoTable, {reason}));

    const FirmwareEntry* entry = table.Lookup(type);
    if (!entry) return Failure(FirmwareStatus::UnknownType, fwtext::Text(fwtext::kUnknownType, {type}));
    // Lookup also returns entries without a section. Their refusal is empty, so this test must
    // come before the one on refusal, or such an entry would go on with an empty path.
    if (!entry->sectionFound) {
        std::string where;
        if (table.Truncated())
            where = fwtext::Text(fwtext::kOnlyFirstBytesRead, {std::to_string(CFirmwareTable::kMaxIniBytes)});
        return Failure(FirmwareStatus::NoSection, fwtext::Text(fwtext::kNoSection, {type, where}));
    }
    if (!entry->refusal.empty())
        return Failure(FirmwareStatus::BadEntry, fwtext::Text(fwtext::kBadEntry, {type, entry->refusal}));

    std::vector<std::uint8_t> file;
    FirmwareOutcome read = ReadFirmwareFile(entry->path, &file);
    if (!read.ok()) return read;

    if (!link.OpenPort(port.portName, port.baudRate, port.networkDelay))
        return Failure(FirmwareStatus::PortFailed, fwtext::Text(fwtext::kPortFailed, {port.portName, link.LastError()}));
    // A long time-out left from an earlier exchange must not slow every block.
    link.SetDefaultReadTimeout();

    const std::size_t blockSize = wire::kFirmwareDataSize;
    // Rounds up: 1024 bytes give 2 blocks, 1025 give 3. The largest file, 131071 bytes, gives 256,
    // numbered 0 to 255.
    const int n = static_cast<int>((file.size() + blockSize - 1) / blockSize);
    FirmwareOutcome outcome;
    outcome.blocksTotal = n;

    const auto location = static_cast<std::uint8_t>(entry->locationClass);
    const auto code = static_cast<std::uint8_t>(entry->typeCode);
    // Declared outside the loop because the closing block sends what the last pass left here.
    // Empty files were refused, so there is at least one pass.
    std::array<std::uint8_t, wire::kFirmwareDataSize> block {};
    {
        ProgressScope scope(progress, n);
        for (int i = 0; i < n; ++i) {
            scope.Step();
            const std::size_t first = static_cast<std::size_t>(i) * blockSize;
            const std::size_t count = std::min(blockSize, file.size() - first);
            // Refilled for each block, or a short last block would carry bytes of the one before.
            // With 1025 bytes, the third block holds 1 byte of the file and 511 of filler.
            block.fill(kFirmwareFiller);
            std::copy_n(file.begin() + static_cast<long>(first), count, block.begin());
            if (!link.SendBlock(location, code, entry->destination, block.data(), static_cast<std::uint16_t>(i))) {
                outcome.status = FirmwareStatus::BlockNotAcknowledged;
                outcome.message = fwtext::Text(fwtext::kBlockNotAcknowledged,
                                               {std::to_string(i), std::to_string(n), link.LastError()});
                // When block i fails, blocksAcknowledged equals i.
                return outcome;
            }
            ++outcome.blocksAcknowledged;
        }
        // The closing block repeats the last block's data; the frame may
        // restart on it without acknowledging.
        if (!link.SendBlock(location, code, entry->destination, block.data(), wire::kClosingBlock)) {
            outcome.status = FirmwareStatus::ClosingBlockFailed;
            outcome.message = fwtext::Text(fwtext::kClosingBlockFailed, {link.LastError()});
        }
    }
    return outcome;
}

int RunFirmwareDownload(const std::string& type, const std::string& programDir) {
    std::unique_ptr<CSerialLink> own;
    CSerialLink* link = g_pSerialLink;
    if (!link) {
        // Owned by this function and freed on return; g_pSerialLink stays null.
        own = std::make_unique<CSerialLink>();
        link = own.get();
    }
    ILinkHost& host = LinkHost();
    FirmwareOutcome outcome = DownloadFirmware(type, programDir, *link, host.PortSettings(), host.Progress());
    if (!outcome.ok())
        platform::AppMessageBox(outcome.message, platform::BoxButtons::Ok, platform::BoxIcon::Error);
    return outcome.exitStatus();
}
