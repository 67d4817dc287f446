/*
 * Defines the shared frame clock values; Reset repeats their starting values, so a changed default
 * must be changed in both places.
 */
#include "engine/core/Time.h"

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::time = 0;
float Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
float Time::timeScale = 1;
int64_t Time::frameCount = 0;
float Time::fixedDeltaTime = 0.02f;

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0;
    realtimeSinceStartup = 0;
    timeScale = 1;
    frameCount = 0;
    fixedDeltaTime = 0.02f;
}
