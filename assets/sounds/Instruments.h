#pragma once
// The instruments the game's music and jingles are played on. Each call adds one note to a
// buffer (and, when given, to an effect send) at a time in seconds.
#include <cstdint>
#include <vector>

#include "assets/sounds/SoundBuffer.h"
#include "assets/sounds/Wavetable.h"

class Instruments {
public:
    struct Out {
        SoundBuffer* dry = nullptr;
        SoundBuffer* send = nullptr;   // mono echo/reverb send
        float sendLevel = 0.0f;
        float pan = 0.0f;   // −1 left .. 1 right
    };
    // A decaying sine component of a struck sound.
    struct Partial {
        float ratio;   // of the note's frequency
        float amp;
        float tau;   // seconds to fall to 1/e
    };
    struct Envelope {
        float attack = 0.01f;   // seconds to full level
        float decay = 0.3f;     // seconds (1/e) from full level towards the sustain level
        float sustain = 0.7f;
        float release = 0.1f;   // seconds (1/e) after the note's end
    };

    static double Midi(double note);   // 69 → 440 Hz

    // Struck sounds: decaying partials after a short attack.
    static void Struck(const Out& out, double time, double frequency, float velocity, const Partial* partials, int count,
                       float attack = 0.002f);
    // Held sounds: a wavetable under an envelope, with optional vibrato and a pitch glide from
    // `glideFrom` times the frequency.
    static void Held(const Out& out, double time, double duration, double frequency, float velocity, const Wavetable& wave,
                     const Envelope& env, float vibratoDepth = 0.0f, float vibratoRate = 5.0f, float glideFrom = 1.0f,
                     float glideTime = 0.0f);

    static void Marimba(const Out& out, double time, double frequency, float velocity);
    static void Celesta(const Out& out, double time, double frequency, float velocity);
    static void Bell(const Out& out, double time, double frequency, float velocity, float length = 1.0f);
    static void Pluck(const Out& out, double time, double frequency, float velocity);
    static void Ocarina(const Out& out, double time, double duration, double frequency, float velocity);
    // A held chord: each note a pair of slightly detuned warm tones, one to each side.
    static void Pad(const Out& out, double time, double duration, const double* frequencies, int count, float velocity);
    static void Bass(const Out& out, double time, double duration, double frequency, float velocity);
    static void Chip(const Out& out, double time, double duration, double frequency, float velocity);
    static void Brass(const Out& out, double time, double duration, double frequency, float velocity);

    static void Kick(const Out& out, double time, float velocity);
    static void Snare(const Out& out, double time, float velocity, uint32_t seed);
    static void HiHat(const Out& out, double time, float velocity, uint32_t seed, bool open = false);
    static void Shaker(const Out& out, double time, float velocity, uint32_t seed);
    static void WoodBlock(const Out& out, double time, float velocity, double frequency = 900.0);
    static void Cymbal(const Out& out, double time, float velocity, uint32_t seed, float length = 1.5f);
    // Tiny high bell twinkles scattered over `duration`.
    static void Sparkle(const Out& out, double time, double duration, int count, float velocity, uint32_t seed);
    // Filtered noise: a band around `frequency` (q wide), falling off with `tau`.
    static void NoiseHit(const Out& out, double time, double length, float velocity, float frequency, float q, float attack,
                         float tau, uint32_t seed);
    // A sine whose pitch sweeps exponentially from f0 to f1 over its length, falling off with `tau`.
    static void Sweep(const Out& out, double time, double length, double f0, double f1, float velocity, float attack,
                      float tau, const Wavetable& wave);
};
