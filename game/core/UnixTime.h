#pragma once
// "Unix seconds": whole seconds since 1970-01-01 UTC, the device clock's UTC milliseconds
// divided by 1000 and truncated, held in a 32-bit signed integer. Every timestamp of the player
// record uses it.
#include <cstdint>

#include "engine/platform/DeviceClock.h"

struct UnixTime {
    static int32_t Now() { return static_cast<int32_t>(DeviceClock::NowUtcMs() / 1000); }
    // The latest time a saved record may hold: a day short of the end of 32 bits, so that a
    // wait, a stay or a fever added to any stored time still fits.
    static constexpr int32_t LATEST = INT32_MAX - 86'400;
};
