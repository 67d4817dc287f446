#pragma once
// The bunnies' voices: twenty kinds, each with its own pitch, melody shape, vowel and timbre,
// so a kind is known by its voice. Variant 0 is the talking voice (two or three syllables),
// 1 a happy squeak, 2 a contented double chirp.
#include "engine/audio/PcmClip.h"

class VoiceSynth {
public:
    static constexpr int KINDS = 20;
    static constexpr int VARIANTS = 3;

    // The kind's typical pitch in Hz: the median pitch of its talking voice.
    static float KindPitch(int kind);
    // Mono, 44.1 kHz; an empty clip outside 0..19 / 0..2.
    static PcmClip Voice(int kind, int variant);
};
