#pragma once
// The game's music, played by our instruments.
#include "engine/audio/PcmClip.h"

class MusicSynth {
public:
    // The island theme: a warm marimba and ocarina tune over pads, bass and a light shaker in
    // F major, 32 bars at 108 beats a minute (71 s), seamless when looped.
    static PcmClip MainTheme();
    // Fever time: an upbeat 150-beat chip tune that ends on a chord (about 11 s, played once).
    static PcmClip FeverTheme();
    // The fever result: a short brass fanfare.
    static PcmClip FeverResult();
};
