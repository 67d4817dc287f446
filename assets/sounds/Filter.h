/*
 * Second-order recursive filter that runs one sample at a time: Set turns a shape, cutoff and
 * sharpness into five coefficients, and Process applies them to the last two inputs and outputs.
 */
#pragma once
// A biquad filter for shaping synthesised sound.
#include <cmath>

class Filter {
public:
    enum class Type { LowPass, HighPass, BandPass };

    // A biquad of the given type; `q` around 0.7 is gentle, higher is sharper.
    Filter(Type type, float frequency, float q = 0.707f, float rate = 44100.0f) { Set(type, frequency, q, rate); }

    // Leaves the history samples alone, so the cutoff can be moved between two samples of a
    // running sound without restarting the filter.
    void Set(Type type, float frequency, float q = 0.707f, float rate = 44100.0f) {
        // The cutoff is held to 45% of the rate, below the Nyquist limit: 30000 Hz asked for at
        // 44100 becomes 19845 Hz.
        const float w = 6.2831853f * std::fmin(frequency, rate * 0.45f) / rate;
        const float c = std::cos(w), s = std::sin(w);
        const float alpha = s / (2.0f * q);
        float b0, b1, b2;
        switch (type) {
            case Type::LowPass:
                b0 = (1 - c) / 2;
                b1 = 1 - c;
                b2 = (1 - c) / 2;
                break;
            case Type::HighPass:
                b0 = (1 + c) / 2;
                b1 = -(1 + c);
                b2 = (1 + c) / 2;
                break;
            default:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        const float a0 = 1 + alpha;
        _b0 = b0 / a0;
        _b1 = b1 / a0;
        _b2 = b2 / a0;
        _a1 = -2 * c / a0;
        _a2 = (1 - alpha) / a0;
    }
    float Process(float x) {
        const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};
