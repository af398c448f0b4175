#pragma once
// The one serial link to the frame's system configuration card, and the three
// packet kinds it frames: command frames (0xFE), 14-byte control packets
// (0xFC, the identify exchange) and 520-byte firmware blocks (0xFD) with their
// 8-byte acknowledgements. The link shows no messages: failures are returned,
// with a reason in LastError().
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SerialPort.h"

// Wire constants.
namespace wire {
inline constexpr std::uint8_t kCommandFrameStart = 0xFE;
inline constexpr std::size_t kCommandHeaderSize = 5;
inline constexpr std::size_t kCommandOverhead = 6;  // header and check byte
inline constexpr std::uint8_t kControlPacketStart = 0xFC;
inline constexpr std::size_t kControlPacketSize = 14;
inline constexpr std::uint8_t kFirmwareBlockStart = 0xFD;
inline constexpr std::size_t kFirmwareBlockSize = 520;
inline constexpr std::size_t kFirmwareDataSize = 512;
inline constexpr std::size_t kBlockAckSize = 8;
inline constexpr std::uint16_t kClosingBlock = 0xFFFF;
// Every caller's receive buffer: a message of at most 549 bytes and its check.
inline constexpr std::size_t kReceiveBufferSize = 550;
}  // namespace wire

using ControlPacket = std::array<std::uint8_t, wire::kControlPacketSize>;
using FirmwareBlockPacket = std::array<std::uint8_t, wire::kFirmwareBlockSize>;
using BlockAck = std::array<std::uint8_t, wire::kBlockAckSize>;

// The largest network delay PC Setup takes, in milliseconds.
inline constexpr int kMaxNetworkDelayMs = 1000000;

class CSerialLink {
public:
    static constexpr int kDefaultRetries = 3;
    static constexpr int kDefaultExtraMs = 400;
    static constexpr int kDrainChunk = 100;
    // Before a retry the line must have been quiet this many character times
    // (and at least kMinQuietMs).
    static constexpr int kQuietChars = 4;
    static constexpr int kMinQuietMs = 2;

    CSerialLink();
    ~CSerialLink();
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    // Stores the three values, opens and configures the port when it is not
    // open, then (flush-on-open) drains pending input keeping the read
    // time-out that was in force. 1 when the port is open, 0 when it could
    // not be opened or configured. A baud rate the port cannot take is
    // refused here and nothing is stored.
    int OpenPort(const std::string& portName, int baud, int extraReadTimeout);
    void ClosePort();
    bool IsOpen() const { return m_port.IsOpen(); }

    void EnableFlushOnOpen() { m_flushOnOpen = true; }
    void DisableFlushOnOpen() { m_flushOnOpen = false; }
    bool FlushOnOpen() const { return m_flushOnOpen; }

    // Read time-out = ms + trunc(5,000,000 / baud). Default: network delay +
    // 400; long: network delay + ms. 0 while the port is closed, else 1.
    int SetDefaultReadTimeout();
    int SetLongReadTimeout(int ms);
    int SetReadTimeout(int ms);
    // The total time-out in force, in milliseconds.
    int ReadTimeout() const { return m_port.ReadTimeout(); }

    // One command frame in one write: -1 when the port is closed or the write
    // failed, else 0.
    int SendFrame(int length, const std::uint8_t* message);
    // Reads one command frame's header and body; the message lands at the
    // buffer's start. Total length (message + 6), or -1 on a short read, a
    // bad check or a message that would not fit the buffer.
    int ReceiveFrame(std::uint8_t* buffer, std::size_t capacity = wire::kReceiveBufferSize);
    // Up to retry-count attempts of send and receive; input left over from a
    // failed attempt is discarded before the next send.
    int Transact(std::uint8_t* receive, const std::uint8_t* message, int length,
                 std::size_t capacity = wire::kReceiveBufferSize);
    // No attempt of the last message (command frame or firmware block)
    // brought back a single byte: the frame is taken as gone, and the next
    // message does not wait for answers of these attempts.
    bool WentSilent() const { return m_wentSilent; }

    // Identify exchange.
    int SendControlPacket(std::uint8_t request);
    int ReceiveControlPacket();
    // status = byte 4, info = byte 5, version = bytes 6-7; returns the address
    // of byte 9 (the number of configurations the frame offers).
    const std::uint8_t* GetControlFields(int* status, int* info, int* version) const;
    const ControlPacket& ControlBuffer() const { return m_control; }

