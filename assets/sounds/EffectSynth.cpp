#include "assets/sounds/EffectSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "assets/sounds/Filter.h"
#include "assets/sounds/Instruments.h"
#include "assets/sounds/Noise.h"
#include "assets/sounds/Reverb.h"
#include "assets/sounds/SoundBuffer.h"

namespace {
using I = Instruments;
using Out = Instruments::Out;
double M(double midi) { return Instruments::Midi(midi); }

// Peak-normalised to `peak` (effects are short; loudness by peak is what the ear compares).
// A short fade at the end keeps a ringing tail from being cut with a click.
PcmClip Done(SoundBuffer& b, float peak = 0.7f) {
    b.FadeOut(std::min(0.03, b.Seconds() * 0.2));
    return b.ToPcm(1.0f, peak);
}

// Adds a touch of room to a mono effect.
void Room(SoundBuffer& b, float level) {
    Reverb room(0.3f, 0.5f);
    for (size_t i = 0; i < b.Frames(); ++i) {
        float l, r;
        room.Process(b.Sample(i, 0), l, r);
        b.AddMono(long(i), (l + r) * 0.5f * level);
    }
}

// Crunchy grains: many tiny noise bursts of random colour around `centre` over `length`.
void Grains(SoundBuffer& b, double time, double length, int count, float velocity, float centre, uint32_t seed) {
    Noise n(seed);
    Out o{&b};
    for (int i = 0; i < count; ++i) {
        const double t = time + length * n.Uniform() * n.Uniform();   // denser at the start
        I::NoiseHit(o, t, 0.02, velocity * n.Range(0.3f, 1.0f), centre * n.Range(0.6f, 1.6f), 1.5f, 0.0005f,
                    n.Range(0.002f, 0.006f), n.NextBits());
    }
}

PcmClip Click() {
    SoundBuffer b(1, 0.06);
    Out o{&b};
    const I::Partial p[] = {{1.0f, 1.0f, 0.008f}, {1.5f, 0.4f, 0.005f}};
    I::Struck(o, 0.0, 1900.0, 0.8f, p, 2, 0.0003f);
    I::NoiseHit(o, 0.0, 0.01, 0.25f, 4000.0f, 1.0f, 0.0002f, 0.0015f, 11u);
    return Done(b, 0.5f);
}

PcmClip Error() {
    // A low "bu-bu" that falls.
    SoundBuffer b(1, 0.42);
    Out o{&b};
    I::Envelope e{0.004f, 0.2f, 0.8f, 0.015f};
    I::Held(o, 0.00, 0.13, 196.0, 0.5f, Wavetable::Square(), e, 0.0f, 5.0f, 1.04f, 0.13f);
    I::Held(o, 0.19, 0.17, 155.0, 0.5f, Wavetable::Square(), e, 0.0f, 5.0f, 1.04f, 0.17f);
    // Take the edge off the buzz.
    Filter soft(Filter::Type::LowPass, 1800.0f);
    for (size_t i = 0; i < b.Frames(); ++i) b.Data()[i] = soft.Process(b.Data()[i]);
    return Done(b, 0.45f);   // dense: it sounds loud at a low peak
}

PcmClip Camera() {
    // Shutter: a click, the curtain's snap, a second click.
    SoundBuffer b(1, 0.35);
    Out o{&b};
    I::NoiseHit(o, 0.000, 0.012, 0.6f, 3200.0f, 1.4f, 0.0002f, 0.002f, 21u);
    I::NoiseHit(o, 0.045, 0.05, 0.8f, 1400.0f, 0.9f, 0.0005f, 0.012f, 22u);
    I::Sweep(o, 0.045, 0.05, 320.0, 180.0, 0.35f, 0.0005f, 0.012f, Wavetable::Sine());
    I::NoiseHit(o, 0.110, 0.012, 0.5f, 2600.0f, 1.4f, 0.0002f, 0.003f, 23u);
    Room(b, 0.15f);
    return Done(b, 0.65f);
}

PcmClip DailyStamp() {
    // The stamp's thump on paper, then a small ding.
    SoundBuffer b(1, 0.8);
    Out o{&b};
    I::Sweep(o, 0.0, 0.2, 150.0, 55.0, 0.9f, 0.001f, 0.05f, Wavetable::Sine());
    I::NoiseHit(o, 0.0, 0.06, 0.5f, 1100.0f, 0.8f, 0.0005f, 0.015f, 31u);
    I::Bell(o, 0.06, M(91), 0.22f, 0.7f);
    I::Bell(o, 0.06, M(98), 0.1f, 0.5f);
    return Done(b, 0.7f);
}

PcmClip TimberFall() {
    // A tree: creaks, a rush of air, the crash, leaves settling.
    SoundBuffer b(1, 2.0);
    Out o{&b};
    Noise n(41);
    // Stick-slip creaking: bursts of low pulses at an uneven rate.
    double t = 0.0;
    while (t < 0.7) {
        const double f = n.Range(70.0f, 120.0f);
        I::Sweep(o, t, 0.05, f * 1.1, f, 0.25f * float(0.5 + t), 0.003f, 0.02f, Wavetable::Saw());
        t += n.Range(0.025f, 0.06f);
    }
    // Falling through the air.
    for (int k = 0; k < 6; ++k)
        I::NoiseHit(o, 0.55 + k * 0.05, 0.12, 0.05f + 0.03f * k, 600.0f + 220.0f * k, 0.7f, 0.04f, 0.06f, uint32_t(420 + k));
    // The crash.
    I::Sweep(o, 0.9, 0.5, 90.0, 38.0, 1.0f, 0.002f, 0.16f, Wavetable::Sine());
    I::NoiseHit(o, 0.9, 0.6, 0.8f, 700.0f, 0.5f, 0.001f, 0.12f, 43u);
    I::NoiseHit(o, 0.9, 0.3, 0.4f, 2500.0f, 0.7f, 0.001f, 0.05f, 44u);
    Grains(b, 0.95, 0.9, 60, 0.25f, 3500.0f, 45u);
    Room(b, 0.25f);
    return Done(b, 0.75f);
}

PcmClip Bush() {
    // Leaves brushing: a flutter of bright grains under a soft swell.
    SoundBuffer b(1, 0.6);
    Out o{&b};
    I::NoiseHit(o, 0.0, 0.55, 0.25f, 2800.0f, 0.8f, 0.08f, 0.12f, 51u);
    Grains(b, 0.0, 0.45, 45, 0.35f, 4000.0f, 52u);
    return Done(b, 0.6f);
}

PcmClip WalkSoil() {
    // Three steps on soft earth.
    SoundBuffer b(1, 0.8);
    Out o{&b};
    for (int k = 0; k < 3; ++k) {
        const double t = 0.02 + 0.24 * k;
        I::Sweep(o, t, 0.08, 110.0, 70.0, 0.55f, 0.002f, 0.025f, Wavetable::Sine());
        I::NoiseHit(o, t, 0.12, 0.5f, 650.0f, 0.7f, 0.003f, 0.035f, uint32_t(61 + k));
        Grains(b, t, 0.08, 12, 0.2f, 1800.0f, uint32_t(64 + k));
    }
    return Done(b, 0.65f);
}

PcmClip Reaping() {
    // A round "pon!" that springs upward.
    SoundBuffer b(1, 0.3);
    Out o{&b};
    I::Sweep(o, 0.0, 0.25, 520.0, 1250.0, 0.8f, 0.002f, 0.07f, Wavetable::Soft());
    I::Sweep(o, 0.0, 0.08, 1040.0, 2500.0, 0.15f, 0.001f, 0.02f, Wavetable::Sine());
    return Done(b, 0.65f);
}

PcmClip Heart() {
    // A bright little "pip", short enough for fast tapping.
    SoundBuffer b(1, 0.18);
    Out o{&b};
    I::Sweep(o, 0.0, 0.16, M(88), M(93), 0.7f, 0.002f, 0.04f, Wavetable::Soft());
    const I::Partial p[] = {{1.0f, 1.0f, 0.05f}, {2.0f, 0.2f, 0.02f}};
    I::Struck(o, 0.03, M(100), 0.25f, p, 2, 0.001f);
    return Done(b, 0.55f);
}

PcmClip LargeHeart() {
    // Three bells rising, then a glittering high note.
    SoundBuffer b(1, 1.0);
    Out o{&b};
    const int notes[] = {84, 88, 91};
    for (int k = 0; k < 3; ++k) I::Bell(o, 0.06 * k, M(notes[k]), 0.35f, 0.5f);
    I::Bell(o, 0.18, M(96), 0.45f, 0.9f);
    I::Sparkle(o, 0.2, 0.5, 8, 0.15f, 71u);
    Room(b, 0.2f);
    return Done(b, 0.7f);
}

PcmClip Cursor() {
    // A tiny tick; it repeats every frame while a gauge fills.
    SoundBuffer b(1, 0.035);
    Out o{&b};
    const I::Partial p[] = {{1.0f, 1.0f, 0.006f}, {2.0f, 0.3f, 0.003f}};
    I::Struck(o, 0.0, 1480.0, 0.7f, p, 2, 0.0005f);
    return Done(b, 0.35f);
}

PcmClip Coin() {
    // The classic two-step chime: B5 then a ringing E6.
    SoundBuffer b(1, 0.5);
    Out o{&b};
    I::Envelope first{0.002f, 0.2f, 0.9f, 0.01f};
    I::Envelope second{0.002f, 0.12f, 0.0f, 0.01f};
    I::Held(o, 0.0, 0.07, M(83), 0.35f, Wavetable::Square(), first);
    I::Held(o, 0.07, 0.42, M(88), 0.35f, Wavetable::Square(), second);
    I::Bell(o, 0.07, M(100), 0.08f, 0.3f);
    Filter soft(Filter::Type::LowPass, 6000.0f);
    for (size_t i = 0; i < b.Frames(); ++i) b.Data()[i] = soft.Process(b.Data()[i]);
    return Done(b, 0.55f);
}

PcmClip Gold() {
    // Richer: a shimmering chord of bells with glints.
    SoundBuffer b(1, 0.9);
    Out o{&b};
    const int notes[] = {88, 95, 100};
    for (int k = 0; k < 3; ++k) I::Bell(o, 0.03 * k, M(notes[k]), 0.35f, 0.8f);
    I::Sparkle(o, 0.05, 0.5, 10, 0.18f, 81u);
    Room(b, 0.2f);
    return Done(b, 0.65f);
}

PcmClip Gacha() {
    // A new friend: a rush up the scale and a bright chord with glitter.
    SoundBuffer b(1, 2.0);
    Out o{&b};
    const int run[] = {72, 76, 79, 84, 88, 91, 96};
    for (int k = 0; k < 7; ++k) I::Marimba(o, 0.045 * k, M(run[k]), 0.35f);
    for (int m : {84, 88, 91, 96}) I::Bell(o, 0.36, M(m), 0.25f, 1.4f);
    I::Brass(o, 0.36, 0.7, M(72), 0.12f);
    I::Brass(o, 0.36, 0.7, M(79), 0.08f);
    I::Sparkle(o, 0.4, 1.0, 16, 0.15f, 91u);
    Room(b, 0.3f);
    return Done(b, 0.75f);
}

PcmClip GachaDuplicate() {
    // Friendly but calmer: "ding-dong" down, then a soft chord.
    SoundBuffer b(1, 1.1);
    Out o{&b};
    I::Bell(o, 0.0, M(79), 0.4f, 0.6f);
    I::Bell(o, 0.16, M(76), 0.4f, 0.6f);
    for (int m : {72, 76, 79}) I::Celesta(o, 0.34, M(m), 0.2f);
    Room(b, 0.25f);
    return Done(b, 0.6f);
}

PcmClip Stroking() {
    // Soft fur under a hand: a brushing swish that fades downward.
    SoundBuffer b(1, 0.45);
    Noise n(101);
    Filter band(Filter::Type::BandPass, 1600.0f, 0.9f);
    const long frames = long(b.Frames());
    for (long i = 0; i < frames; ++i) {
        const float x = float(i) / float(frames);
        band.Set(Filter::Type::BandPass, 1700.0f - 900.0f * x, 0.9f);
        const float env = std::sin(3.14159f * std::pow(x, 0.6f));
        b.AddMono(i, band.Process(n.Next()) * env * 0.8f);
    }
    Out o{&b};
    I::Sweep(o, 0.0, 0.4, 420.0, 330.0, 0.05f, 0.05f, 0.15f, Wavetable::Sine());
    return Done(b, 0.45f);
}

PcmClip LevelUp() {
    // A jingle: four notes up the chord, then the chord ringing with a trill on top.
    SoundBuffer b(1, 1.5);
    Out o{&b};
    const int run[] = {79, 84, 88, 91};
    for (int k = 0; k < 4; ++k)
        I::Held(o, 0.09 * k, 0.08, M(run[k]), 0.25f, Wavetable::Square(), I::Envelope{0.003f, 0.1f, 0.6f, 0.02f});
    for (int m : {84, 88, 91}) I::Bell(o, 0.36, M(m), 0.3f, 1.2f);
    for (int k = 0; k < 6; ++k) I::Celesta(o, 0.38 + 0.06 * k, M(k % 2 ? 98 : 96), 0.15f);
    I::Sparkle(o, 0.45, 0.7, 8, 0.12f, 111u);
    Room(b, 0.25f);
    return Done(b, 0.7f);
}

PcmClip WalletOpen() {
    // A soft "pof": food landing on the grass.
    SoundBuffer b(1, 0.22);
    Out o{&b};
    I::Sweep(o, 0.0, 0.12, 170.0, 90.0, 0.7f, 0.002f, 0.035f, Wavetable::Sine());
    I::NoiseHit(o, 0.0, 0.1, 0.35f, 700.0f, 0.6f, 0.002f, 0.025f, 121u);
    Grains(b, 0.005, 0.06, 6, 0.12f, 2500.0f, 122u);
    return Done(b, 0.55f);
}

PcmClip Chewing() {
    // Munching: four crunchy bites.
    SoundBuffer b(1, 0.9);
    Out o{&b};
    Noise n(131);
    for (int k = 0; k < 4; ++k) {
        const double t = 0.02 + 0.2 * k + n.Range(-0.015f, 0.015f);
        Grains(b, t, 0.05, 9, 0.45f, 2600.0f, uint32_t(140 + k));
        I::Sweep(o, t, 0.05, 140.0, 100.0, 0.2f, 0.003f, 0.015f, Wavetable::Sine());
    }
    return Done(b, 0.55f);
}

PcmClip HeartLevelUp() {
    // A warm harp glissando up a pentatonic scale into a bell chord.
    SoundBuffer b(1, 1.5);
    Out o{&b};
    const int scale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91};
    for (int k = 0; k < 9; ++k) I::Pluck(o, 0.035 * k, M(scale[k]), 0.25f);
    for (int m : {84, 88, 91, 96}) I::Bell(o, 0.34, M(m), 0.18f, 1.3f);
    Room(b, 0.3f);
    return Done(b, 0.65f);
}

