/*
 * Sums runs of float samples into one interleaved buffer and turns the result into 16-bit PCM. Mix
 * and MixStereo pass their range to Segments, which cuts it into pieces lying wholly inside the
 * buffer, so their inner loops need no bounds checks. Sums are not limited while mixing; ToPcm
 * picks one gain from the whole buffer, so it belongs after the last write or fade.
 */
#include "assets/sounds/SoundBuffer.h"

#include <algorithm>
#include <cmath>

SoundBuffer::SoundBuffer(int channels, double seconds, bool looping)
    : SoundBuffer(channels, size_t(std::max(0.0, seconds) * RATE + 0.5), looping) {}

// Every channel count but 2 becomes mono. _data is sized from the corrected _channels, which
// relies on the class declaring _channels first.
SoundBuffer::SoundBuffer(int channels, size_t frames, bool looping)
    : _channels(channels == 2 ? 2 : 1), _frames(frames), _looping(looping), _data(frames * size_t(_channels), 0.0f) {}

// A quarter circle keeps the summed squares of the gains at 2: pan 0 gives 1 and 1, pan -1 gives
// about 1.414 and 0.
void SoundBuffer::PanGains(float pan, float& left, float& right) {
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    left = std::cos(a) * 1.41421356f;
    right = std::sin(a) * 1.41421356f;
}

namespace {
// Calls run(bufferFrame, sourceOffset, count) for the parts of [frame, frame + count) that land in
// a buffer of n frames: clipped at the ends, or wrapped round for a loop.
template <class Run>
void Segments(long frame, size_t count, long n, bool looping, Run run) {
    if (n == 0) return;
    long pos = frame;
    size_t done = 0;
    if (!looping) {
        if (pos < 0) {
            if (size_t(-pos) >= count) return;
            done = size_t(-pos);
            pos = 0;
        }
    } else {
        // The remainder keeps the sign of pos: with n = 100, a start of -10 stays -10 and then
        // becomes 90.
        pos %= n;
        if (pos < 0) pos += n;
    }
    // With n = 100, a looping run of 30 from 90 gives run(90, 0, 10), then run(0, 10, 20). A run
    // longer than the loop goes round again.
    while (done < count && pos < n) {
        const size_t len = std::min(count - done, size_t(n - pos));
        run(size_t(pos), done, len);
        done += len;
        pos = looping ? 0 : n;   // a loop carries on at its start
    }
}
}   // namespace

void SoundBuffer::Mix(long frame, const float* samples, size_t count, float left, float right) {
    Segments(frame, count, long(_frames), _looping, [&](size_t at, size_t from, size_t len) {
        // The note's samples never overlap the buffer, which lets the loops run wide.
        float* __restrict d = &_data[at * size_t(_channels)];
        const float* __restrict s = samples + from;
        if (_channels == 2) {
            for (size_t i = 0; i < len; ++i) {
                d[2 * i] += s[i] * left;
                d[2 * i + 1] += s[i] * right;
            }
        } else {
            const float g = 0.5f * (left + right);
            for (size_t i = 0; i < len; ++i) d[i] += s[i] * g;
        }
    });
}

void SoundBuffer::MixStereo(long frame, const float* left, const float* right, size_t count) {
    Segments(frame, count, long(_frames), _looping, [&](size_t at, size_t from, size_t len) {
        float* __restrict d = &_data[at * size_t(_channels)];
        const float* __restrict l = left + from;
        const float* __restrict r = right + from;
        if (_channels == 2) {
            for (size_t i = 0; i < len; ++i) {
                d[2 * i] += l[i];
                d[2 * i + 1] += r[i];
            }
        } else {
            for (size_t i = 0; i < len; ++i) d[i] += 0.5f * (l[i] + r[i]);
        }
    });
}

float SoundBuffer::Peak() const {
    float p = 0.0f;
    for (float v : _data) p = std::max(p, std::fabs(v));
    return p;
}

float SoundBuffer::Rms() const {
    if (_data.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : _data) sum += double(v) * v;
    return float(std::sqrt(sum / double(_data.size())));
}

void SoundBuffer::Scale(float gain) {
    for (float& v : _data) v *= gain;
}

void SoundBuffer::FadeOut(double seconds) {
    const size_t n = std::min(_frames, size_t(std::max(0.0, seconds) * RATE));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);   // 0 at the very end
        const size_t frame = _frames - 1 - i;
        for (int c = 0; c < _channels; ++c) _data[frame * size_t(_channels) + size_t(c)] *= g * g;
    }
}

PcmClip SoundBuffer::ToPcm(float targetRms, float peakCap) const {
    const float peak = Peak();
    const float rms = Rms();
    float gain = 1.0f;
    if (rms > 0.0f) gain = targetRms / rms;
    // The cap wins over the RMS target: RMS 0.1, target 0.2 and peak 0.8 give gain 2, but a cap of
    // 0.9 lowers it to 1.125. Silence keeps gain 1.
    if (peak * gain > peakCap && peak > 0.0f) gain = peakCap / peak;
    PcmClip clip;
    clip.sampleRate = RATE;
    clip.channels = _channels;
    clip.samples.resize(_data.size());
    for (size_t i = 0; i < _data.size(); ++i) {
        const float v = std::clamp(_data[i] * gain, -1.0f, 1.0f);
        // The cast cuts towards zero, so half a step is added away from zero to round to nearest;
        // -1 becomes -32767.
        clip.samples[i] = int16_t(v * 32767.0f + (v >= 0.0f ? 0.5f : -0.5f));
    }
    return clip;
}
