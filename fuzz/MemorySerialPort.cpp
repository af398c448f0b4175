// platform::SerialPort over a line in memory whose far end is a script (see
// MemorySerialPort.h). Nothing here waits: a read that finds too little is
// simply over, as if its time-out had passed.
#include "fuzz/MemorySerialPort.h"

#include <algorithm>
#include <array>

#include "framelink/CommandQueue.h"
#include "framelink/MessageTable.h"
#include "framelink/SerialLink.h"
#include "platform/SerialPort.h"

namespace fuzzline {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Line {
    const std::uint8_t* script = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    Bytes arrived;   // come in, not yet read
    Bytes late;      // comes once a wait has ended
    Bytes veryLate;  // comes behind the next request
    std::vector<Bytes> writes;
};

Line& TheLine() {
    static Line line;
    return line;
}

std::uint8_t Next() {
    Line& l = TheLine();
    return l.pos < l.size ? l.script[l.pos++] : 0;
}

Bytes Take(std::size_t n) {
    Line& l = TheLine();
    n = std::min(n, l.size - l.pos);
    Bytes out(l.script + l.pos, l.script + l.pos + n);
    l.pos += n;
    return out;
}

Bytes CommandFrame(const Bytes& message) {
    return CSerialLink::BuildCommandFrame(message.data(), static_cast<int>(message.size()));
}

// The message of the last write when it was a whole command frame.
Bytes LastMessage() {
    const Line& l = TheLine();
    if (l.writes.empty()) return {};
    const Bytes& w = l.writes.back();
    if (w.size() < wire::kCommandOverhead || w[0] != wire::kCommandFrameStart) return {};
    const std::size_t n = static_cast<std::size_t>(w[3]) << 8 | w[4];
    if (n + wire::kCommandOverhead != w.size()) return {};
    return Bytes(w.begin() + wire::kCommandHeaderSize, w.begin() + static_cast<long>(wire::kCommandHeaderSize + n));
}

// What a frame answers the last message: the block asked for, with its first
// bytes from the script and zeros after them; the echo of any other command;
// nothing (an empty message) for a block sent.
Bytes FrameAnswer() {
    const Bytes request = LastMessage();
    const std::size_t given = Next();
    Bytes head = Take(given);
    if (request.size() >= 8 && request[0] == kMsgShortCommand && request[3] == kCmdRequestBlock) {
        const std::uint8_t code = request[4];
        const MessageDescriptor& row = g_CommandQueue.FindDescriptor(code);
        Bytes record = {code, request[5]};
        std::size_t payload = row.size;
        if (row.IsCounted()) {
            // A count that fits the row's buffer, and that many elements.
            const std::size_t most = row.size > 0 ? (row.size - 1) / row.elementSize : 0;
            const std::size_t count = head.empty() ? 0 : head[0] % (most + 1);
            payload = 1 + count * row.elementSize;
            if (!head.empty()) head[0] = static_cast<std::uint8_t>(count);
        }
        Bytes body(payload, 0);
        std::copy_n(head.begin(), std::min(head.size(), body.size()), body.begin());
        record.insert(record.end(), body.begin(), body.end());
        return CommandFrame(record);
    }
    if (request.size() >= 8 && request[0] == kMsgShortCommand)
        return CommandFrame(Bytes(request.begin(), request.begin() + 8));
    return CommandFrame({});
}

Bytes ControlAnswer() {
    Bytes p = Take(wire::kControlPacketSize);
    p.resize(wire::kControlPacketSize, 0);
    p[0] = wire::kControlPacketStart;
    p[1] = p[2] = 0;
    const std::uint16_t sum = CSerialLink::ByteSum16(p.data(), static_cast<int>(p.size()), 0);
    p[1] = static_cast<std::uint8_t>(sum >> 8);
    p[2] = static_cast<std::uint8_t>(sum & 0xFF);
    return p;
}

Bytes BlockAckAnswer() {
    Bytes ack = Take(6);
    ack.resize(6, 0);
    const Line& l = TheLine();
    std::uint8_t hi = 0, lo = 0;
    if (!l.writes.empty() && l.writes.back().size() == wire::kFirmwareBlockSize) {
        hi = l.writes.back()[6];
        lo = l.writes.back()[7];
    }
    ack.push_back(hi);
    ack.push_back(lo);
    return ack;
}

// The next answer of the script; false when the write is to fail.
bool PlayAnswer() {
    Line& l = TheLine();
    if (l.pos >= l.size) return true;
    const std::uint8_t control = Next();
    Bytes noise;
    if (control & 0x20) noise = Take(Next() & 0x0F);
    Bytes answer;
    switch (control & 0x07) {
    case 0: break;
    case 1: {
        const std::size_t n = static_cast<std::size_t>(Next()) << 8 | Next();
        answer = CommandFrame(Take(n));
        break;
    }
    case 2: answer = ControlAnswer(); break;
    case 3: answer = BlockAckAnswer(); break;
    case 4: answer = Take(Next()); break;
    case 5: answer = FrameAnswer(); break;
    case 6: return false;
    case 7: {
        const std::size_t keep = Next();
        answer = FrameAnswer();
        answer.resize(std::min(answer.size(), keep));
        break;
    }
    }
    if ((control & 0x10) && !answer.empty()) answer.back() ^= 0x5A;
    Bytes all = noise;
    all.insert(all.end(), answer.begin(), answer.end());
    if (control & 0x40) all.insert(all.end(), answer.begin(), answer.end());
    Bytes& to = (control & 0x80) ? l.veryLate : (control & 0x08) ? l.late : l.arrived;
    to.insert(to.end(), all.begin(), all.end());
    return true;
}

void Arrive(Bytes& from) {
    Line& l = TheLine();
    l.arrived.insert(l.arrived.end(), from.begin(), from.end());
    from.clear();
}

}  // namespace

