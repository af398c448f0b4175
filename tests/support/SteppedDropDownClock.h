#pragma once
// The time of the drop-down lists' reopen guard, standing still until the
// test steps it: "at once" and "later" then mean the same on a busy machine
// as on a quiet one, and no test waits out the guard.
#include <chrono>
#include <utility>

#include "controls/DropDownPlacement.h"

namespace testsupport {

class SteppedDropDownClock {
public:
    SteppedDropDownClock() : m_previous(SetDropDownClock([this] { return m_now; })) {}
    ~SteppedDropDownClock() { SetDropDownClock(std::move(m_previous)); }
    SteppedDropDownClock(const SteppedDropDownClock&) = delete;
    SteppedDropDownClock& operator=(const SteppedDropDownClock&) = delete;

    void Step(std::chrono::milliseconds by) { m_now += by; }
    // A user's next click on a list: past the guard.
    void Later() { Step(kDropDownReopenGuard + std::chrono::milliseconds(50)); }

private:
    DropDownGuard::Clock::time_point m_now = DropDownGuard::Clock::now();
    DropDownClock m_previous;
};

}  // namespace testsupport
