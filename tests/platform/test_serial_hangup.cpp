// A serial port whose line was hung up (a USB adapter pulled out, a modem
// that dropped the call) reports input for ever and reads nothing: a read or
// a discard must end there, not spin through its whole wait.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/SerialPort.h"

namespace {

double CpuSeconds() {
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class HungUpPort : public ::testing::Test {
protected:
    void SetUp() override {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(grantpt(m_master), 0);
        ASSERT_EQ(unlockpt(m_master), 0);
        const std::string path = ptsname(m_master);
        std::string reason;
        ASSERT_TRUE(port.Open(path, &reason)) << reason;
        ASSERT_EQ(port.Configure(115200, &reason), 1) << reason;
        // Hanging up takes a descriptor of the line's own.
        const int other = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(other, 0);
        const int hung = ::ioctl(other, TIOCVHANGUP);
        const int why = errno;
        ::close(other);
        if (hung != 0) GTEST_SKIP() << "this user may not hang up a terminal (errno " << why << ")";
    }
    void TearDown() override {
        port.Close();
        if (m_master >= 0) ::close(m_master);
    }

    platform::SerialPort port;

private:
    int m_master = -1;
};

// A wait of 20 s that spins costs seconds of CPU even on a loaded machine;
// one that ends at the hang-up costs next to nothing. One that sleeps through
// its whole wait costs nothing either, so the call must also come back well
// inside the wait: half of it tells "ended at the hang-up" from "waited it
// out" on any machine, without timing how fast it was.
constexpr int kLongWaitMs = 20000;
constexpr double kSpinCpu = 1.0;
constexpr auto kWellInsideTheWait = std::chrono::milliseconds(kLongWaitMs / 2);

using Clock = std::chrono::steady_clock;

TEST_F(HungUpPort, AReadEndsWithWhatCameInsteadOfSpinningThroughItsWait) {
    port.SetReadTimeout(kLongWaitMs);
    std::uint8_t buffer[16];
    const double before = CpuSeconds();
    const Clock::time_point start = Clock::now();
    EXPECT_LE(port.Read(buffer, sizeof buffer), 0);
    EXPECT_LT(Clock::now() - start, kWellInsideTheWait);
    EXPECT_LT(CpuSeconds() - before, kSpinCpu);
}

TEST_F(HungUpPort, ADiscardEndsAtTheHangUp) {
    const double before = CpuSeconds();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(port.Discard(kLongWaitMs, kLongWaitMs, kLongWaitMs), 0u);
    EXPECT_LT(Clock::now() - start, kWellInsideTheWait);
    EXPECT_LT(CpuSeconds() - before, kSpinCpu);
}

}  // namespace