PcmClip RewardWindow() {
    // A dialog with a reward: a soft rush of air, then "ta-da".
    SoundBuffer b(1, 1.3);
    Out o{&b};
    for (int k = 0; k < 5; ++k)
        I::NoiseHit(o, 0.02 * k, 0.08, 0.05f, 2000.0f + 900.0f * k, 1.0f, 0.03f, 0.03f, uint32_t(150 + k));
    for (int m : {79, 83, 86}) I::Bell(o, 0.1, M(m), 0.22f, 0.35f);
    for (int m : {84, 88, 91}) I::Bell(o, 0.26, M(m), 0.28f, 1.1f);
    I::Sparkle(o, 0.3, 0.6, 7, 0.12f, 161u);
    Room(b, 0.25f);
    return Done(b, 0.65f);
}

PcmClip FarmLevelUp() {
    // Something growing: three bubbly rising blips, then a bell.
    SoundBuffer b(1, 1.0);
    Out o{&b};
    for (int k = 0; k < 3; ++k) {
        const double f = 320.0 * std::pow(1.5, k);
        I::Sweep(o, 0.1 * k, 0.1, f, f * 2.0, 0.5f, 0.003f, 0.04f, Wavetable::Soft());
    }
    I::Bell(o, 0.32, M(91), 0.35f, 0.9f);
    I::Bell(o, 0.32, M(96), 0.15f, 0.7f);
    Room(b, 0.2f);
    return Done(b, 0.65f);
}

