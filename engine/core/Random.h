#pragma once
// The one random generator of the game. Seed it and a scenario replays exactly; the ranges
// are computed by our own code, so results do not depend on the standard library. The program
// seeds it once at start, from the system's entropy unless a seed is given.
#include <cstdint>

class Random {
public:
    static void Seed(uint64_t seed);
    // A seed drawn from the system's entropy (each call a new one).
    static uint64_t EntropySeed();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static uint64_t NextBits();
};
