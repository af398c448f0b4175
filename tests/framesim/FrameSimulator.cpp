/*
 * Plays the frame's end of a serial line on a pseudo-terminal. A background thread collects
 * incoming bytes, cuts them into packets, checks and records each one, builds an answer from the
 * configuration images in memory and writes it back, spoiled by a fault or slowed to a line speed
 * if a test asked for that. Tests steer and inspect it from their own thread through setters,
 * getters and waits, which share the state under one mutex. Answers are sent with the mutex
 * released, so these calls still work during a delay.
 */
#include "tests/framesim/FrameSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "model/ConfigImage.h"

namespace framesim {
namespace {

// The frame's own map of its configuration memory, by message code.
struct Block {
    std::uint8_t code;
    std::size_t first;  // first byte of index firstIndex (or of the block)
    std::size_t size;   // bytes per message
    int firstIndex;     // 0: a single block, index ignored
    int lastIndex;
    // A block sent to a read-only code is acknowledged but not stored; requests for it work as for
    // the others.
    bool writable;
};

// The slices must not overlap, or storing one block would change another. They adjoin: code 11
// ends at 18142 + 4 * 500 = 20142, where code 12 begins. Rows follow the code and not the offset,
// so code 22 lies between 20 and 21.
constexpr Block kBlocks[] = {
    {10, 17342, 400, 0, 0, true},     {11, 18142, 500, 1, 4, true},   {12, 20142, 500, 1, 2, true},
    {14, 21142, 400, 0, 0, true},     {15, 21542, 402, 1, 2, true},   {16, 22546, 100, 0, 0, true},
    {17, 17115, 227, 0, 0, false},    {20, 24916, 400, 1, 200, true}, {21, 110916, 400, 1, 200, true},
    {22, 104916, 30, 1, 200, true},   {34, 22646, 400, 1, 4, true},   {35, 17742, 400, 0, 0, true},
    {36, 22346, 200, 0, 0, true},     {38, 24246, 150, 0, 0, true},   {40, 24396, 420, 0, 0, true},
    {41, 24816, 100, 0, 0, true},     {42, 190917, 500, 1, 4, true},  {43, 192917, 500, 1, 2, true},
    {44, 193917, 400, 0, 0, true},    {45, 194317, 23, 0, 0, true},
};

const Block* FindBlock(std::uint8_t code) {
    for (const auto& b : kBlocks)
        if (b.code == code) return &b;
    return nullptr;
}

// Offset of the block's slice for an index, or -1 outside its table.
long SliceOffset(const Block& b, int index) {
    // A single block accepts whatever index the message carries.
    if (b.firstIndex == 0) return static_cast<long>(b.first);
    if (index < b.firstIndex || index > b.lastIndex) return -1;
    // Indexes count from firstIndex: code 11 with index 3 starts at 18142 + 2 * 500 = 19142, while
    // 0 and 5 give -1.
    return static_cast<long>(b.first + static_cast<std::size_t>(index - b.firstIndex) * b.size);
}

std::uint8_t Xor(const std::uint8_t* p, std::size_t n) {
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < n; ++i) x ^= p[i];
    return x;
}

// Unlike the XOR, this check depends on byte order, because the sum is rotated left after each
// byte: 0x80, 0x01 gives 0x04, but 0x01, 0x80 gives 0x05.
std::uint8_t AddRotate(const std::uint8_t* p, std::size_t n) {
    unsigned v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v = (v + p[i]) & 0xFF;
        v = ((v << 1) | (v >> 7)) & 0xFF;
    }
    return static_cast<std::uint8_t>(v);
}

unsigned Sum16(const std::uint8_t* p, std::size_t n) {
    unsigned s = 0;
    for (std::size_t i = 0; i < n; ++i) s += p[i];
    return s & 0xFFFF;
}

constexpr auto kResyncAfter = std::chrono::milliseconds(1500);

}  // namespace

FrameSimulator::FrameSimulator() {
    char name[256] = {};
    // The simulator keeps the slave end open for its whole life, so the master does not see a
    // hang-up when the program closes its port, and WaitForUnreadAtPort can query it.
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    m_slavePath = name;
    // The program configures its own end; keep the line raw from the start so
    // nothing is echoed or translated before it does.
    termios tio {};
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // A byte in this pipe ends the thread's poll at once when the simulator is destroyed.
    if (::pipe(m_wake) != 0) throw std::runtime_error("pipe failed");
    CConfigImage defaults(1);
    for (auto& image : m_images) image.assign(defaults.Data(), defaults.Data() + kImageSize);
    // Started last, because the thread uses the descriptors and images set up above.
    m_thread = std::thread([this] { Run(); });
}