PcmClip WalkLeaves() {
    // Two steps on dry fallen leaves, in one second.
    SoundBuffer b(1, 1.0);
    Out o{&b};
    for (int k = 0; k < 2; ++k) {
        const double t = 0.08 + 0.5 * k;
        Grains(b, t, 0.22, 50, 0.35f, 3800.0f, uint32_t(170 + k));
        I::NoiseHit(o, t, 0.2, 0.2f, 1500.0f, 0.7f, 0.01f, 0.05f, uint32_t(175 + k));
        I::Sweep(o, t, 0.06, 100.0, 70.0, 0.2f, 0.003f, 0.02f, Wavetable::Sine());
    }
    return Done(b, 0.6f);
}

// A bird's phrase: notes with a pitch glide each, like whistles.
void BirdCall(SoundBuffer& b, double time, float pan, int kind, uint32_t seed) {
    Noise n(seed);
    Out o{&b, nullptr, 0.0f, pan};
    switch (kind) {
        case 0:   // a warbler: quick chirps jumping about
            for (int k = 0; k < 7; ++k) {
                const double f = n.Range(3200.0f, 5200.0f);
                I::Sweep(o, time + 0.07 * k, 0.05, f, f * n.Range(0.7f, 1.3f), 0.25f, 0.004f, 0.02f, Wavetable::Sine());
            }
            break;
        case 1:   // "pee-yoo"
            I::Sweep(o, time, 0.22, 2500.0, 3100.0, 0.3f, 0.02f, 0.15f, Wavetable::Soft());
            I::Sweep(o, time + 0.26, 0.35, 3000.0, 1900.0, 0.3f, 0.02f, 0.2f, Wavetable::Soft());
            break;
        default:   // a trill
            for (int k = 0; k < 14; ++k)
                I::Sweep(o, time + 0.035 * k, 0.03, 4200.0, 3600.0, 0.18f * (1.0f - k / 16.0f), 0.002f, 0.012f,
                         Wavetable::Sine());
            break;
    }
}

