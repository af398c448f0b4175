#pragma once
// The time an answer's bytes take to come in, learnt from their arrivals.
//
// The rate a port is set to says little about how fast its bytes come: a
// pseudo-terminal ignores it, and USB or network adapters deliver faster than
// the rate set. Once an answer began to come, a read sleeps through the time
// the bytes still expected need at this pace, so that it wakes once where
// poll() would wake at every byte; where that time is too short to be worth a
// sleep it waits in poll() for the bytes themselves.
//
// The pace starts from the time one character of 10 bits takes at the rate
// set, and is never slower: bytes that come later than that were held up on
// the way (the other end paused, the system passed them on late), and a pause
// is waited out in poll() rather than slept through on every later answer.
// The time from an answer's first bytes to later ones measures the pace, once
// that span is long enough not to be swayed by such hold-ups; a sleep on such
// a measure looks no further ahead than the bytes it was measured on. A sleep
// that found every byte it waited for shows the line may be faster: the pace
// is halved, quartered on the next such sleep and so on until a measure, but
// left as it is when it was measured on this very answer (the sleep then only
// bore it out). The wait for an answer's first bytes (the other end's
// turnaround) is never line time.
#include <chrono>
#include <cstddef>

namespace platform {

class LinePace {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Nanoseconds = std::chrono::nanoseconds;

    // Starts again from the time a character takes at the baud rate (0: none).
    void Restart(int baud);
    // A request went out: the bytes seen next begin its answer.
    void NewAnswer() {
        m_begun = false;
        m_measuredOn = 0;
    }

    // At `at`, `arrived` bytes of the answer had come in. The first call of an
    // answer marks where its timing starts; later ones measure the pace from
    // there.
    void Seen(TimePoint at, std::size_t arrived);
    // A sleep that was to last until `target` bytes of the answer were in
    // found `arrived`: all of them shows a line that may be faster; fewer
    // measure the pace (as Seen).
    void AfterSleep(TimePoint at, std::size_t arrived, std::size_t target);

    // The time to sleep for `bytes` still to come; zero when that is not
    // worth a sleep.
    Nanoseconds SleepFor(std::size_t bytes) const;
    Nanoseconds PerByte() const { return m_perByte; }
    bool Begun() const { return m_begun; }

    // Shorter waits are left to poll(): a wake-up per byte costs little there.
    static constexpr Nanoseconds kWorthASleep {1'000'000};
    // Spans shorter than this measure the system's hand-over more than the line.
    static constexpr Nanoseconds kMeasureOver {4'000'000};
    // Never shorter: a sleep must end after the bytes it waits for.
    static constexpr Nanoseconds kFastest {1000};

private:
    Nanoseconds m_perByte {0};
    Nanoseconds m_slowest {0};  // a character's time at the rate set
    // What the next sleep that finds everything there divides the pace by.
    Nanoseconds::rep m_shrink = 2;
    bool m_begun = false;
    TimePoint m_since {};
    std::size_t m_sinceBytes = 0;
    // The bytes the pace was measured on, on the answer now coming in.
    std::size_t m_measuredOn = 0;
};

}  // namespace platform
