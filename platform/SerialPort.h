#pragma once
// A serial port as the frame link needs it: a device opened exclusively, raw
// 8N1 at one baud rate, DTR off and RTS on, no flow control, and reads that
// wait for a whole count of bytes up to one total deadline.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LinePace.h"

namespace platform {

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // "COMn" (any case, n >= 1) names /dev/ttyS(n-1); anything else is taken
    // as a device path as it stands.
    static std::string DevicePath(std::string_view portName);
    // Baud rates the terminal interface can set.
    static bool IsSupportedBaud(int baud);

    // Opens the device for reading and writing, not shared with any other
    // process, without making it the controlling terminal. Only character
    // devices are accepted. False (and the port closed) with a reason.
    bool Open(const std::string& portName, std::string* reason = nullptr);
    // Raw 8N1 at the baud rate, parity checking and XON/XOFF off, DTR off and
    // RTS on where the device has modem lines. Returns 1 on success, 0 when
    // the device's current settings could not be read, -1 when the new ones
    // could not be applied (an unsupported baud rate among them).
    int Configure(int baud, std::string* reason = nullptr);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Total time one Read may wait, in milliseconds (0: only what has already
    // arrived). Never negative.
    void SetReadTimeout(int ms) { m_readTimeoutMs = ms < 0 ? 0 : ms; }
    int ReadTimeout() const { return m_readTimeoutMs; }

    // Waits until count bytes arrived or the read time-out ran out. Returns
    // the bytes read (fewer than count on a time-out), -1 when the port is
    // closed or failed before anything arrived. coming: the bytes the caller
    // knows will arrive in one go, when more than count; once they began to
    // come the wait for all of them is one sleep at the line's learnt pace,
    // so the next read finds them there.
    long Read(std::uint8_t* buffer, std::size_t count, std::size_t coming = 0);
    // Writes every byte; -1 when the port is closed, the write failed or the
    // device would not take the bytes in a generous time for the baud rate.
    long Write(const std::uint8_t* data, std::size_t count);
    // Throws away input until none has arrived for quietMs, but waits no
    // longer than limitMs in all. Until the first byte comes the wait may
    // last firstMs instead of quietMs. Returns the bytes discarded.
    std::size_t Discard(int quietMs, int limitMs, int firstMs = 0);

private:
    int m_fd = -1;
    int m_baud = 0;
    int m_readTimeoutMs = 0;
    // Bytes read since the last write: of the answer to it.
    std::size_t m_answerBytes = 0;
    LinePace m_pace;
};

}  // namespace platform
