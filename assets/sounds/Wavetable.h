#pragma once
// One cycle of a waveform built from harmonics, read with a 32-bit phase that wraps by itself.
#include <cstdint>
#include <vector>

class Wavetable {
public:
    static constexpr int BITS = 12;
    static constexpr int SIZE = 1 << BITS;

    // Amplitude of harmonic 1, 2, 3, ...; the cycle is scaled to a peak of 1.
    explicit Wavetable(const std::vector<float>& harmonics);

    static const Wavetable& Sine();
    static const Wavetable& Soft();     // a mellow tone: few, quickly falling harmonics
    static const Wavetable& Warm();     // a rounded saw for pads
    static const Wavetable& Square();   // odd harmonics, band-limited
    static const Wavetable& Saw();      // all harmonics, band-limited

    float At(uint32_t phase) const {
        const uint32_t i = phase >> (32 - BITS);
        const float frac = float(phase & ((1u << (32 - BITS)) - 1)) * (1.0f / float(1u << (32 - BITS)));
        return _table[i] + (_table[i + 1] - _table[i]) * frac;
    }
    static uint32_t Step(double frequency, double rate = 44100.0) {
        double f = frequency / rate;
        f -= double(long(f));
        if (f < 0) f += 1.0;
        return uint32_t(f * 4294967296.0);
    }
    static uint32_t PhaseOf(double cycles) {
        cycles -= double(long(cycles));
        if (cycles < 0) cycles += 1.0;
        return uint32_t(cycles * 4294967296.0);
    }

private:
    std::vector<float> _table;
};
