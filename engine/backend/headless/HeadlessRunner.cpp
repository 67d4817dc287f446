/*
 * Drives Engine::Tick at a fixed step, moving a frozen device clock just before each tick so the
 * tick sees the new time.
 */
#include "engine/backend/headless/HeadlessRunner.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"

HeadlessRunner::HeadlessRunner(float stepSeconds, bool advanceClock)
    : _step(stepSeconds), _advanceClock(advanceClock) {}

void HeadlessRunner::Frame() {
    if (_advanceClock && DeviceClock::IsFrozen()) {
        _clockRemainderMs += double(_step) * 1000.0;
        // The clock takes whole milliseconds, so the fraction is carried over: steps of 1/60 s
        // advance it by 16, 17 and 17, 50 in three frames.
        double whole = std::floor(_clockRemainderMs + 1e-3);  // float steps are a hair short
        _clockRemainderMs -= whole;
        DeviceClock::Advance(static_cast<int64_t>(whole));
    }
    Engine::Tick(_step);
}

void HeadlessRunner::RunFrames(int frames) {
    for (int i = 0; i < frames && !Engine::QuitRequested(); ++i) Frame();
}

void HeadlessRunner::RunSeconds(float seconds) {
    RunFrames(static_cast<int>(std::lround(seconds / _step)));
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    int frames = static_cast<int>(std::lround(maxSeconds / _step));
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        if (Engine::QuitRequested()) return false;
        Frame();
    }
    // Looks once more, since the last frame may have made it true.
    return condition();
}
