#include "framelink/SerialLink.h"

#include <algorithm>
#include <climits>

#include "model/VersionCode.h"

CSerialLink* g_pSerialLink = nullptr;

CSerialLink::CSerialLink() = default;

CSerialLink::~CSerialLink() { ClosePort(); }

bool CSerialLink::Fail(const std::string& reason) {
    m_lastError = reason;
    return false;
}

int CSerialLink::OpenPort(const std::string& portName, int baud, int extraReadTimeout) {
    // The time-out divides by the baud rate; one the port cannot take would
    // only fail later and less clearly.
    if (!platform::SerialPort::IsSupportedBaud(baud)) {
        Fail("baud rate " + std::to_string(baud) + " is not supported");
        return 0;
    }
    m_portName = portName;
    m_baud = baud;
    m_extraMs = extraReadTimeout < 0 ? 0 : extraReadTimeout;

    if (!m_port.IsOpen()) {
        std::string reason;
        if (!m_port.Open(portName, &reason)) {
            Fail(reason);
            return 0;
        }
        int configured = m_port.Configure(baud, &reason);
        if (configured == 0) {
            // Settings could not be read: the port stays open as it is, and
            // later calls take it as open.
            SetDefaultReadTimeout();
            Fail(reason);
            return 0;
        }
        if (configured < 0) {
            m_port.Close();
            Fail(reason);
            return 0;
        }
        m_staleInput = false;
        m_lateAnswers = 0;
        SetDefaultReadTimeout();
    }
    if (m_flushOnOpen) {
        // Answers still owed to an earlier message are counted off first:
        // drained unseen, they would be waited for until they are overdue.
        DiscardLateAnswers();
        // Same as reads of 100 bytes with a 0 ms time-out until one comes back empty.
        m_port.Discard(0, 0);
    }
    return 1;
}

void CSerialLink::ClosePort() { m_port.Close(); }

