#pragma once
// Runs the engine with no window at a fixed step. While the device clock is frozen (tests,
// scenarios) it moves with the simulated time, so timers in the game see that time pass.
#include <functional>

class HeadlessRunner {
public:
    explicit HeadlessRunner(float stepSeconds = 1.0f / 60.0f, bool advanceClock = true);

    void RunFrames(int frames);
    void RunSeconds(float seconds);
    // Runs until the condition holds or the time is up; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);
    float Step() const { return _step; }

private:
    void Frame();
    float _step;
    bool _advanceClock;
    double _clockRemainderMs = 0;
};
