#include "platform/SerialPort.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

struct BaudEntry {
    int baud;
    speed_t speed;
};

constexpr BaudEntry kBauds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
};

bool SpeedFor(int baud, speed_t* speed) {
    for (const auto& e : kBauds) {
        if (e.baud == baud) {
            *speed = e.speed;
            return true;
        }
    }
    return false;
}

void SetReason(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
}

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Rounds up so a wait never ends a hair before the deadline.
int PollWait(Clock::time_point deadline) {
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(ms);
}

void SleepUntil(Clock::time_point until, Clock::time_point deadline) {
    std::this_thread::sleep_until(std::min(until, deadline));
}

}  // namespace

SerialPort::SerialPort() = default;
SerialPort::~SerialPort() { Close(); }

std::string SerialPort::DevicePath(std::string_view portName) {
    if (portName.size() > 3 &&
        std::toupper(static_cast<unsigned char>(portName[0])) == 'C' &&
        std::toupper(static_cast<unsigned char>(portName[1])) == 'O' &&
        std::toupper(static_cast<unsigned char>(portName[2])) == 'M') {
        std::string_view digits = portName.substr(3);
        bool allDigits = digits.size() <= 4;
        long n = 0;
        for (char c : digits) {
            if (!std::isdigit(static_cast<unsigned char>(c))) allDigits = false;
            else n = n * 10 + (c - '0');
        }
        if (allDigits && n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
    }
    return std::string(portName);
}

bool SerialPort::IsSupportedBaud(int baud) {
    speed_t s;
    return SpeedFor(baud, &s);
}

bool SerialPort::Open(const std::string& portName, std::string* reason) {
    Close();
    const std::string path = DevicePath(portName);
    if (path.empty()) {
        SetReason(reason, "no serial port named");
        return false;
    }
    // Non-blocking, so a modem-control device does not hold the open waiting
    // for carrier; reads and writes wait through poll() instead.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, ErrnoText(("cannot open " + path).c_str()));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        SetReason(reason, path + " is not a serial device");
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SetReason(reason, path + " is in use by another program");
        return false;
    }
    if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
        ::close(fd);
        SetReason(reason, ErrnoText(("cannot lock " + path).c_str()));
        return false;
    }
    m_fd = fd;
    return true;
}

int SerialPort::Configure(int baud, std::string* reason) {
    if (m_fd < 0) {
        SetReason(reason, "port not open");
        return -1;
    }
    termios tio {};
    if (::tcgetattr(m_fd, &tio) != 0) {
        SetReason(reason, ErrnoText("cannot read the port's settings"));
        return 0;
    }
    speed_t speed;
    if (!SpeedFor(baud, &speed)) {
        SetReason(reason, "baud rate " + std::to_string(baud) + " is not supported");
        return -1;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
        ::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        SetReason(reason, ErrnoText("cannot apply the port's settings"));
        return -1;
    }
    // A pseudo-terminal has no modem lines; that is not an error.
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    (void)::ioctl(m_fd, TIOCMBIC, &dtr);
    (void)::ioctl(m_fd, TIOCMBIS, &rts);
    m_baud = baud;
    m_pace.Restart(baud);
    return 1;
}

void SerialPort::Close() {
    if (m_fd >= 0) {
        (void)::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
}

long SerialPort::Read(std::uint8_t* buffer, std::size_t count, std::size_t coming) {
    if (m_fd < 0) return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_readTimeoutMs);
    // The bytes of the answer this read waits for, counted from its start.
    const std::size_t target = m_answerBytes + std::max(count, coming);
    std::size_t got = 0;
    bool slept = false;  // the last wait was a sleep through the line time
    for (;;) {
        ssize_t r = ::read(m_fd, buffer + got, count - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return got > 0 ? static_cast<long>(got) : -1;
        }
        const std::size_t fresh = r > 0 ? static_cast<std::size_t>(r) : 0;
        got += fresh;
        m_answerBytes += fresh;
        if (fresh > 0 || slept) {
            // What has come in so far tells the line's pace. A read that
            // filled the buffer may have left more of the answer behind.
            int unread = 0;
            const bool known = got < count || (::ioctl(m_fd, FIONREAD, &unread) == 0 && unread >= 0);
            const std::size_t arrived = m_answerBytes + static_cast<std::size_t>(got < count ? 0 : unread);
            if (known && slept) m_pace.AfterSleep(Clock::now(), arrived, target);
            else if (known) m_pace.Seen(Clock::now(), arrived);
        }
        if (got == count) break;
        if (!slept && (fresh > 0 || m_pace.Begun())) {
            // The answer is coming in: sleeping through the time the rest
            // needs wakes the program once, where poll() would wake it at
            // every byte.
            const auto nap = m_pace.SleepFor(target - m_answerBytes);
            if (nap > nap.zero()) {
                SleepUntil(Clock::now() + nap, deadline);
                slept = true;
                continue;
            }
        }
        // Nothing yet, or a sleep that fell short: wait for the next bytes,
        // however long the other end takes to send them. Their coming times
        // the line's pace exactly.
        slept = false;
        int wait = PollWait(deadline);
        if (wait <= 0) break;
        pollfd p {m_fd, POLLIN, 0};
        int n = ::poll(&p, 1, wait);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        // Out of time, or a hung-up line, which reports input for ever and
        // reads nothing: what is waiting is all there will be.
        if (n == 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            r = ::read(m_fd, buffer + got, count - got);
            if (r > 0) {
                got += static_cast<std::size_t>(r);
                m_answerBytes += static_cast<std::size_t>(r);
            }
            break;
        }
        if (!(p.revents & POLLIN)) break;
    }
    return static_cast<long>(got);
}

long SerialPort::Write(const std::uint8_t* data, std::size_t count) {
    if (m_fd < 0) return -1;
    // The bytes' own time on the line plus room for a slow driver.
    long lineMs = m_baud > 0 ? static_cast<long>(count) * 10 * 1000 / m_baud : 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(2000 + lineMs);
    m_answerBytes = 0;
    m_pace.NewAnswer();
    std::size_t sent = 0;
    while (sent < count) {
        ssize_t w = ::write(m_fd, data + sent, count - sent);
        if (w > 0) {
            sent += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        int wait = PollWait(deadline);
        if (wait <= 0) return -1;
        pollfd p {m_fd, POLLOUT, 0};
        int n = ::poll(&p, 1, wait);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !(p.revents & POLLOUT)) return -1;
    }
    return static_cast<long>(sent);
}

std::size_t SerialPort::Discard(int quietMs, int limitMs, int firstMs) {
    if (m_fd < 0) return 0;
    const auto limit = Clock::now() + std::chrono::milliseconds(limitMs < 0 ? 0 : limitMs);
    std::size_t dropped = 0;
    std::uint8_t scratch[256];
    for (;;) {
        ssize_t r = ::read(m_fd, scratch, sizeof scratch);
        if (r > 0) {
            dropped += static_cast<std::size_t>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        int wait = std::min(dropped == 0 ? std::max(quietMs, firstMs) : quietMs, MillisecondsLeft(limit));
        if (wait <= 0) break;
        pollfd p {m_fd, POLLIN, 0};
        int n = ::poll(&p, 1, wait);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !(p.revents & POLLIN)) break;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // Hung up: nothing more will come, whatever poll() says of input.
            r = ::read(m_fd, scratch, sizeof scratch);
            if (r > 0) dropped += static_cast<std::size_t>(r);
            break;
        }
    }
    return dropped;
}

}  // namespace platform