FrameSimulator::~FrameSimulator() {
    // The flag must be set before the wake byte, since the thread tests it as soon as poll
    // returns. Joining comes before closing, so the thread never works on a closed descriptor.
    m_stop = true;
    char c = 1;
    (void)::write(m_wake[1], &c, 1);
    if (m_thread.joinable()) m_thread.join();
    for (int fd : {m_master, m_slave, m_wake[0], m_wake[1]})
        if (fd >= 0) ::close(fd);
}

// ---- setters and getters ------------------------------------------------------

void FrameSimulator::SetFirmwareVersion(std::uint16_t version) {
    std::lock_guard lock(m_mutex);
    m_firmware = version;
}
void FrameSimulator::SetConfigCount(std::uint8_t count) {
    std::lock_guard lock(m_mutex);
    m_configCount = count;
    // Also overwrites an earlier SetIgnoresUpperConfigs, so a test that wants an unusual
    // combination must call that one second.
    m_ignoreUpper = count == 2;
}
void FrameSimulator::SetIgnoresUpperConfigs(bool ignore) {
    std::lock_guard lock(m_mutex);
    m_ignoreUpper = ignore;
}
void FrameSimulator::SetIdentifyStatus(std::uint8_t status) {
    std::lock_guard lock(m_mutex);
    m_identifyStatus = status;
}
std::vector<std::uint8_t> FrameSimulator::Image(int config) const {
    std::lock_guard lock(m_mutex);
    return m_images.at(static_cast<std::size_t>(config));
}
void FrameSimulator::SetImage(int config, const std::uint8_t* bytes) {
    std::lock_guard lock(m_mutex);
    m_images.at(static_cast<std::size_t>(config)).assign(bytes, bytes + kImageSize);
}
void FrameSimulator::SetImageBytes(int config, std::size_t offset, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(m_mutex);
    auto& image = m_images.at(static_cast<std::size_t>(config));
    // Checked before copying, so a range that doesn't fit throws and leaves the image unchanged.
    if (offset + bytes.size() > image.size()) throw std::out_of_range("SetImageBytes");
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<long>(offset));
}
int FrameSimulator::OperatingConfig() const {
    std::lock_guard lock(m_mutex);
    return m_operating;
}
void FrameSimulator::SetOperatingConfig(int config) {
    std::lock_guard lock(m_mutex);
    m_operating = config;
}
int FrameSimulator::SelectedConfig() const {
    std::lock_guard lock(m_mutex);
    return m_selected;
}
void FrameSimulator::SetFrameStatus(std::uint8_t status) {
    std::lock_guard lock(m_mutex);
    m_frameStatus = status;
}
void FrameSimulator::AppendToNextStatus(const std::vector<std::uint8_t>& records) {
    std::lock_guard lock(m_mutex);
    // Repeated calls add up. The bytes go out as they are behind the next status answer and are
    // then dropped.
    m_appendToStatus.insert(m_appendToStatus.end(), records.begin(), records.end());
}
void FrameSimulator::NoticeLinkChange() {
    std::lock_guard lock(m_mutex);
    m_linkChange = true;
}
void FrameSimulator::SetStationStatus(int port, std::uint8_t status) {
    std::lock_guard lock(m_mutex);
    // Ports count from 1. Port 0 wraps to a huge index, which at() rejects with an exception.
    m_stationStatus.at(static_cast<std::size_t>(port - 1)) = status;
}
void FrameSimulator::AddEvent(std::uint8_t type, std::array<std::uint8_t, 4> data, std::uint32_t time) {
    std::lock_guard lock(m_mutex);
    // An event is nine bytes: type, four data bytes, then the time with its high byte first, so
    // 0x01020304 is stored as 1, 2, 3, 4.
    m_events.push_back({type, data[0], data[1], data[2], data[3], static_cast<std::uint8_t>(time >> 24),
                        static_cast<std::uint8_t>(time >> 16), static_cast<std::uint8_t>(time >> 8),
                        static_cast<std::uint8_t>(time)});
}
std::size_t FrameSimulator::EventCount() const {
    std::lock_guard lock(m_mutex);
    return m_events.size();
}
std::vector<std::uint8_t> FrameSimulator::ClockSet() const {
    std::lock_guard lock(m_mutex);
    return m_clock;
}
void FrameSimulator::SetLinkAnswer(std::uint8_t code, std::uint8_t index, const std::vector<std::uint8_t>& payload) {
    std::lock_guard lock(m_mutex);
    m_linkAnswers[{code, index}] = payload;
}
void FrameSimulator::InjectFault(const Fault& fault, int times) {
    std::lock_guard lock(m_mutex);
    // Each queued entry spoils one valid packet of whichever kind comes next; packets with a wrong
    // check use none up.
    for (int i = 0; i < times; ++i) m_faults.push_back(fault);
}
std::size_t FrameSimulator::PendingFaults() const {
    std::lock_guard lock(m_mutex);
    return m_faults.size();
}
// Both ends are inclusive and count command frames since construction, starting at 1.
// CommandFrameCount() + 1 therefore addresses the next frame. A window is not used up and goes
// before the queued faults.
void FrameSimulator::InjectFaultOnCommands(int first, int last, const Fault& fault) {
    std::lock_guard lock(m_mutex);
    m_windows.push_back({first, last, fault});
}
void FrameSimulator::ClearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    m_windows.clear();
}
int FrameSimulator::CommandFrameCount() const {
    std::lock_guard lock(m_mutex);
    return m_commandFrames;
}
void FrameSimulator::SetLinePace(int baud, int turnaroundMs) {
    std::lock_guard lock(m_mutex);
    // Zero switches pacing off, and the turnaround then has no effect either.
    m_paceBaud = baud < 0 ? 0 : baud;
    m_turnaroundMs = turnaroundMs < 0 ? 0 : turnaroundMs;
}
void FrameSimulator::SetHandOver(std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    // At least one byte, because the paced loop in Send advances by this amount and would never
    // end with zero.
    m_handOver = bytes < 1 ? 1 : bytes;
}
std::chrono::microseconds FrameSimulator::LineTime(std::size_t bytes, int baud) const {
    if (baud <= 0) return std::chrono::microseconds(0);
    // Counts ten bit times per byte: 1152 bytes at 115200 baud take 100,000 microseconds.
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10'000'000LL / baud);
}
std::vector<ReceivedPacket> FrameSimulator::Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}
std::vector<std::vector<std::uint8_t>> FrameSimulator::Messages() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& p : m_received)
        if (p.kind == PacketKind::Command && p.valid) out.push_back(p.message);
    return out;
}
std::vector<FirmwareBlock> FrameSimulator::Blocks() const {
    std::lock_guard lock(m_mutex);
    return m_blocks;
}
std::size_t FrameSimulator::ReceivedCount() const {
    std::lock_guard lock(m_mutex);
    return m_received.size();
}
// Only the two logs are emptied. The command frame count, line bytes and answer count run on, so
// fault windows keep their numbering and WaitForAnswers still needs a total since construction.
void FrameSimulator::ClearReceived() {
    std::lock_guard lock(m_mutex);
    m_received.clear();
    m_blocks.clear();
}
std::size_t FrameSimulator::LineBytes() const {
    std::lock_guard lock(m_mutex);
    return m_lineBytes;
}
bool FrameSimulator::WaitForPackets(std::size_t n, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    // The predicate is tested before waiting, so packets that arrived before the call count too.
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= n; });
}
bool FrameSimulator::WaitForAnswers(std::size_t n, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_answersSent >= n; });
}
bool FrameSimulator::WaitForUnreadAtPort(std::size_t n, int timeoutMs) const {
    // The terminal hands bytes over to the other end on its own schedule and
    // says nothing when it did: look until they are there.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int unread = 0;
        // FIONREAD on the simulator's own slave descriptor sees the input queue the program reads
        // from, without taking bytes out of it.
        if (::ioctl(m_slave, FIONREAD, &unread) == 0 && unread >= 0 && static_cast<std::size_t>(unread) >= n)
            return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// ---- the frame's thread ----------------------------------------------------------------

void FrameSimulator::Run() {
    std::vector<std::uint8_t> in;
    auto lastProgress = std::chrono::steady_clock::now();
    // When the last byte taken in is through the line, on a paced line.
    auto inLineEnd = lastProgress;
    while (!m_stop) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // The 50 ms limit lets the loop reach the resync check below even when nothing arrives.
        int n = ::poll(fds, 2, 50);
        if (m_stop) break;
        if (n > 0 && (fds[0].revents & POLLIN)) {
            int baud;
            {
                std::lock_guard lock(m_mutex);
                baud = m_paceBaud;
            }
            std::uint8_t buf[4096];
            ssize_t r;
            // The master is non-blocking, so this drains what is there and stops when read reports
            // an error for an empty line.
            while ((r = ::read(m_master, buf, sizeof buf)) > 0) {
                in.insert(in.end(), buf, buf + r);
                // On an idle line the time starts now; on a busy one it is added to the end still
                // pending. Two reads of 1152 bytes at the same moment at 115200 baud end after
                // about 100 and 200 ms.
                inLineEnd = std::max(inLineEnd, std::chrono::steady_clock::now()) +
                            LineTime(static_cast<std::size_t>(r), baud);
            }
            lastProgress = std::chrono::steady_clock::now();
        }
        while (!in.empty() && ProcessOne(in, inLineEnd)) lastProgress = std::chrono::steady_clock::now();
        // A packet that never completes (the program gave up on it) must not
        // block the line: drop its first byte and look for the next start.
        if (!in.empty() && std::chrono::steady_clock::now() - lastProgress > kResyncAfter) {
            // After this, ProcessOne skips the remaining bytes as noise up to the next start
            // value. If that value was only payload, another full wait may follow.
            in.erase(in.begin());
            lastProgress = std::chrono::steady_clock::now();
        }
    }
}

