#pragma once
// Frame timing, set by the engine loop once per frame.
#include <cstdint>

class Time {
public:
    static float deltaTime;           // scaled seconds of the last frame
    static float unscaledDeltaTime;   // real seconds of the last frame
    static float time;                // scaled seconds since start
    static float unscaledTime;        // real seconds since start
    static double realtimeSinceStartup;
    static float timeScale;
    static int64_t frameCount;
    static float fixedDeltaTime;   // physics step

    static void Reset();
};
