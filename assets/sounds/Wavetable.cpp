/*
 * Builds one cycle by summing sines, scales it to a peak of 1 and keeps an extra sample at the end
 * for interpolation. The named waveforms are each built on first use and then shared.
 */
#include "assets/sounds/Wavetable.h"

#include <algorithm>
#include <cmath>

Wavetable::Wavetable(const std::vector<float>& harmonics) : _table(SIZE + 1, 0.0f) {
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < SIZE; ++i) {
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(twoPi * double(h + 1) * i / SIZE);
        _table[size_t(i)] = float(v);
    }
    float peak = 0;
    for (float v : _table) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (float& v : _table) v /= peak;
    // At reads entry i + 1, which for the last step is SIZE, so the first sample is repeated
    // there.
    _table[SIZE] = _table[0];
}

namespace {
// Harmonics with a Lanczos taper so the band-limited edges do not ring.
std::vector<float> Series(int count, bool oddOnly, float power) {
    std::vector<float> h(size_t(count), 0.0f);
    for (int n = 1; n <= count; ++n) {
        if (oddOnly && n % 2 == 0) continue;
        // Dividing by count + 1 keeps the top harmonic above zero: for n = 15 of 15, sigma is
        // about 0.066.
        const double x = 3.141592653589793 * n / (count + 1);
        const double sigma = std::sin(x) / x;
        h[size_t(n - 1)] = float(sigma / std::pow(double(n), double(power)));
    }
    return h;
}
}   // namespace

const Wavetable& Wavetable::Sine() {
    static const Wavetable t({1.0f});
    return t;
}
const Wavetable& Wavetable::Soft() {
    static const Wavetable t({1.0f, 0.18f, 0.07f, 0.025f});
    return t;
}
const Wavetable& Wavetable::Warm() {
    static const Wavetable t(Series(10, false, 1.6f));
    return t;
}
const Wavetable& Wavetable::Square() {
    static const Wavetable t(Series(15, true, 1.0f));
    return t;
}
const Wavetable& Wavetable::Saw() {
    static const Wavetable t(Series(16, false, 1.0f));
    return t;
}