std::vector<std::uint8_t> FrameSimulator::Frame(const std::vector<std::uint8_t>& message) {
    // The length is big-endian and the check covers everything after the start byte. An empty
    // message still makes a six-byte frame, FE 01 01 00 00 00, which serves as a bare
    // acknowledgement.
    std::vector<std::uint8_t> f = {0xFE, 0x01, 0x01, static_cast<std::uint8_t>(message.size() >> 8),
                                   static_cast<std::uint8_t>(message.size() & 0xFF)};
    f.insert(f.end(), message.begin(), message.end());
    f.push_back(Xor(f.data() + 1, f.size() - 1));
    return f;
}

// Takes one packet or one noise byte off the front and returns true, or returns false with the
// buffer untouched when more bytes are needed. The buffer must not be empty.
bool FrameSimulator::ProcessOne(std::vector<std::uint8_t>& in, std::chrono::steady_clock::time_point inLineEnd) {
    const std::uint8_t start = in[0];
    std::size_t need = 0;
    if (start == 0xFE) {
        if (in.size() < 5) return false;
        // Five header bytes and the check surround the message: a 500-byte block with code and
        // index states 0x01F6 = 502, so 508 bytes are needed.
        need = 6 + (static_cast<std::size_t>(in[3]) << 8 | in[4]);
    } else if (start == 0xFC) {
        need = 14;
    } else if (start == 0xFD) {
        need = 520;
    } else {
        in.erase(in.begin());  // noise between packets
        return true;
    }
    if (in.size() < need) return false;
    std::vector<std::uint8_t> packet(in.begin(), in.begin() + static_cast<long>(need));
    in.erase(in.begin(), in.begin() + static_cast<long>(need));

    ReceivedPacket rec;
    rec.bytes = packet;
    rec.at = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> answer;
    PacketKind kind;
    Fault fault;
    bool faulty = false;
    // When this packet was through the line: the end of all bytes taken in, less the line time of
    // those still in the buffer behind it.
    std::chrono::steady_clock::time_point lineEnd;
    {
        std::lock_guard lock(m_mutex);
        // The bytes behind this packet came after it.
        lineEnd = inLineEnd - LineTime(in.size(), m_paceBaud);
        if (start == 0xFE) {
            kind = PacketKind::Command;
            // Counted before the fault is looked up, so the first frame has number 1, and counted
            // even if its check fails.
            ++m_commandFrames;
            rec.message.assign(packet.begin() + 5, packet.end() - 1);
            rec.valid = Xor(packet.data() + 1, need - 2) == packet.back();
            if (rec.valid) {
                faulty = TakeFault(kind, &fault);
                // A lost request is never carried out, whereas a silenced one takes effect and
                // only its answer is dropped.
                if (!(faulty && fault.kind == FaultKind::Lost)) answer = Frame(RespondTo(rec.message));
            }
        } else if (start == 0xFC) {
            kind = PacketKind::Control;
            std::vector<std::uint8_t> p = packet;
            unsigned stated = p[1] << 8 | p[2];
            // The stated sum was formed with its own two bytes at zero, so they are cleared in a
            // copy and the recorded packet stays as received.
            p[1] = p[2] = 0;
            rec.valid = Sum16(p.data(), 14) == stated;
            if (rec.valid) {
                answer = {0xFC, 0, 0, 0, m_identifyStatus, 1, static_cast<std::uint8_t>(m_firmware >> 8),
                          static_cast<std::uint8_t>(m_firmware & 0xFF), 0, m_configCount, 0, 0, 0, 0};
                // Computed while bytes 1 and 2 are still zero. With status 0, firmware 0x0102 and
                // four configurations the sum is 260, stored as 01 04.
                unsigned s = Sum16(answer.data(), 14);
                answer[1] = static_cast<std::uint8_t>(s >> 8);
                answer[2] = static_cast<std::uint8_t>(s & 0xFF);
                faulty = TakeFault(kind, &fault);
            }
        } else {
            kind = PacketKind::FirmwareBlock;
            std::uint8_t rot = AddRotate(packet.data() + 3, 517);
            // A rotating sum of zero travels as 0xFF, so it must be mapped before comparing.
            rec.valid = Xor(packet.data() + 3, 517) == packet[1] && (rot == 0 ? 0xFF : rot) == packet[2];
            if (rec.valid) {
                FirmwareBlock b;
                b.location = packet[3];
                b.type = packet[4];
                b.destination = packet[5];
                b.block = static_cast<std::uint16_t>(packet[6] << 8 | packet[7]);
                std::copy(packet.begin() + 8, packet.end(), b.data.begin());
                // A block sent again is recorded again, so tests can see repeats.
                m_blocks.push_back(b);
                answer = {0, 0, 0, 0, 0, 0, packet[6], packet[7]};
                faulty = TakeFault(kind, &fault);
            }
        }
        rec.kind = kind;
        m_lineBytes += rec.bytes.size();
        m_received.push_back(rec);
    }
    // Waiting tests wake before the answer is written; one that needs the answer must use
    // WaitForAnswers.
    m_arrived.notify_all();
    // Outside the lock, because Send may sleep and takes the mutex itself.
    if (!answer.empty()) Send(std::move(answer), kind, faulty ? &fault : nullptr, lineEnd);
    return true;
}

