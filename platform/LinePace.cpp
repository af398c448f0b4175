/*
 * Keeps an estimate of the nanoseconds a byte takes and turns it into sleep times. Restart sets
 * its ceiling, Seen replaces it with a measured average, and AfterSleep lowers it. The estimate
 * outlives an answer; the starting point and measured byte count do not.
 */
#include "platform/LinePace.h"

#include <algorithm>

namespace platform {

void LinePace::Restart(int baud) {
    m_perByte = m_slowest = baud > 0 ? Nanoseconds(10'000'000'000LL / baud) : Nanoseconds(0);
    m_shrink = 2;
    NewAnswer();
}

void LinePace::Seen(TimePoint at, std::size_t arrived) {
    if (!m_begun) {
        m_begun = true;
        m_since = at;
        m_sinceBytes = arrived;
        return;
    }
    const auto span = std::chrono::duration_cast<Nanoseconds>(at - m_since);
    // Too short a span changes nothing and keeps the starting point, so a later call measures over
    // the longer span.
    if (arrived <= m_sinceBytes || span < kMeasureOver) return;
    m_measuredOn = arrived - m_sinceBytes;
    const Nanoseconds measured(span.count() / static_cast<Nanoseconds::rep>(m_measuredOn));
    // At baud 0 both bounds are 0, as clamp needs its lower bound no higher than its upper.
    m_perByte = std::clamp(measured, std::min(kFastest, m_slowest), m_slowest);
    m_shrink = 2;
}

void LinePace::AfterSleep(TimePoint at, std::size_t arrived, std::size_t target) {
    if (arrived < target) {
        Seen(at, arrived);
        return;
    }
    // Every byte since the first ones came within the time since: the pace
    // is no slower than that.
    if (m_begun && arrived > m_sinceBytes && at > m_since) {
        const auto span = std::chrono::duration_cast<Nanoseconds>(at - m_since);
        m_perByte = std::min(m_perByte, Nanoseconds(span.count() / static_cast<Nanoseconds::rep>(arrived - m_sinceBytes)));
    }
    if (m_measuredOn == 0) {
        m_perByte /= m_shrink;
        m_shrink = std::min<Nanoseconds::rep>(m_shrink * 2, 1 << 20);
    }
    m_perByte = std::max(m_perByte, std::min(kFastest, m_slowest));
}

LinePace::Nanoseconds LinePace::SleepFor(std::size_t bytes) const {
    if (m_measuredOn > 0) bytes = std::min(bytes, m_measuredOn);
    // At 115200 baud 11 bytes take 954,855 ns, giving 0; 12 bytes pass the threshold.
    const Nanoseconds time = m_perByte * static_cast<Nanoseconds::rep>(bytes);
    return time < kWorthASleep ? Nanoseconds(0) : time;
}

}  // namespace platform
