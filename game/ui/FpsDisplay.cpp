/*
 * Averages the frame rate over consecutive windows of real time and writes each result to a label,
 * if one is set.
 */
#include "game/ui/FpsDisplay.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void FpsDisplay::Start() {
    frameCount = 0;
    prevTime = Time::realtimeSinceStartup;
    fps = 0;
}

void FpsDisplay::Update() {
    const double now = Time::realtimeSinceStartup;
    const double elapsed = now - prevTime;
    if (elapsed <= 0) return;   // the frame the count started in
    ++frameCount;
    if (elapsed < INTERVAL) return;
    // Divides by the time really passed, not by INTERVAL: 20 frames in 0.52 s show 38.5.
    fps = float(double(frameCount) / elapsed);
    frameCount = 0;
    prevTime = now;
    if (_fpsText) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", double(fps));
        _fpsText->text = text;
    }
}