void Begin(const std::uint8_t* data, std::size_t size) {
    Line& l = TheLine();
    l.script = data;
    l.size = size;
    l.pos = 0;
    l.arrived.clear();
    l.late.clear();
    l.veryLate.clear();
    l.writes.clear();
}

const std::vector<std::vector<std::uint8_t>>& Writes() { return TheLine().writes; }

bool ScriptLeft() { return TheLine().pos < TheLine().size; }

}  // namespace fuzzline

namespace platform {

namespace {
constexpr int kBauds[] = {50,    75,    110,   134,    150,    200,    300,    600,
                          1200,  1800,  2400,  4800,   9600,   19200,  38400,  57600,
                          115200, 230400, 460800, 500000, 576000, 921600, 1000000};
}  // namespace

SerialPort::SerialPort() = default;
SerialPort::~SerialPort() { Close(); }

std::string SerialPort::DevicePath(std::string_view portName) { return std::string(portName); }

bool SerialPort::IsSupportedBaud(int baud) { return std::find(std::begin(kBauds), std::end(kBauds), baud) != std::end(kBauds); }

bool SerialPort::Open(const std::string& portName, std::string* reason) {
    Close();
    if (portName != fuzzline::kPortName) {
        if (reason) *reason = "cannot open " + portName + ": No such file or directory";
        return false;
    }
    m_fd = 1;
    return true;
}

int SerialPort::Configure(int baud, std::string* reason) {
    if (m_fd < 0) {
        if (reason) *reason = "port not open";
        return -1;
    }
    if (!IsSupportedBaud(baud)) {
        if (reason) *reason = "baud rate " + std::to_string(baud) + " is not supported";
        return -1;
    }
    m_baud = baud;
    return 1;
}

void SerialPort::Close() { m_fd = -1; }

long SerialPort::Read(std::uint8_t* buffer, std::size_t count, std::size_t /*coming*/) {
    if (m_fd < 0) return -1;
    auto& line = fuzzline::TheLine();
    const std::size_t got = std::min(count, line.arrived.size());
    std::copy_n(line.arrived.begin(), got, buffer);
    line.arrived.erase(line.arrived.begin(), line.arrived.begin() + static_cast<long>(got));
    // Too little: the wait is over, and what was late comes now.
    if (got < count) fuzzline::Arrive(line.late);
    return static_cast<long>(got);
}

long SerialPort::Write(const std::uint8_t* data, std::size_t count) {
    if (m_fd < 0) return -1;
    auto& line = fuzzline::TheLine();
    line.writes.emplace_back(data, data + count);
    m_answerBytes = 0;
    fuzzline::Arrive(line.late);
    fuzzline::Arrive(line.veryLate);
    if (!fuzzline::PlayAnswer()) return -1;
    return static_cast<long>(count);
}

std::size_t SerialPort::Discard(int /*quietMs*/, int limitMs, int /*firstMs*/) {
    if (m_fd < 0) return 0;
    auto& line = fuzzline::TheLine();
    // A wait lets what was late come in, to be thrown away with the rest.
    if (limitMs > 0) fuzzline::Arrive(line.late);
    const std::size_t dropped = line.arrived.size();
    line.arrived.clear();
    return dropped;
}

}  // namespace platform