namespace {

// Time-out sums are taken in 64 bits and held at the largest int, so no
// network delay or caller's value can wrap a time-out to nothing.
int SaturatedSum(long long a, long long b) {
    return static_cast<int>(std::clamp(a + b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

}  // namespace

int CSerialLink::SetReadTimeout(int ms) {
    if (!m_port.IsOpen() || m_baud <= 0) return 0;
    m_port.SetReadTimeout(SaturatedSum(ms, 5000000 / m_baud));
    return 1;
}

int CSerialLink::SetDefaultReadTimeout() { return SetReadTimeout(SaturatedSum(m_extraMs, kDefaultExtraMs)); }

int CSerialLink::SetLongReadTimeout(int ms) { return SetReadTimeout(SaturatedSum(m_extraMs, ms)); }

std::uint8_t CSerialLink::XorChecksum(const std::uint8_t* bytes, int count, std::uint8_t seed) {
    for (int i = 0; i < count; ++i) seed ^= bytes[i];
    return seed;
}

std::uint8_t CSerialLink::AddRotateChecksum(const std::uint8_t* bytes, int count, std::uint8_t seed) {
    unsigned v = seed;
    for (int i = 0; i < count; ++i) {
        v = (v + bytes[i]) & 0xFF;
        v = ((v << 1) | (v >> 7)) & 0xFF;
    }
    return static_cast<std::uint8_t>(v);
}

std::uint16_t CSerialLink::ByteSum16(const std::uint8_t* bytes, int count, std::uint16_t seed) {
    unsigned v = seed;
    for (int i = 0; i < count; ++i) v += bytes[i];
    return static_cast<std::uint16_t>(v & 0xFFFF);
}

std::vector<std::uint8_t> CSerialLink::BuildCommandFrame(const std::uint8_t* message, int length) {
    length = std::clamp(length, 0, 0xFFFF);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(length) + wire::kCommandOverhead);
    frame[0] = wire::kCommandFrameStart;
    frame[1] = 0x01;
    frame[2] = 0x01;  // frame kind
    frame[3] = static_cast<std::uint8_t>(length >> 8);
    frame[4] = static_cast<std::uint8_t>(length & 0xFF);
    std::copy(message, message + length, frame.begin() + 5);
    frame[5 + length] = XorChecksum(frame.data() + 1, 4 + length, 0);
    return frame;
}

void CSerialLink::BuildControlPacket(ControlPacket& packet, std::uint16_t version, std::uint8_t request) {
    packet[0] = wire::kControlPacketStart;
    packet[1] = 0;
    packet[2] = 0;
    packet[3] = 0;
    packet[4] = 0;
    packet[5] = 1;
    packet[6] = static_cast<std::uint8_t>(version >> 8);
    packet[7] = static_cast<std::uint8_t>(version & 0xFF);
    packet[8] = request;
    std::uint16_t sum = ByteSum16(packet.data(), static_cast<int>(packet.size()), 0);
    packet[1] = static_cast<std::uint8_t>(sum >> 8);
    packet[2] = static_cast<std::uint8_t>(sum & 0xFF);
}

FirmwareBlockPacket CSerialLink::BuildFirmwareBlock(std::uint8_t location, std::uint8_t type,
                                                    std::uint8_t destination,
                                                    const std::uint8_t* data512, std::uint16_t block) {
    FirmwareBlockPacket p {};
    p[0] = wire::kFirmwareBlockStart;
    p[3] = location;
    p[4] = type;
    p[5] = destination;
    p[6] = static_cast<std::uint8_t>(block >> 8);
    p[7] = static_cast<std::uint8_t>(block & 0xFF);
    std::copy(data512, data512 + wire::kFirmwareDataSize, p.begin() + 8);
    const int checked = static_cast<int>(wire::kFirmwareBlockSize - 3);
    p[1] = XorChecksum(p.data() + 3, checked, 0);
    std::uint8_t rot = AddRotateChecksum(p.data() + 3, checked, 0);
    p[2] = rot == 0 ? 0xFF : rot;  // 0 is not sent
    return p;
}

int CSerialLink::QuietMs() const {
    const int charMicros = m_baud > 0 ? 10'000'000 / m_baud : 1000;
    return std::max(kMinQuietMs, (kQuietChars * charMicros + 999) / 1000);
}

void CSerialLink::DiscardStaleInput() {
    // What is left of a broken answer arrives right behind the bytes already
    // read: once the line has been quiet for a few character times it is
    // over, and the retry follows at once. The wait is bounded by the time
    // the longest answer takes, so a line that never goes quiet is given up on.
    const int charMicros = m_baud > 0 ? 10'000'000 / m_baud : 1000;
    const int longest = static_cast<int>(wire::kReceiveBufferSize + wire::kCommandHeaderSize) * charMicros / 1000;
    m_port.Discard(QuietMs(), QuietMs() + longest);
    m_staleInput = false;
}

void CSerialLink::DiscardLateAnswers() {
    if (m_lateAnswers > 0 && m_wentSilent) {
        // A frame that let every attempt pass without a byte is not slow but
        // gone: waiting for its answers would only delay the failure. What
        // still trickles in is thrown away with the quiet line.
        m_lateAnswers = 0;
        m_staleInput = true;
    }
    if (m_lateAnswers > 0) {
        // As many answers as attempts went unanswered may still come, and
        // they must not pass for the next message's. Each is given up on once
        // its attempt has been waited for twice over. When the answer taken
        // came late, the others may come as late again, one after the other
        // from a frame that answers in turn: whole answers are counted off
        // until all have come or the last is overdue.
        using namespace std::chrono;
        const auto timeout = milliseconds(m_lateTimeoutMs);
        const auto twice = m_lastSend + 2 * timeout;
        m_lastLateWait = {m_lateAnswers, static_cast<int>(timeout.count()), m_lateAnswers};
        ++m_lateWaits;
        if (m_lateBy > steady_clock::duration::zero()) {
            const auto until =
                std::max(twice, m_answerTakenAt + m_lateAnswers * (m_lateBy + timeout / 2 + milliseconds(QuietMs())));
            const std::string lastError = m_lastError;
            const int readTimeout = m_port.ReadTimeout();
            std::vector<std::uint8_t> scratch(wire::kReceiveBufferSize);
            int left = m_lateAnswers;
            while (left > 0) {
                const auto ms = duration_cast<milliseconds>(until - steady_clock::now()).count();
                if (ms <= 0) break;
                m_port.SetReadTimeout(static_cast<int>(ms));
                if (ReceiveFrame(scratch.data(), scratch.size()) < 0) break;
                --left;
            }
            m_lastLateWait.unreceived = left;
            m_port.SetReadTimeout(readTimeout);
            m_lastError = lastError;
        } else {
            // How late they are is not known (no answer was taken, or not a
            // command's): the first bytes that come before the window ends
            // are taken for them, up to a quiet line.
            const auto left = duration_cast<milliseconds>(twice - steady_clock::now()).count();
            if (left > 0) {
                const int ms = static_cast<int>(left);
                if (m_port.Discard(QuietMs(), ms + QuietMs(), ms) > 0) m_lastLateWait.unreceived = 0;
            }
        }
        m_lateAnswers = 0;
        m_lateBy = {};
        m_staleInput = true;  // and whatever else is left over
    }
    if (m_staleInput) DiscardStaleInput();
}

void CSerialLink::NoteSend() { m_lastSend = std::chrono::steady_clock::now(); }

void CSerialLink::NoteLateAnswers(int count) {
    m_lateAnswers = count;
    m_lateTimeoutMs = m_port.ReadTimeout();
}

void CSerialLink::NoteUnanswered(int unanswered, int silent, int attempts) {
    NoteLateAnswers(unanswered);
    m_lateBy = {};
    m_wentSilent = attempts > 0 && silent == attempts;
}

int CSerialLink::SendFrame(int length, const std::uint8_t* message) {
    if (!m_port.IsOpen()) {
        Fail("serial port not open");
        return -1;
    }
    std::vector<std::uint8_t> frame = BuildCommandFrame(message, length);
    if (m_port.Write(frame.data(), frame.size()) != static_cast<long>(frame.size())) {
        Fail("write to the serial port failed");
        return -1;
    }
    return 0;
}

int CSerialLink::ReceiveFrame(std::uint8_t* buffer, std::size_t capacity) {
    std::uint8_t header[wire::kCommandHeaderSize];
    // Every answer has its check byte behind the header.
    long got = m_port.Read(header, sizeof header, wire::kCommandOverhead);
    m_nothingReceived = got <= 0;
    if (got != static_cast<long>(sizeof header)) {
        Fail(got <= 0 ? "no answer from the frame" : "answer header cut short");
        return -1;
    }
    // Only the length is taken from the header.
    const std::size_t length = static_cast<std::size_t>(header[3]) << 8 | header[4];
    if (length + 1 > capacity) {
        Fail("answer of " + std::to_string(length) + " bytes does not fit the receive buffer");
        return -1;
    }
    got = m_port.Read(buffer, length + 1);
    if (got != static_cast<long>(length + 1)) {
        Fail("answer cut short");
        return -1;
    }
    std::uint8_t check = XorChecksum(header + 1, 4, 0);
    check = XorChecksum(buffer, static_cast<int>(length), check);
    if (check != buffer[length]) {
        Fail("answer check byte wrong");
        return -1;
    }
    return static_cast<int>(length + wire::kCommandOverhead);
}

int CSerialLink::Transact(std::uint8_t* receive, const std::uint8_t* message, int length,
                          std::size_t capacity) {
    DiscardLateAnswers();
    int unanswered = 0, failedWrites = 0;
    std::chrono::steady_clock::time_point firstSend {};
    for (int attempt = 0; attempt < m_retries; ++attempt) {
        // A retry goes out again with no pause beyond the end of a broken answer.
        if (m_staleInput) DiscardStaleInput();
        if (SendFrame(length, message) != 0) {
            ++failedWrites;
            continue;
        }
        NoteSend();
        if (firstSend == std::chrono::steady_clock::time_point {}) firstSend = m_lastSend;
        int r = ReceiveFrame(receive, capacity);
        if (r >= 0) {
            // The answer taken may be the late one of an earlier attempt of
            // the same message; as many answers as attempts went unanswered
            // may still come.
            NoteUnanswered(unanswered, unanswered + failedWrites, m_retries);
            m_answerTakenAt = std::chrono::steady_clock::now();
            m_lateBy = unanswered > 0 ? m_answerTakenAt - firstSend : std::chrono::steady_clock::duration {};
            return r;
        }
        if (m_nothingReceived) ++unanswered;
        else m_staleInput = true;  // the rest of this answer must not pass for the next one
    }
    NoteUnanswered(unanswered, unanswered + failedWrites, m_retries);
    return -1;
}

int CSerialLink::SendControlPacket(std::uint8_t request) {
    BuildControlPacket(m_control, GetProgramVersionCode(), request);
    if (!m_port.IsOpen()) {
        Fail("serial port not open");
        return 0;
    }
    DiscardLateAnswers();
    m_wentSilent = false;
    if (m_port.Write(m_control.data(), m_control.size()) != static_cast<long>(m_control.size())) {
        Fail("write to the serial port failed");
        return 0;
    }
    NoteSend();
    return 1;
}

int CSerialLink::ReceiveControlPacket() {
    long got = m_port.Read(m_control.data(), m_control.size());
    bool ok = got == static_cast<long>(m_control.size()) && m_control[0] == wire::kControlPacketStart;
    if (ok) {
        std::uint16_t stated = static_cast<std::uint16_t>(m_control[1] << 8 | m_control[2]);
        m_control[1] = 0;
        m_control[2] = 0;
        ok = ByteSum16(m_control.data(), static_cast<int>(m_control.size()), 0) == stated;
        if (!ok) Fail("identify answer sum wrong");
    } else {
        Fail(got <= 0 ? "no identify answer from the frame" : "identify answer malformed");
    }
    m_control[1] = 0;
    m_control[2] = 0;
    if (!ok && got <= 0) NoteLateAnswers(1);
    else if (!ok) m_staleInput = true;
    return ok ? 1 : 0;
}

const std::uint8_t* CSerialLink::GetControlFields(int* status, int* info, int* version) const {
    if (status) *status = m_control[4];
    if (info) *info = m_control[5];
    if (version) *version = m_control[6] << 8 | m_control[7];
    return m_control.data() + 9;
}

int CSerialLink::SendBlock(std::uint8_t location, std::uint8_t type, std::uint8_t destination,
                           const std::uint8_t* data512, std::uint16_t block) {
    const FirmwareBlockPacket packet = BuildFirmwareBlock(location, type, destination, data512, block);
    DiscardLateAnswers();
    int unanswered = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_staleInput) DiscardStaleInput();
        if (m_port.Write(packet.data(), packet.size()) != static_cast<long>(packet.size())) {
            Fail("write to the serial port failed");
            NoteUnanswered(unanswered, unanswered + 1, attempt + 1);
            return 0;
        }
        NoteSend();
        BlockAck ack {};
        long got = m_port.Read(ack.data(), ack.size());
        if (got == static_cast<long>(ack.size())) {
            if ((ack[6] << 8 | ack[7]) == block) {
                NoteUnanswered(unanswered, unanswered, 3);
                return 1;
            }
            Fail("block " + std::to_string(block) + " acknowledged with another number");
            m_staleInput = true;
            continue;
        }
        if (got <= 0) ++unanswered;
        else m_staleInput = true;
        // The frame may restart before it acknowledges the closing block:
        // its answer may still come.
        if (block == wire::kClosingBlock) {
            NoteLateAnswers(unanswered);
            m_wentSilent = false;
            return 1;
        }
        Fail("block " + std::to_string(block) + " not acknowledged");
    }
    NoteUnanswered(unanswered, unanswered, 3);
    return 0;
}
