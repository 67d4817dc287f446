#pragma once
// Deterministic white noise: the same seed gives the same sound on every run.
#include <cstdint>

class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : _state(seed ? seed : 1u) {}
    uint32_t NextBits() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    float Next() { return float(int32_t(NextBits())) * (1.0f / 2147483648.0f); }   // −1..1
    float Uniform() { return float(NextBits() >> 8) * (1.0f / 16777216.0f); }      // 0..1
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint32_t _state;
};