// Must be called with the mutex held, as it reads the frame count and changes the queue.
bool FrameSimulator::TakeFault(PacketKind kind, Fault* fault) {
    if (kind == PacketKind::Command) {
        for (const FaultWindow& w : m_windows) {
            if (m_commandFrames >= w.first && m_commandFrames <= w.last) {
                *fault = w.fault;
                return true;
            }
        }
    }
    if (m_faults.empty()) return false;
    *fault = m_faults.front();
    m_faults.pop_front();
    return true;
}

void FrameSimulator::Send(std::vector<std::uint8_t> bytes, PacketKind kind, const Fault* fault,
                          std::chrono::steady_clock::time_point lineEnd) {
    if (fault) {
        switch (fault->kind) {
        case FaultKind::Silence:
        // Returning here skips the answer count, so WaitForAnswers does not see a withheld answer.
        case FaultKind::Lost: return;
        case FaultKind::BadCheck:
            // A firmware answer carries no check of its own, so its echoed block number is
            // falsified instead: 5 becomes 4.
            if (kind == PacketKind::FirmwareBlock) bytes[7] ^= 0x01;
            else if (kind == PacketKind::Control) bytes[2] ^= 0x01;
            else bytes.back() ^= 0x5A;
            break;
        // This holds up the frame's only thread, so later requests wait as well.
        case FaultKind::Late: std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs)); break;
        case FaultKind::Short: bytes.resize(bytes.size() / 2); break;
        case FaultKind::GarbageBefore: bytes.insert(bytes.begin(), fault->bytes.begin(), fault->bytes.end()); break;
        case FaultKind::WrongHeader:
            if (kind == PacketKind::Command) {
                bytes[0] = 0x00;
                bytes[1] = 0x7E;
                bytes[2] = 0x33;  // the check covers byte 1: keep it right
                bytes.back() = Xor(bytes.data() + 1, bytes.size() - 2);
            }
            break;
        // States 65535 message bytes but delivers four, so a reader trusting the length would wait
        // for the rest.
        case FaultKind::Oversize: bytes = {0xFE, 0x01, 0x01, 0xFF, 0xFF, 1, 2, 3, 4}; break;
        // The replacement gets a correct header and check, so only its content is unexpected.
        case FaultKind::Replace: bytes = Frame(fault->bytes); break;
        }
    }
    int baud, turnaroundMs;
    std::size_t handOver;
    {
        std::lock_guard lock(m_mutex);
        baud = m_paceBaud;
        turnaroundMs = m_turnaroundMs;
        handOver = m_handOver;
    }
    if (baud > 0) {
        // The answer starts a turnaround after the request was through (or
        // after the delay of a late one) and each group of bytes reaches the
        // program when its last byte has had its line time.
        using namespace std::chrono;
        const auto start = std::max(steady_clock::now(), lineEnd + milliseconds(turnaroundMs));
        for (std::size_t at = 0; at < bytes.size(); at += handOver) {
            // The last group may be smaller: 14 bytes handed over by 8 go out as 8 and 6.
            const std::size_t n = std::min(handOver, bytes.size() - at);
            // Each deadline is counted from the common start, so a late wake-up does not add to
            // the delay of later groups.
            std::this_thread::sleep_until(start + LineTime(at + n, baud));
            if (m_stop) return;
            WriteAll(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(at),
                                               bytes.begin() + static_cast<long>(at + n)));
        }
    } else {
        WriteAll(bytes);
        if (m_stop) return;
    }
    {
        std::lock_guard lock(m_mutex);
        // Raised only after the bytes were written to the terminal, which is what WaitForAnswers
        // relies on.
        ++m_answersSent;
        m_lineBytes += bytes.size();
    }
    m_arrived.notify_all();
}