PcmClip Birds() {
    // A morning wood: a breath of wind and birds calling from either side.
    SoundBuffer b(2, 8.0);
    Noise wind(181);
    Filter low(Filter::Type::LowPass, 500.0f);
    for (size_t i = 0; i < b.Frames(); ++i) {
        const float x = float(i) / float(b.Frames());
        const float swell = 0.5f + 0.5f * std::sin(6.2832f * (x * 1.5f));
        const float v = low.Process(wind.Next()) * 0.12f * swell * std::min(1.0f, std::min(x, 1.0f - x) * 8.0f);
        b.Add(long(i), v, v * 0.9f);
    }
    Noise n(182);
    double t = 0.3;
    int k = 0;
    while (t < 7.2) {
        BirdCall(b, t, n.Range(-0.8f, 0.8f), k % 3, n.NextBits());
        t += n.Range(0.6f, 1.3f);
        ++k;
    }
    return Done(b, 0.6f);
}

const std::map<std::string, std::function<PcmClip()>>& Makers() {
    static const std::map<std::string, std::function<PcmClip()>> makers = {
        {"error", Error},
        {"click", Click},
        {"camera", Camera},
        {"daily_stamp", DailyStamp},
        {"timber-fall1", TimberFall},
        {"bush1", Bush},
        {"walk-soil1", WalkSoil},
        {"decision26", Reaping},
        {"decision42", Heart},
        {"decision4", LargeHeart},
        {"cursor1", Cursor},
        {"coin", Coin},
        {"gold", Gold},
        {"gacha", Gacha},
        {"gacha_duplicate", GachaDuplicate},
        {"cancel4", Stroking},
        {"decision21", LevelUp},
        {"wallet-open1", WalletOpen},
        {"se_sosyaku", Chewing},
        {"decision37", HeartLevelUp},
        {"reward_window", RewardWindow},
        {"decision24", FarmLevelUp},
        {"walk-fallen-leaves1_1sec", WalkLeaves},
        {"karuizawa-birds-1", Birds},
    };
    return makers;
}
}   // namespace

const std::vector<std::string>& EffectSynth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, _] : Makers()) out.push_back(name);
        return out;
    }();
    return names;
}

PcmClip EffectSynth::Make(const std::string& name) {
    auto it = Makers().find(name);
    return it == Makers().end() ? PcmClip{} : it->second();
}
