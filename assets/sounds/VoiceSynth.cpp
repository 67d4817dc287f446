#include "assets/sounds/VoiceSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/sounds/Filter.h"
#include "assets/sounds/Instruments.h"
#include "assets/sounds/Noise.h"
#include "assets/sounds/SoundBuffer.h"
#include "assets/sounds/Wavetable.h"

namespace {
constexpr float RATE = float(SoundBuffer::RATE);
constexpr float PI = 3.14159265f;

enum class Shape { Rise, Fall, RiseFall, FallRise, Trill, Squeak, Hop, Wobble };

// Vowels, with formants raised for a small creature.
struct Vowel {
    float f1, f2;
};
constexpr Vowel I_{480, 3300}, U_{470, 1350}, A_{1050, 1900}, E_{760, 2700}, O_{720, 1250};

struct Kind {
    float pitchRank;   // 0 the lowest voice .. 19 the highest
    Shape shape;
    Vowel vowel;
    float bright;      // how fast the harmonics fall off (0.3 dull .. 0.8 bright)
    float breath;      // noise in the voice
    float vibDepth;    // relative
    float vibRate;     // Hz
    int syllables;     // in the talking voice
    float syllable;    // seconds
    float consonant;   // the "k"/"p" at each syllable's start
};

// One line per bunny kind.
const std::array<Kind, VoiceSynth::KINDS> KIND_TABLE = {{
    {9, Shape::RiseFall, U_, 0.55f, 0.04f, 0.015f, 6.0f, 2, 0.16f, 0.5f},
    {14, Shape::Rise, I_, 0.65f, 0.03f, 0.01f, 7.0f, 3, 0.12f, 0.7f},
    {4, Shape::Fall, O_, 0.45f, 0.06f, 0.02f, 5.0f, 2, 0.2f, 0.3f},
    {17, Shape::Squeak, I_, 0.7f, 0.02f, 0.0f, 6.0f, 2, 0.11f, 0.8f},
    {1, Shape::Wobble, O_, 0.4f, 0.08f, 0.0f, 5.0f, 2, 0.22f, 0.2f},
    {11, Shape::Trill, E_, 0.6f, 0.03f, 0.0f, 6.0f, 3, 0.14f, 0.5f},
    {5.1f, Shape::Hop, A_, 0.55f, 0.05f, 0.01f, 5.5f, 2, 0.17f, 0.6f},
    {19, Shape::RiseFall, I_, 0.75f, 0.02f, 0.01f, 8.0f, 3, 0.1f, 0.9f},
    {2, Shape::FallRise, U_, 0.4f, 0.07f, 0.02f, 4.5f, 2, 0.21f, 0.3f},
    {13, Shape::Fall, A_, 0.6f, 0.04f, 0.012f, 6.5f, 2, 0.14f, 0.6f},
    {7, Shape::Squeak, U_, 0.5f, 0.03f, 0.0f, 6.0f, 3, 0.13f, 0.7f},
    {16, Shape::Wobble, E_, 0.65f, 0.03f, 0.0f, 6.0f, 2, 0.15f, 0.4f},
    {0, Shape::Rise, O_, 0.35f, 0.1f, 0.02f, 4.0f, 2, 0.24f, 0.2f},
    {11.1f, Shape::Hop, I_, 0.6f, 0.03f, 0.01f, 7.0f, 2, 0.13f, 0.8f},
    {5, Shape::Trill, U_, 0.45f, 0.05f, 0.0f, 6.0f, 2, 0.18f, 0.4f},
    {18, Shape::FallRise, E_, 0.7f, 0.02f, 0.015f, 7.5f, 3, 0.11f, 0.7f},
    {3, Shape::RiseFall, A_, 0.45f, 0.06f, 0.02f, 5.0f, 2, 0.2f, 0.5f},
    {10, Shape::Squeak, E_, 0.6f, 0.03f, 0.0f, 6.0f, 2, 0.12f, 0.9f},
    {15, Shape::Rise, A_, 0.65f, 0.03f, 0.012f, 6.5f, 3, 0.12f, 0.6f},
    {8, Shape::Fall, I_, 0.55f, 0.04f, 0.015f, 5.5f, 2, 0.16f, 0.5f},
}};

// Kinds are spaced a little over a semitone apart, from 280 Hz to 1250 Hz. A hopping voice
// sits higher than its rank because its second step is the louder, so it is ranked lower.
float RankPitch(float rank) { return 280.0f * std::pow(1250.0f / 280.0f, rank / 19.0f); }

float ShapeAt(Shape s, float x) {
    switch (s) {
        case Shape::Rise: return 0.86f + 0.34f * x * x;
        case Shape::Fall: return 1.2f - 0.34f * x;
        case Shape::RiseFall: return 0.92f + 0.3f * std::sin(PI * std::pow(x, 0.8f));
        case Shape::FallRise: return 1.12f - 0.22f * std::sin(PI * x);
        case Shape::Trill: return 1.0f + 0.07f * std::sin(2.0f * PI * 5.0f * x);
        case Shape::Squeak: return x < 0.25f ? 0.8f + 2.0f * x : 1.3f - 0.1f * (x - 0.25f);
        case Shape::Hop: return x < 0.6f ? 0.97f : 1.12f;
        case Shape::Wobble: return 1.0f + 0.11f * std::sin(2.0f * PI * 1.5f * x);
    }
    return 1.0f;
}

// The median of the shape over the loud part of a syllable (before its ending fades), so every
// shape centres on the kind's pitch.
float ShapeMedian(Shape s) {
    std::array<float, 257> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = ShapeAt(s, 0.8f * float(i) / float(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + 128, v.end());
    return v[128];
}

float Resonance(float f, float centre, float width) {
    const float d = (f - centre) / width;
    return 1.0f / (1.0f + d * d);
}

// One syllable: harmonics of a gliding pitch, coloured by the kind's vowel.
void Syllable(SoundBuffer& b, double time, double length, const Kind& k, float pitch, Shape shape, float velocity,
              uint32_t seed) {
    const long start = SoundBuffer::FrameAt(time);
    const long frames = long(length * RATE);
    const float median = ShapeMedian(shape);
    const Wavetable& sine = Wavetable::Sine();
    Noise n(seed);
    Filter breath(Filter::Type::BandPass, k.vowel.f2, 1.5f);
    constexpr int MAX_H = 16;
    float amp[MAX_H] = {};
    int harmonics = 1;
    uint32_t phase = 0, vib = 0;
    const uint32_t vibStep = Wavetable::Step(k.vibRate);
    for (long i = 0; i < frames; ++i) {
        const float x = float(i) / float(frames);
        float f0 = pitch * ShapeAt(shape, x) / median;
        if (k.vibDepth > 0) {
            f0 *= 1.0f + k.vibDepth * sine.At(vib);
            vib += vibStep;
        }
        if (i % 32 == 0) {   // the vowel's colour follows the pitch
            harmonics = std::clamp(int(9000.0f / f0), 1, MAX_H);
            float sum = 0;
            for (int h = 0; h < harmonics; ++h) {
                const float f = f0 * float(h + 1);
                amp[h] = std::pow(k.bright, float(h)) * (0.2f + Resonance(f, k.vowel.f1, 0.3f * k.vowel.f1) +
                                                         0.8f * Resonance(f, k.vowel.f2, 0.2f * k.vowel.f2));
                sum += amp[h];
            }
            for (int h = 0; h < harmonics; ++h) amp[h] /= sum;
        }
        phase += Wavetable::Step(f0);
        float v = 0;
        for (int h = 0; h < harmonics; ++h) v += amp[h] * sine.At(phase * uint32_t(h + 1));
        // Soft onset, rounded ending.
        const float env = std::min(1.0f, x * length > 0 ? float(i) / (0.012f * RATE) : 1.0f) *
                          (x < 0.6f ? 1.0f : 0.5f + 0.5f * std::cos(PI * (x - 0.6f) / 0.4f));
        v += k.breath * breath.Process(n.Next()) * 3.0f;
        b.AddMono(start + i, v * env * velocity);
    }
    if (k.consonant > 0) {
        Instruments::Out o{&b};
        Instruments::NoiseHit(o, time - 0.004, 0.012, 0.12f * k.consonant * velocity, 4200.0f, 1.2f, 0.001f, 0.003f,
                              seed + 7);
    }
}
}   // namespace

float VoiceSynth::KindPitch(int kind) {
    if (kind < 0 || kind >= KINDS) return 0.0f;
    return RankPitch(KIND_TABLE[size_t(kind)].pitchRank);
}

PcmClip VoiceSynth::Voice(int kind, int variant) {
    if (kind < 0 || kind >= KINDS || variant < 0 || variant >= VARIANTS) return {};
    const Kind& k = KIND_TABLE[size_t(kind)];
    const float pitch = KindPitch(kind);
    const uint32_t seed = uint32_t(1000 + kind * 10 + variant);
    SoundBuffer b(1, 1.0);
    double t = 0.01, end = t;
    switch (variant) {
        case 0: {   // talking: the kind's syllables, rising and falling a little in turn
            static const float lilt[3] = {1.0f, 1.06f, 0.95f};
            for (int s = 0; s < k.syllables; ++s) {
                const double len = k.syllable * (s == k.syllables - 1 ? 1.3 : 1.0);
                Syllable(b, t, len, k, pitch * lilt[s % 3], k.shape, 0.8f, seed + uint32_t(s));
                end = t + len;
                t = end + 0.045;
            }
            break;
        }
        case 1: {   // happy: one squeak that springs up
            const double len = k.syllable * 1.2;
            Syllable(b, t, len, k, pitch * 1.12f, Shape::Squeak, 0.9f, seed);
            end = t + len;
            break;
        }
        default: {   // content: two quick chirps of the kind's shape
            const double len = k.syllable * 0.75;
            Syllable(b, t, len, k, pitch * 1.04f, k.shape, 0.8f, seed);
            Syllable(b, t + len + 0.03, len, k, pitch * 1.14f, k.shape, 0.75f, seed + 1);
            end = t + 2 * len + 0.03;
            break;
        }
    }
    // Trim to the sound plus a short tail.
    SoundBuffer trimmed(1, std::min(b.Seconds(), end + 0.03));
    for (size_t i = 0; i < trimmed.Frames(); ++i) trimmed.AddMono(long(i), b.Sample(i, 0));
    trimmed.FadeOut(0.02);
    return trimmed.ToPcm(1.0f, 0.45f);
}