void FrameSimulator::WriteAll(const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !m_stop) {
        // A non-blocking write may take only part or nothing. The rest is retried after a short
        // poll, whose limit lets a stop request be noticed.
        ssize_t w = ::write(m_master, bytes.data() + sent, bytes.size() - sent);
        if (w > 0) {
            sent += static_cast<std::size_t>(w);
        } else {
            pollfd p {m_master, POLLOUT, 0};
            ::poll(&p, 1, 50);
        }
    }
}

// ---- answers (called with the mutex held) -----------------------------------------------

std::vector<std::uint8_t> FrameSimulator::RespondTo(const std::vector<std::uint8_t>& m) {
    if (m.size() < 2) return {};
    const std::uint8_t code = m[0];
    if (code == 2 && m.size() >= 8) return RespondShort(m.data() + 3);
    if (code == 1 && m.size() >= 9) {
        const std::uint8_t command = m[3];
        // The stated length covers six fixed bytes plus the data: 13 means 7 data bytes, and the
        // message must then hold 16. A length below 6 counts as no data.
        const std::size_t n = m[2] >= 6 ? m[2] - 6u : 0;
        if (command == 7 && m.size() >= 9 + n) m_clock.assign(m.begin() + 9, m.begin() + 9 + static_cast<long>(n));
        return {1, 0, 6, command, m[4], m[5], m[6], m[7], 0};
    }
    // A wrong size, a read-only code or an index outside the table stores nothing, yet the same
    // empty acknowledgement goes out. Only reading the block back shows the difference.
    if (const Block* b = FindBlock(code); b && b->writable && m.size() == 2 + b->size) {
        long at = SliceOffset(*b, m[1]);
        if (at >= 0) {
            // Blocks go to the selected configuration, which need not be the operating one.
            auto& image = m_images[static_cast<std::size_t>(m_selected)];
            std::copy(m.begin() + 2, m.end(), image.begin() + at);
        }
    }
    return {};
}

