#pragma once
// "Unix seconds": whole seconds since 1970-01-01 UTC, the device clock's UTC milliseconds
// divided by 1000 and truncated, held in a 32-bit signed integer. Every timestamp of the player
// record uses it.
#include <cstdint>

#include "engine/platform/DeviceClock.h"

struct UnixTime {
    static int32_t Now() { return static_cast<int32_t>(DeviceClock::NowUtcMs() / 1000); }

    // A stored time more than this far ahead of now was written while the clock ran ahead, and
    // the clock has been set back since. A clock that runs forward never stores one that far
    // ahead (a balloon or an ad pause lies minutes away).
    static constexpr int32_t AHEAD_LIMIT = 86400;
    // A stored time read back for a wait. One past AHEAD_LIMIT becomes now, in the record too, so
    // the wait runs on from now instead of until the clock catches up; any other is left as it is.
    static int32_t ForWait(int32_t& stored) {
        const int32_t now = Now();
        if (int64_t(stored) - now > AHEAD_LIMIT) stored = now;
        return stored;
    }

    // The latest time a saved record may hold: a day short of the end of 32 bits, so that a
    // wait, a stay or a fever added to any stored time still fits.
    static constexpr int32_t LATEST = INT32_MAX - 86'400;
};
