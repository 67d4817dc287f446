/*
 * Draws pseudo-random numbers from one shared 256-bit state. Random::Seed overwrites that state
 * and each draw advances it, so the same seed followed by the same order of calls gives the same
 * results, and one extra draw shifts what comes after it.
 */
#include "engine/core/Random.h"

#include <random>

namespace {
// xoshiro256** seeded through splitmix64.
struct Generator {
    uint64_t s[4];
    void Seed(uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        uint64_t result = Rotl(s[1] * 5, 7) * 9;
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};
Generator& Gen() {
    static Generator g = [] {
        Generator gen{};
        // A fixed seed makes draws repeatable even before Random::Seed is called.
        gen.Seed(0x5EED);
        return gen;
    }();
    return g;
}
}   // namespace

void Random::Seed(uint64_t seed) { Gen().Seed(seed); }

uint64_t Random::EntropySeed() {
    std::random_device entropy;
    return (uint64_t(entropy()) << 32) ^ uint64_t(entropy());
}

uint64_t Random::NextBits() { return Gen().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening before subtracting avoids int overflow: -2000000000 to 2000000000 gives a span of
    // 4000000000.
    uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // With a span of 10 the limit is a multiple of 10 ending in 610, and draws from there up are
    // redone.
    uint64_t r;
    do r = Gen().Next();
    while (r >= limit);
    return static_cast<int>(minInclusive + int64_t(r % span));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
float Random::Value() { return float(Gen().Next() >> 40) / float((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}