std::vector<std::uint8_t> FrameSimulator::EventAnswer(std::uint8_t op, std::uint8_t p2, std::uint8_t p3,
                                                      std::uint8_t p4, const std::array<std::uint8_t, 9>& event) {
    // The length 15 is the six fixed bytes after it plus the nine of the event.
    std::vector<std::uint8_t> a = {1, 0, 15, 9, op, p2, p3, p4, 0};
    a.insert(a.end(), event.begin(), event.end());
    return a;
}

std::vector<std::uint8_t> FrameSimulator::RespondShort(const std::uint8_t* c) {
    const std::uint8_t command = c[0], p1 = c[1], p2 = c[2], p3 = c[3], p4 = c[4];
    std::vector<std::uint8_t> echo = {2, 0, 5, command, p1, p2, p3, p4};
    switch (command) {
    case 0:
        // Changes both the operating and the selected configuration. A refused number is echoed
        // just like an accepted one; command 1 tells which is in force.
        if (p1 < kConfigs && !Upper(p1)) m_operating = m_selected = p1;
        return echo;
    case 1:
        // The answer carries command 0 with the operating configuration as its parameter, not an
        // echo of command 1.
        return {2, 0, 5, 0, static_cast<std::uint8_t>(m_operating), 0, 0, 0};
    case 2:
        // Decides which image later block requests and blocks sent refer to, without touching the
        // operating configuration.
        if (p1 < kConfigs && !Upper(p1)) m_selected = p1;
        return echo;
    case 3:
        if (p1 < kConfigs && p2 < kConfigs && !Upper(p1) && !Upper(p2)) m_images[p2] = m_images[p1];
        return echo;
    case 4:
        if (p1 < kConfigs && !Upper(p1)) {
            CConfigImage defaults(1);
            m_images[p1].assign(defaults.Data(), defaults.Data() + kImageSize);
        }
        return echo;
    case 5: {
        const auto& image = m_images[static_cast<std::size_t>(m_selected)];
        // Two records in one message: the same 227 bytes that block 17 reads, then the station
        // states under code 18.
        std::vector<std::uint8_t> a = {17, 0};
        a.insert(a.end(), image.begin() + 17115, image.begin() + 17115 + 227);
        a.push_back(18);
        a.push_back(0);
        a.insert(a.end(), m_stationStatus.begin(), m_stationStatus.end());
        return a;
    }
    case 6: {
        const std::uint8_t code = p1, index = p2;
        if (code == 50) {
            std::vector<std::uint8_t> a = {50, 0, m_frameStatus};
            a.insert(a.end(), m_appendToStatus.begin(), m_appendToStatus.end());
            // The appended records and the link change notice are each reported once and then
            // forgotten.
            m_appendToStatus.clear();
            if (m_linkChange) {
                a.push_back(52);
                a.push_back(0);
                m_linkChange = false;
            }
            return a;
        }
        if (code == 18) {
            std::vector<std::uint8_t> a = {18, 0};
            a.insert(a.end(), m_stationStatus.begin(), m_stationStatus.end());
            return a;
        }
        if (code == 46 || code == 47 || code == 48 || code == 49 || code == 51) {
            auto it = m_linkAnswers.find({code, code == 51 ? p2 : index});
            // Without an answer registered for this code and index the message is empty, so the
            // program gets a bare acknowledgement.
            std::vector<std::uint8_t> a = {code, index};
            if (it != m_linkAnswers.end()) a.insert(a.end(), it->second.begin(), it->second.end());
            else return {};
            return a;
        }
        if (const Block* b = FindBlock(code)) {
            long at = SliceOffset(*b, index);
            if (at < 0) return {};
            const auto& image = m_images[static_cast<std::size_t>(m_selected)];
            std::vector<std::uint8_t> a = {code, index};
            a.insert(a.end(), image.begin() + at, image.begin() + at + static_cast<long>(b->size));
            return a;
        }
        return {};
    }
    case 9: {
        std::array<std::uint8_t, 9> none {};
        switch (p1) {
        case 0:
            m_eventCursor = 0;
            return EventAnswer(p1, p2, p3, p4, m_events.empty() ? none : m_events[0]);
        case 1:
            // The cursor stops one past the last event. With two events, reading on gives the
            // second and then nine zero bytes for every further request.
            if (m_eventCursor < m_events.size()) ++m_eventCursor;
            return EventAnswer(p1, p2, p3, p4, m_eventCursor < m_events.size() ? m_events[m_eventCursor] : none);
        case 2:
            m_events.clear();
            m_eventCursor = 0;
            return echo;
        case 3: m_eventFlag = p2; return echo;
        case 4: {
            std::array<std::uint8_t, 9> count {};
            // The count sits in bytes 1 and 2 of the event field, high byte first: 300 events give
            // 1 and 44.
            count[1] = static_cast<std::uint8_t>(m_events.size() >> 8);
            count[2] = static_cast<std::uint8_t>(m_events.size() & 0xFF);
            return EventAnswer(p1, p2, p3, p4, count);
        }
        default: return echo;
        }
    }
    default: return echo;
    }
}

}  // namespace framesim
