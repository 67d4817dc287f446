/*
 * Answers the time from one shared state in three modes: the system clock, a frozen value, or the
 * system clock plus an offset. The setters store the value and switch the mode, and Advance moves
 * whichever value the mode reads. The zone is separate: an offset set by hand wins, else the
 * system's zone is asked.
 */
#include "engine/platform/DeviceClock.h"

#include "engine/core/Engine.h"
#include "engine/platform/CivilTime.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>

namespace {
enum class Mode { System, Frozen, Running };
// Set on the main thread; the time itself may be read from any (a test's or the soak's own time
// service answers with it), hence the atomics.
struct ClockState {
    std::atomic<Mode> mode = Mode::System;
    std::atomic<int64_t> frozenMs = 0;
    std::atomic<int64_t> runningOffsetMs = 0;   // added to the system clock in Running mode
    // Empty means the system's zone. It is not atomic, so unlike the time it belongs to the main
    // thread.
    std::optional<int> utcOffset;
};
ClockState& State() {
    static ClockState state;
    return state;
}
int64_t SystemUtcMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
// The offset is the one in force at utcMs, not today's: a clock frozen in July gets July's offset,
// summer time included.
int SystemUtcOffsetSeconds(int64_t utcMs) {
    std::time_t t = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}
}   // namespace

int64_t DeviceClock::NowUtcMs() {
    const ClockState& s = State();
    switch (s.mode) {
        case Mode::Frozen: return s.frozenMs;
        case Mode::Running: return SystemUtcMs() + s.runningOffsetMs;
        case Mode::System: break;
    }
    return SystemUtcMs();
}

int DeviceClock::UtcOffsetSeconds() {
    const ClockState& s = State();
    return s.utcOffset ? *s.utcOffset : SystemUtcOffsetSeconds(NowUtcMs());
}

void DeviceClock::SetNow(int64_t utcMs) {
    State().frozenMs = utcMs;   // the time before the mode, for a reader on another thread
    State().mode = Mode::Frozen;
}

void DeviceClock::SetNowRunning(int64_t utcMs) {
    // With the system at 1000 and utcMs 5000 the offset is 4000, so 10 ms later the clock reads
    // 5010.
    State().runningOffsetMs = utcMs - SystemUtcMs();
    State().mode = Mode::Running;
}

void DeviceClock::Advance(int64_t ms) {
    ClockState& s = State();
    if (s.mode == Mode::Frozen) s.frozenMs += ms;
    else {
        // The first Advance on the system clock makes it a running one: Advance(60000) then reads
        // one minute ahead of the system.
        if (s.mode == Mode::System) s.mode = Mode::Running, s.runningOffsetMs = 0;
        s.runningOffsetMs += ms;
    }
}

bool DeviceClock::IsFrozen() { return State().mode == Mode::Frozen; }

void DeviceClock::SetUtcOffsetSeconds(int seconds) { State().utcOffset = seconds; }

bool DeviceClock::SetFromIso8601(const std::string& text, bool frozen) {
    int64_t utcMs = 0;
    int offset = 0;
    bool hasOffset = false;
    // Both checks come before any setter, so a refused text leaves the clock and zone as they
    // were.
    if (!CivilTime::ParseIso8601(text, utcMs, offset, hasOffset) || !FitsUnixSeconds(utcMs)) return false;
    // A text without an offset keeps the zone already in use.
    if (hasOffset) SetUtcOffsetSeconds(offset);
    if (frozen) SetNow(utcMs);
    else SetNowRunning(utcMs);
    return true;
}

bool DeviceClock::FitsUnixSeconds(int64_t utcMs) {
    // Division drops the milliseconds: 2147483647999 still fits, 2147483648000 does not.
    const int64_t seconds = utcMs / 1000;
    return seconds >= std::numeric_limits<int32_t>::min() && seconds <= std::numeric_limits<int32_t>::max();
}

void DeviceClock::Reset() {
    ClockState& s = State();
    s.mode = Mode::System;
    s.frozenMs = 0;
    s.runningOffsetMs = 0;
    s.utcOffset.reset();
}
const Engine::GlobalReset CLOCK_RESET{&DeviceClock::Reset};
