#pragma once
// Numbers that tell whether a synthesised sound is sound: its levels, whether it clips, whether
// a loop's seam jumps, and the pitch a listener would hum back. Used by the sound tools and
// tests, since nobody listens to every build.
#include <cstddef>

#include "engine/audio/PcmClip.h"

class SoundAnalysis {
public:
    struct Levels {
        double peak = 0;   // 0..1
        double rms = 0;
        double dc = 0;        // mean sample
        size_t clipped = 0;   // samples at full scale
        // The loop seam: the step from the last frame to the first, and the 99.9th percentile
        // of the steps between neighbouring frames inside the clip.
        double seamJump = 0;
        double typicalJump = 0;
    };
    static Levels Measure(const PcmClip& clip);

    // The median pitch (Hz) of the voiced parts of channel 0, found by autocorrelation between
    // `lowest` and `highest`; 0 when nothing is voiced.
    static double DominantPitch(const PcmClip& clip, double lowest = 150.0, double highest = 2000.0);

    static double Decibels(double level);
};
