#pragma once
// A sound in memory: interleaved 16-bit samples.
#include <cstdint>
#include <vector>

struct PcmClip {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;
    float LengthSeconds() const {
        return channels > 0 && sampleRate > 0 ? float(samples.size()) / float(channels * sampleRate) : 0.0f;
    }
};
