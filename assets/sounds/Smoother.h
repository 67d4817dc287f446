#pragma once
// A one-pole filter: y follows x with a time constant set by the cut-off frequency.
#include <cmath>

class Smoother {
public:
    explicit Smoother(float frequency, float rate = 44100.0f) : _a(1.0f - std::exp(-6.2831853f * frequency / rate)) {}
    float LowPass(float x) { return _y += _a * (x - _y); }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float _a;
    float _y = 0.0f;
};
