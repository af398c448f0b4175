#pragma once
// How long a test waits at most for the event it checks. A wait ends as soon
// as the event is there, so the bound costs nothing on a quiet machine; it
// only has to outlast a busy one.
namespace testsupport {
inline constexpr int kEventWaitMs = 30000;
}  // namespace testsupport
