/*
 * Measures finished PCM clips: levels, clipping, sample-to-sample jumps and the main pitch.
 * Measure goes over the samples of all channels, while DominantPitch correlates the first channel
 * with delayed copies of itself, window by window, and takes the median of the results. Neither
 * changes the clip.
 */
#include "assets/sounds/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

SoundAnalysis::Levels SoundAnalysis::Measure(const PcmClip& c) {
    Levels l;
    const size_t ch = size_t(std::max(1, c.channels));
    const size_t frames = c.samples.size() / ch;
    double sum = 0, sq = 0;
    for (int16_t s : c.samples) {
        const double v = s / 32768.0;
        l.peak = std::max(l.peak, std::fabs(v));
        sum += v;
        sq += v * v;
        if (s >= 32767 || s <= -32767) ++l.clipped;
    }
    if (!c.samples.empty()) {
        l.dc = sum / double(c.samples.size());
        l.rms = std::sqrt(sq / double(c.samples.size()));
    }
    if (frames > 2) {
        std::vector<float> jumps;
        jumps.reserve(c.samples.size());
        for (size_t i = 1; i < frames; ++i)
            for (size_t k = 0; k < ch; ++k)
                jumps.push_back(float(std::abs(c.samples[i * ch + k] - c.samples[(i - 1) * ch + k]) / 32768.0));
        // The 99.9th percentile, so a few stray clicks don't set the typical value: of 2000 jumps,
        // index 1998 leaves one above it. Comparing it with seamJump shows whether the step from
        // last frame to first stands out.
        const size_t at = jumps.size() * 999 / 1000;
        std::nth_element(jumps.begin(), jumps.begin() + long(at), jumps.end());
        l.typicalJump = jumps[at];
        for (size_t k = 0; k < ch; ++k)
            l.seamJump = std::max(l.seamJump, std::abs(c.samples[k] - c.samples[(frames - 1) * ch + k]) / 32768.0);
    }
    return l;
}

double SoundAnalysis::DominantPitch(const PcmClip& c, double lowest, double highest) {
    const size_t ch = size_t(std::max(1, c.channels));
    const size_t frames = c.samples.size() / ch;
    const double rate = c.sampleRate;
    constexpr size_t WINDOW = 1024, HOP = 256;
    const size_t minLag = size_t(rate / highest), maxLag = size_t(rate / lowest) + 1;
    // Guarantees at least one window, so max_element below has something to point at. A result of
    // 0 means too short or no clear tone.
    if (frames < WINDOW + maxLag) return 0.0;

    std::vector<float> x(frames);
    for (size_t i = 0; i < frames; ++i) x[i] = c.samples[i * ch] / 32768.0f;

    // Only the loud parts count as voiced.
    std::vector<double> energy;
    for (size_t s = 0; s + WINDOW + maxLag <= frames; s += HOP) {
        double e = 0;
        for (size_t i = 0; i < WINDOW; ++i) e += double(x[s + i]) * x[s + i];
        energy.push_back(e);
    }
    const double loudest = *std::max_element(energy.begin(), energy.end());
    std::vector<double> pitches;
    std::vector<double> r(maxLag + 1);
    for (size_t w = 0; w < energy.size(); ++w) {
        // Energy is squared amplitude, so 0.2 keeps windows down to about 45% of the loudest
        // level. Silence passes here but is dropped by the correlation test.
        if (energy[w] < 0.2 * loudest) continue;
        const size_t s = w * HOP;
        double best = 0;
        for (size_t lag = minLag; lag <= maxLag; ++lag) {
            double acc = 0, e2 = 0;
            for (size_t i = 0; i < WINDOW; ++i) {
                acc += double(x[s + i]) * x[s + i + lag];
                e2 += double(x[s + i + lag]) * x[s + i + lag];
            }
            r[lag] = acc / std::sqrt(energy[w] * e2 + 1e-12);
            best = std::max(best, r[lag]);
        }
        if (best < 0.5) continue;   // noise, not a tone
        // The shortest period that is nearly as good as the best: no octave slips downward.
        for (size_t lag = minLag + 1; lag < maxLag; ++lag) {
            // A tone also matches itself at two or three periods, hence the first good peak rather
            // than the highest.
            if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
                const double a = r[lag - 1], b = r[lag], cc = r[lag + 1];
                const double denom = a - 2 * b + cc;
                // A parabola through the three points places the peak between whole lags: 0.8,
                // 1.0, 0.9 gives a shift of +0.17.
                const double shift = denom != 0 ? 0.5 * (a - cc) / denom : 0.0;
                pitches.push_back(rate / (double(lag) + shift));
                break;
            }
        }
    }
    if (pitches.empty()) return 0.0;
    std::nth_element(pitches.begin(), pitches.begin() + long(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

// Half of full level gives about -6 dB; -120 stands for zero, where the logarithm has no finite
// value.
double SoundAnalysis::Decibels(double level) { return level > 0 ? 20.0 * std::log10(level) : -120.0; }
