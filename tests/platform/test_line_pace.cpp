// The pace a read sleeps at follows the bytes as they arrive, whatever rate
// the port was set to. Time here is a clock of the test's own, so the
// decisions are exact and no test waits for anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/LinePace.h"

namespace {

using platform::LinePace;
using namespace std::chrono_literals;
using Ns = std::chrono::nanoseconds;

const LinePace::TimePoint kStart {};

Ns CharTime(int baud) { return Ns(10'000'000'000LL / baud); }

TEST(LinePace, StartsFromTheTimeACharacterTakesAtTheRateSet) {
    LinePace pace;
    pace.Restart(57600);
    EXPECT_EQ(pace.PerByte(), CharTime(57600));
    EXPECT_EQ(pace.SleepFor(100), CharTime(57600) * 100);
    pace.Restart(9600);
    EXPECT_EQ(pace.PerByte(), CharTime(9600)) << "a new rate starts the learning again";
}

// One step of what a read finds, on an answer begun with Seen(kStart, 1).
struct Step {
    bool afterSleep;
    Ns at;
    std::size_t arrived, target;
};

struct DecisionCase {
    const char* name;
    std::vector<Step> steps;
    Ns perByte;  // the pace afterwards, starting from 9,600 baud
};

void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

class LinePaceDecisions : public testing::TestWithParam<DecisionCase> {};

TEST_P(LinePaceDecisions, ThePaceFollowsWhatTheReadsFound) {
    const DecisionCase& c = GetParam();
    LinePace pace;
    pace.Restart(9600);
    pace.NewAnswer();
    pace.Seen(kStart, 1);
    for (const Step& s : c.steps) {
        if (s.afterSleep) pace.AfterSleep(kStart + s.at, s.arrived, s.target);
        else pace.Seen(kStart + s.at, s.arrived);
    }
    EXPECT_EQ(pace.PerByte(), c.perByte);
}

std::vector<Step> AllThereEveryTime(int sleeps) {
    std::vector<Step> steps;
    for (int i = 0; i < sleeps; ++i) steps.push_back({true, 10s, 6u + i, 6u + i});
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LinePaceDecisions,
    testing::Values(
        DecisionCase {"the first bytes alone measure nothing", {}, CharTime(9600)},
        DecisionCase {"a sleep that found the rest there halves the pace",
                      {{true, 50ms, 6, 6}}, CharTime(9600) / 2},
        DecisionCase {"the next such sleep quarters it",
                      {{true, 50ms, 6, 6}, {true, 100ms, 30, 30}}, CharTime(9600) / 2 / 4},
        DecisionCase {"bytes still missing after a sleep measure the pace from the first bytes",
                      {{true, 4ms, 41, 100}}, 100us},
        DecisionCase {"the pace is measured over everything since the first bytes",
                      {{true, 4ms, 41, 100}, {true, 9ms, 61, 100}}, 150us},
        DecisionCase {"a span too short to tell the line from hold-ups measures nothing",
                      {{true, 3ms, 41, 100}}, CharTime(9600)},
        DecisionCase {"bytes held up never make the pace slower than the rate set",
                      {{true, 8ms, 3, 100}}, CharTime(9600)},
        DecisionCase {"a sleep that found the rest there after a measure only bears it out",
                      {{true, 4ms, 41, 100}, {true, 10ms, 100, 100}}, 100us},
        DecisionCase {"all there sooner than the measure says: the pace is no slower than that",
                      {{true, 4ms, 41, 100}, {true, 6ms, 100, 100}}, Ns(6'000'000 / 99)},
        DecisionCase {"a sleep that found nothing new measures nothing",
                      {{true, 5ms, 1, 6}}, CharTime(9600)},
        DecisionCase {"bytes seen after a pause are measured from the first bytes",
                      {{true, 5ms, 1, 60}, {false, 6ms, 31, 0}}, 200us},
        DecisionCase {"the pace never drops to nothing", AllThereEveryTime(6), LinePace::kFastest}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return "Case" + std::to_string(info.index); });

TEST(LinePace, AfterAMeasureTheNextHalvingIsByTwoAgain) {
    LinePace pace;
    pace.Restart(9600);
    pace.NewAnswer();
    pace.Seen(kStart, 1);
    pace.AfterSleep(kStart + 50ms, 6, 6);
    pace.NewAnswer();
    pace.Seen(kStart + 1s, 1);
    pace.AfterSleep(kStart + 1s + 4ms, 41, 100);
    ASSERT_EQ(pace.PerByte(), 100us);
    pace.NewAnswer();
    pace.Seen(kStart + 2s, 1);
    pace.AfterSleep(kStart + 2s + 50ms, 100, 100);
    EXPECT_EQ(pace.PerByte(), 50us);
}

TEST(LinePace, TheTurnaroundBeforeTheFirstBytesIsNotLineTime) {
    // The request went out at kStart; the frame took 10 ms to turn round and
    // then keeps to 115,200 baud, though the port was set to 9,600.
    LinePace pace;
    pace.Restart(9600);
    pace.NewAnswer();
    EXPECT_FALSE(pace.Begun());
    pace.Seen(kStart + 10ms, 1);
    EXPECT_TRUE(pace.Begun());
    pace.AfterSleep(kStart + 10ms + 60 * CharTime(115200), 61, 100);
    EXPECT_EQ(pace.PerByte(), CharTime(115200));
}

TEST(LinePace, AfterAMeasureASleepLooksNoFurtherAheadThanTheBytesMeasuredOn) {
    LinePace pace;
    pace.Restart(9600);
    pace.NewAnswer();
    pace.Seen(kStart, 8);
    EXPECT_EQ(pace.SleepFor(500), CharTime(9600) * 500) << "nothing measured yet: the whole rest";
    pace.AfterSleep(kStart + 4800us, 56, 508);
    ASSERT_EQ(pace.PerByte(), 100us);
    EXPECT_EQ(pace.SleepFor(452), 4800us);
    EXPECT_EQ(pace.SleepFor(10), 1000us);
    pace.NewAnswer();
    EXPECT_EQ(pace.SleepFor(452), 45200us) << "on the next answer the measure is trusted";
}

TEST(LinePace, WaitsTooShortForASleepAreLeftToPoll) {
    LinePace pace;
    pace.Restart(115200);
    // 11 characters at 115,200 baud take 955 us, 12 take 1,042 us.
    EXPECT_EQ(pace.SleepFor(11), Ns(0));
    EXPECT_EQ(pace.SleepFor(12), CharTime(115200) * 12);
    LinePace unknown;
    unknown.Restart(0);
    EXPECT_EQ(unknown.SleepFor(500), Ns(0)) << "no rate set: nothing to sleep by";
}

TEST(LinePace, ANewAnswerIsTimedFromItsOwnFirstBytes) {
    LinePace pace;
    pace.Restart(9600);
    pace.NewAnswer();
    pace.Seen(kStart, 1);
    pace.AfterSleep(kStart + 4ms, 41, 100);
    ASSERT_EQ(pace.PerByte(), 100us);
    // The next answer begins 50 ms later: that gap is no line time, and a
    // sleep that then finds it all there may halve the pace again.
    pace.NewAnswer();
    pace.Seen(kStart + 50ms, 2);
    pace.AfterSleep(kStart + 50ms + 20ms, 100, 100);
    EXPECT_EQ(pace.PerByte(), 50us);
}

// A line that hands each group of `handOver` bytes over when the line time of
// its last byte has passed, the first byte's after a turnaround.
struct Line {
    Ns perByte;
    Ns turnaround;
    std::size_t handOver;

    // Bytes of an answer of `size` in by `t` after its request.
    std::size_t ArrivedBy(Ns t, std::size_t size) const {
        if (t < turnaround + perByte) return 0;
        const auto bytes = static_cast<std::size_t>((t - turnaround) / perByte);
        if (bytes >= size) return size;
        return handOver == 0 ? 0 : bytes / handOver * handOver;
    }
    // When byte n (1-based) of an answer of `size` is in.
    Ns In(std::size_t n, std::size_t size) const {
        if (handOver == 0) return turnaround + perByte * static_cast<Ns::rep>(size);
        const std::size_t group = std::min(size, (n + handOver - 1) / handOver * handOver);
        return turnaround + perByte * static_cast<Ns::rep>(group);
    }
};

struct AnswerRead {
    Ns done;       // after the request, when the read had the whole answer
    int wakeUps;   // returns from poll() and from sleeps
};

// What a read does with an answer: waits in poll() for the first bytes,
// sleeps for the rest at the pace where that is worth a sleep, and after a
// sleep that fell short (or in place of one too short) waits in poll() for
// the next bytes.
AnswerRead ReadAnswer(LinePace& pace, const Line& line, std::size_t size) {
    pace.NewAnswer();
    AnswerRead read {line.In(1, size), 1};
    std::size_t arrived = line.ArrivedBy(read.done, size);
    pace.Seen(kStart + read.done, arrived);
    while (arrived < size && read.wakeUps < 1000) {
        const Ns nap = pace.SleepFor(size - arrived);
        if (nap > Ns(0)) {
            read.done += nap;
            ++read.wakeUps;
            arrived = line.ArrivedBy(read.done, size);
            pace.AfterSleep(kStart + read.done, arrived, size);
            if (arrived == size) break;
        }
        read.done = line.In(arrived + 1, size);
        ++read.wakeUps;
        arrived = line.ArrivedBy(read.done, size);
        pace.Seen(kStart + read.done, arrived);
    }
    return read;
}

struct LineCase {
    const char* name;
    int portBaud;
    Line line;
    std::size_t answerSize;
    int settledFrom;  // the first answer read within 5 % of its line time
    int wakeUps;      // at most, on any answer
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LinePaceOnALine : public testing::TestWithParam<LineCase> {};

TEST_P(LinePaceOnALine, WithinAFewAnswersEachIsReadAsItsLastBytesArriveWithFewWakeUps) {
    const LineCase& c = GetParam();
    LinePace pace;
    pace.Restart(c.portBaud);
    const Ns lineTime = c.line.perByte * static_cast<Ns::rep>(c.answerSize);
    for (int answer = 1; answer <= 12; ++answer) {
        SCOPED_TRACE(testing::Message() << "answer " << answer);
        const AnswerRead read = ReadAnswer(pace, c.line, c.answerSize);
        const Ns complete = c.line.In(c.answerSize, c.answerSize);
        ASSERT_GE(read.done, complete);
        // Never a wake-up at every byte, learning or not.
        EXPECT_LE(read.wakeUps, c.wakeUps);
        if (answer >= c.settledFrom) {
            EXPECT_LE(read.done - complete, lineTime / 20) << "pace " << pace.PerByte().count() << " ns";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LinePaceOnALine,
    testing::Values(
        LineCase {"port at 57,600, line at 115,200, short answers byte by byte", 57600,
                  {CharTime(115200), 0ms, 1}, 6, 1, 6},
        LineCase {"port at 57,600, line at 115,200, 8 at a time, 2 ms turnaround", 57600,
                  {CharTime(115200), 2ms, 8}, 508, 2, 6},
        LineCase {"port at 9,600, line at 115,200, 10 ms turnaround", 9600, {CharTime(115200), 10ms, 1}, 508, 4, 8},
        LineCase {"port at 9,600, line a thousand times faster, 64 at a time", 9600, {1us, 0ms, 64}, 508, 5, 8},
        LineCase {"port at the line's rate", 115200, {CharTime(115200), 2ms, 8}, 508, 1, 6},
        LineCase {"port at 115,200, line at 38,400 byte by byte", 115200, {CharTime(38400), 0ms, 1}, 508, 1, 40},
        LineCase {"port at 115,200, line at 9,600, 16 at a time", 115200, {CharTime(9600), 10ms, 16}, 60, 1, 8},
        LineCase {"whole answers at once", 9600, {CharTime(115200), 0ms, 0}, 508, 1, 1}),
    [](const testing::TestParamInfo<LineCase>& info) { return "Line" + std::to_string(info.index); });

TEST(LinePace, AnswersThatComeWholeAreNeverSleptFor) {
    LinePace pace;
    pace.Restart(9600);
    const Line whole {CharTime(115200), 0ms, 0};
    for (int answer = 0; answer < 3; ++answer) {
        const AnswerRead read = ReadAnswer(pace, whole, 508);
        EXPECT_EQ(read.wakeUps, 1);
        EXPECT_EQ(read.done, whole.In(508, 508));
    }
}

}  // namespace
