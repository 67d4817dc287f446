#pragma once
// A float sound being built, mono or stereo. A looping buffer wraps what is written past its end
// round to its start, so notes that ring over the end of a loop sound again at its beginning and
// the seam is continuous.
#include <cstddef>
#include <vector>

#include "engine/audio/PcmClip.h"

class SoundBuffer {
public:
    static constexpr int RATE = 44100;

    SoundBuffer(int channels, double seconds, bool looping = false);
    SoundBuffer(int channels, size_t frames, bool looping);

    int Channels() const { return _channels; }
    size_t Frames() const { return _frames; }
    bool Looping() const { return _looping; }
    double Seconds() const { return double(_frames) / RATE; }
    static long FrameAt(double seconds) { return long(seconds * RATE + 0.5); }

    // Adds to a frame; outside the buffer nothing happens unless it loops.
    void Add(long frame, float left, float right) {
        if (!Place(frame)) return;
        float* f = &_data[size_t(frame) * size_t(_channels)];
        if (_channels == 2) {
            f[0] += left;
            f[1] += right;
        } else {
            f[0] += 0.5f * (left + right);
        }
    }
    // A mono sample at a place in the stereo field (−1 left .. 1 right), equal power.
    void AddPanned(long frame, float value, float pan) {
        float l, r;
        PanGains(pan, l, r);
        Add(frame, value * l, value * r);
    }
    void AddMono(long frame, float value) { Add(frame, value, value); }
    static void PanGains(float pan, float& left, float& right);
    // Adds a run of mono samples from `frame` on, at `left`/`right` gains (wrapping or clipped
    // at the ends like Add).
    void Mix(long frame, const float* samples, size_t count, float left, float right);
    // Adds a run of stereo samples (separate left and right runs).
    void MixStereo(long frame, const float* left, const float* right, size_t count);

    float Sample(size_t frame, int channel) const { return _data[frame * size_t(_channels) + size_t(channel)]; }
    float* Data() { return _data.data(); }
    const float* Data() const { return _data.data(); }

    float Peak() const;
    float Rms() const;
    void Scale(float gain);
    // Fades the last `seconds` out to silence, so nothing is cut off mid-sound.
    void FadeOut(double seconds);
    // 16-bit samples scaled so the RMS meets `targetRms` unless the peak would pass `peakCap`.
    PcmClip ToPcm(float targetRms, float peakCap) const;

private:
    bool Place(long& frame) const {
        const long n = long(_frames);
        if (frame >= 0 && frame < n) return true;
        if (!_looping || n == 0) return false;
        frame %= n;
        if (frame < 0) frame += n;
        return true;
    }
    int _channels;
    size_t _frames;
    bool _looping;
    std::vector<float> _data;
};