    // One firmware block: 1 acknowledged, 0 failed.
    int SendBlock(std::uint8_t location, std::uint8_t type, std::uint8_t destination,
                  const std::uint8_t* data512, std::uint16_t block);

    // The three checks; a count of 0 or less returns the seed.
    static std::uint8_t XorChecksum(const std::uint8_t* bytes, int count, std::uint8_t seed);
    static std::uint8_t AddRotateChecksum(const std::uint8_t* bytes, int count, std::uint8_t seed);
    static std::uint16_t ByteSum16(const std::uint8_t* bytes, int count, std::uint16_t seed);

    // The packets as they go on the wire.
    static std::vector<std::uint8_t> BuildCommandFrame(const std::uint8_t* message, int length);
    // Fills bytes 0-8 and the sum of a control packet whose bytes 9-13 the
    // caller has already placed.
    static void BuildControlPacket(ControlPacket& packet, std::uint16_t version, std::uint8_t request);
    static FirmwareBlockPacket BuildFirmwareBlock(std::uint8_t location, std::uint8_t type,
                                                  std::uint8_t destination,
                                                  const std::uint8_t* data512, std::uint16_t block);

    const std::string& LastError() const { return m_lastError; }
    int RetryCount() const { return m_retries; }
    // Attempts of the last failed Transact that brought back no byte at all.
    int UnansweredAttempts() const { return m_lateAnswers; }
    // The last wait for answers owed to earlier attempts: how many were owed,
    // the time-out of the message they belong to, and how many never came
    // before the wait gave up on them.
    struct LateAnswerWait {
        int owed = 0;
        int timeoutMs = 0;
        int unreceived = 0;
    };
    const LateAnswerWait& LastLateAnswerWait() const { return m_lastLateWait; }
    // Waits for owed answers so far (those skipped for a gone frame not counted).
    int LateAnswerWaits() const { return m_lateWaits; }
    int Baud() const { return m_baud; }
    int ExtraReadTimeout() const { return m_extraMs; }
    const std::string& PortName() const { return m_portName; }

private:
    bool Fail(const std::string& reason);
    // Before a retry: the rest of a broken answer is thrown away.
    void DiscardStaleInput();
    // Before a new message: answers of earlier attempts that never came may
    // still be on their way and must not pass for this message's answer.
    void DiscardLateAnswers();
    void NoteSend();
    // `count` attempts of the message just sent went unanswered; their
    // answers may still come as late as the time-out they were waited for.
    void NoteLateAnswers(int count);
    // After the last attempt of a message: `unanswered` attempts went out
    // and saw no byte at all, `silent` of `attempts` brought nothing back
    // (those whose write failed included).
    void NoteUnanswered(int unanswered, int silent, int attempts);
    // A few character times of quiet end a broken answer.
    int QuietMs() const;

    ControlPacket m_control {};
    platform::SerialPort m_port;
    int m_retries = kDefaultRetries;
    std::string m_portName;
    int m_baud = 0;
    int m_extraMs = 0;
    bool m_flushOnOpen = true;
    // An attempt failed: bytes of its answer may still come in.
    bool m_staleInput = false;
    // Attempts whose answer never arrived, and when the last one was sent.
    int m_lateAnswers = 0;
    // The read time-out those attempts were waited for: the next message may
    // have a time-out of its own (a long command's), which says nothing of
    // how late these answers can come.
    int m_lateTimeoutMs = 0;
    LateAnswerWait m_lastLateWait {};
    int m_lateWaits = 0;
    bool m_nothingReceived = false;  // the last ReceiveFrame saw no byte at all
    bool m_wentSilent = false;
    std::chrono::steady_clock::time_point m_lastSend {};
    // How long after the first attempt of the last message the answer taken
    // for it came, when an earlier attempt went unanswered: the answers of
    // the others may come as late after their own sends.
    std::chrono::steady_clock::duration m_lateBy {};
    std::chrono::steady_clock::time_point m_answerTakenAt {};
    std::string m_lastError;
};

// The application's link, made by its constructor.
extern CSerialLink* g_pSerialLink;
