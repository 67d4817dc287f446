/*
 * Renders each piece from note and chord tables into PCM. Notes go dry into a stereo mix and,
 * where an Out names one, into a mono send of the same length; AddEffects then turns the finished
 * send into echo and room on the mix, and ToPcm converts the result. That order matters: a note
 * sent after AddEffects would get no effects, and a fade before it would miss the echoes. Seeds
 * are constants, and random velocities are drawn in scoring order, so inserting a note changes the
 * levels of those scored after it.
 */
#include "assets/sounds/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/sounds/Instruments.h"
#include "assets/sounds/Noise.h"
#include "assets/sounds/Reverb.h"
#include "assets/sounds/SoundBuffer.h"

namespace {
using Out = Instruments::Out;

struct Note {
    int midi;     // 0 is a rest
    int length;   // in eighths
};

// A chord by root (pitch class, C = 0) and the semitones above it.
struct Chord {
    int root;
    std::vector<int> tones;
};
// These hold vectors and are built during static initialisation, so MainTheme must not be called
// from another file's static initialiser.
const Chord C_{0, {0, 4, 7}}, Dm{2, {0, 3, 7}}, Em{4, {0, 3, 7}}, F_{5, {0, 4, 7}}, G_{7, {0, 4, 7}}, G7{7, {0, 4, 7, 10}},
    Am{9, {0, 3, 7}};

// Chord tones between lo and hi (midi), ascending.
std::vector<int> Voicing(const Chord& c, int lo, int hi) {
    std::vector<int> notes;
    // Testing for a remainder of zero also works when the difference is negative. The tones of a
    // chord differ within the octave, so no m is added twice. C between 52 and 67 gives 52, 55,
    // 60, 64, 67.
    for (int m = lo; m <= hi; ++m)
        for (int t : c.tones)
            if ((m - c.root - t) % 12 == 0) notes.push_back(m);
    return notes;
}

// Applies `f(timeSeconds, note)` to each note of a melody that starts at `start` seconds.
template <class F>
void Walk(const std::vector<Note>& melody, double start, double eighth, F f) {
    double t = start;
    for (const Note& n : melody) {
        if (n.midi > 0) f(t, n);
        // Rests move time on too, so the lengths in a table must add up to its section: 64 eighths
        // for each eight-bar tune of MainTheme.
        t += n.length * eighth;
    }
}

// Echo and room on the send, added to the mix. For a loop the effects first hear the last
// seconds of the piece, so what rings at the start is what rang at the end.
void AddEffects(SoundBuffer& mix, const SoundBuffer& send, double echoSeconds, float echoFeedback, float echoLevel,
                float reverbLevel, double preRollSeconds) {
    const long n = long(send.Frames());
    const long echo = SoundBuffer::FrameAt(echoSeconds);
    // The length of the line is the delay, so echoSeconds must come to at least one frame; an
    // empty line would still be indexed at 0.
    std::vector<float> lineL(size_t(echo), 0.0f), lineR(size_t(echo), 0.0f);
    size_t pos = 0;
    Reverb room(0.55f, 0.45f);
    // A pre-roll longer than the piece is cut to one full pass, which keeps i + n from going below
    // zero. A piece that doesn't loop starts from silence.
    const long preRoll = mix.Looping() ? std::min(n, SoundBuffer::FrameAt(preRollSeconds)) : 0;
    for (long i = -preRoll; i < n; ++i) {
        const long at = i < 0 ? i + n : i;
        const float in = send.Sample(size_t(at), 0);
        // A ping-pong echo: each repeat crosses to the other side.
        const float el = lineL[pos], er = lineR[pos];
        // Both old values are read before either line is written, so the delay is exactly `echo`
        // frames. Input enters only the left line: with feedback 0.33 a click of 1 returns left at
        // 1, right at 0.33, then left at about 0.11, all before echoLevel.
        lineL[pos] = in + er * echoFeedback;
        lineR[pos] = el * echoFeedback;
        if (++pos == size_t(echo)) pos = 0;
        float rl, rr;
        room.Process(in + (el + er) * 0.3f, rl, rr);
        // During the pre-roll the output is dropped; those passes only fill the delay lines and
        // the room.
        if (i >= 0) mix.Add(i, el * echoLevel + rl * reverbLevel, er * echoLevel + rr * reverbLevel);
    }
}
}   // namespace

PcmClip MusicSynth::MainTheme() {
    constexpr int KEY = 5;   // written in C, sounding in F
    constexpr double BPM = 108.0;
    // An eighth is half a beat, 60 / BPM / 2: about 0.278 s here, which makes a bar 2.22 s and the
    // loop 71.1 s.
    const double eighth = 30.0 / BPM;
    const double bar = 8 * eighth;
    constexpr int BARS = 32;

    SoundBuffer mix(2, size_t(std::lround(BARS * bar * SoundBuffer::RATE)), true);
    // AddEffects walks the send's frames and writes to the same positions in the mix, so the two
    // lengths must agree.
    SoundBuffer send(1, mix.Frames(), true);

    // ---- the tune (in eighths; C major)
    const std::vector<Note> a1 = {{76, 2}, {79, 2}, {84, 3}, {83, 1}, {81, 4}, {76, 2}, {72, 2}, {77, 2},
                                  {81, 2}, {84, 2}, {81, 2}, {79, 3}, {81, 1}, {79, 2}, {74, 2}, {76, 2},
                                  {79, 2}, {84, 2}, {86, 2}, {88, 3}, {86, 1}, {83, 2}, {79, 2}};
    std::vector<Note> melodyA = a1, melodyA2 = a1, melodyA3 = a1;
    // The shared opening is 48 eighths, six bars; each ending adds 16 to complete eight bars.
    melodyA.insert(melodyA.end(), {{81, 2}, {77, 2}, {79, 2}, {83, 2}, {84, 6}, {0, 2}});
    melodyA2.insert(melodyA2.end(), {{81, 1}, {84, 1}, {81, 2}, {79, 2}, {74, 2}, {76, 2}, {72, 4}, {0, 2}});
    melodyA3.insert(melodyA3.end(), {{81, 2}, {77, 2}, {79, 2}, {83, 2}, {84, 4}, {83, 2}, {74, 2}});
    const std::vector<Note> melodyB = {{81, 3}, {79, 1}, {77, 2}, {72, 2}, {74, 2}, {79, 2}, {83, 4}, {83, 3},
                                       {81, 1}, {79, 2}, {76, 2}, {81, 6}, {0, 2},  {77, 2}, {81, 2}, {86, 3},
                                       {84, 1}, {83, 2}, {79, 2}, {74, 2}, {79, 2}, {76, 2}, {79, 2}, {84, 2},
                                       {88, 2}, {86, 3}, {84, 1}, {83, 2}, {79, 2}};

    // Chords by half bar.
    std::vector<Chord> chords;
    auto barsOf = [&](std::initializer_list<Chord> halves) { chords.insert(chords.end(), halves); };
    // Fourteen half bars, so each use needs two more to fill eight bars, and all sections together
    // must reach 64. `auto` makes this an initializer_list whose array lives as long as sectionA,
    // so it can be inserted repeatedly.
    const auto sectionA = {C_, C_, Am, Am, F_, F_, G_, G_, C_, C_, Em, Em, F_, G_};
    barsOf(sectionA);
    barsOf({C_, C_});
    barsOf(sectionA);
    barsOf({C_, C_});
    barsOf({F_, F_, G_, G_, Em, Em, Am, Am, Dm, Dm, G_, G_, C_, C_, G7, G7});
    barsOf(sectionA);
    barsOf({C_, G_});

    Noise humanise(2024);
    auto vel = [&](float v) { return v * humanise.Range(0.9f, 1.05f); };

    // ---- lead: marimba in A, ocarina in B, celesta doubling the last A
    Out lead{&mix, &send, 0.55f, -0.15f};
    Out bells{&mix, &send, 0.6f, 0.35f};
    const double sA1 = 0, sA2 = 8 * bar, sB = 16 * bar, sA3 = 24 * bar;
    Walk(melodyA, sA1, eighth,
         [&](double t, const Note& n) { Instruments::Marimba(lead, t, Instruments::Midi(n.midi + KEY), vel(0.5f)); });
    Walk(melodyA2, sA2, eighth,
         [&](double t, const Note& n) { Instruments::Marimba(lead, t, Instruments::Midi(n.midi + KEY), vel(0.5f)); });
    Walk(melodyB, sB, eighth, [&](double t, const Note& n) {
        // An octave below the written tune: the table's 72..88 sounds at 65..81 once KEY is added.
        // The 0.92 releases each note a little before the next begins.
        Instruments::Ocarina(lead, t, n.length * eighth * 0.92, Instruments::Midi(n.midi - 12 + KEY), vel(0.42f));
    });
    Walk(melodyA3, sA3, eighth, [&](double t, const Note& n) {
        Instruments::Marimba(lead, t, Instruments::Midi(n.midi + KEY), vel(0.48f));
        Instruments::Celesta(bells, t, Instruments::Midi(n.midi + 12 + KEY), vel(0.12f));
    });

    // ---- harmony
    Out padOut{&mix, nullptr, 0.0f, 0.0f};
    Out bassOut{&mix, nullptr, 0.0f, 0.0f};
    Out arp{&mix, &send, 0.5f, 0.45f};
    const double half = 4 * eighth;
    for (size_t h = 0; h < chords.size(); ++h) {
        const Chord& c = chords[h];
        const double t = double(h) * half;
        const int barNo = int(h / 2);
        // Only the second half of a bar can count as unchanged, so a pad restarts at each bar line
        // even when the chord goes on. C, C within a bar gives one pad of a full bar; F, G gives
        // two of half a bar.
        const bool sameAsBefore = h % 2 == 1 && chords[h - 1].root == c.root;
        // Pads change with the chord and hold it.
        if (!sameAsBefore) {
            const bool holdBar = h % 2 == 0 && h + 1 < chords.size() && chords[h + 1].root == c.root;
            std::vector<double> freqs;
            for (int m : Voicing(c, 52, 67)) freqs.push_back(Instruments::Midi(m + KEY));
            Instruments::Pad(padOut, t, (holdBar ? 2 : 1) * half, freqs.data(), int(freqs.size()), 0.055f);
        }
        // Bass: the root, then the fifth (a passing octave in the busier sections), kept in E2..D#3.
        const int root = 40 + (c.root + KEY + 8) % 12;
        // Five semitones down is the fifth in the octave below: 41 goes to 36, 48 to 43. Only a
        // root of 40 would drop under 36 and take the fifth above instead.
        const int fifth = root - 5 >= 36 ? root - 5 : root + 7;
        if (barNo < 8) {
            Instruments::Bass(bassOut, t, 3 * eighth * 0.9, Instruments::Midi(root), vel(0.36f));
            Instruments::Bass(bassOut, t + 3 * eighth, eighth * 0.8, Instruments::Midi(fifth), vel(0.26f));
        } else {
            Instruments::Bass(bassOut, t, 2 * eighth * 0.9, Instruments::Midi(root), vel(0.38f));
            Instruments::Bass(bassOut, t + 2 * eighth, eighth * 0.8, Instruments::Midi(root + 12), vel(0.22f));
            Instruments::Bass(bassOut, t + 3 * eighth, eighth * 0.8, Instruments::Midi(fifth), vel(0.28f));
        }
        // Celesta arpeggios in the second A and the last A; soft chord bells in B.
        const std::vector<int> up = Voicing(c, 72, 86);
        if ((barNo >= 8 && barNo < 16) || barNo >= 24) {
            static const int order[4] = {0, 1, 2, 1};
            for (int k = 0; k < 4; ++k) {
                // The voicing range is wider than an octave, so `up` is never empty and the
                // remainder is defined. C plays 72, 76, 79, 76 before KEY.
                const int m = up[size_t(order[k]) % up.size()];
                Instruments::Celesta(arp, t + k * eighth, Instruments::Midi(m + KEY), vel(k == 0 ? 0.13f : 0.09f));
            }
        } else if (barNo >= 16 && barNo < 24) {
            // Starts 12 ms apart roll the chord slightly: 0, 12 and 24 ms.
            for (size_t k = 0; k < std::min<size_t>(3, up.size()); ++k)
                Instruments::Celesta(arp, t + 0.012 * double(k), Instruments::Midi(up[k] + KEY), vel(0.07f));
        }
    }

    // ---- percussion: a shaker all the way, a soft kick and wood block once the tune is going
    Out shaker{&mix, nullptr, 0.0f, 0.3f};
    Out kit{&mix, &send, 0.12f, -0.25f};
    Out kickOut{&mix, nullptr, 0.0f, 0.0f};
    for (int e = 0; e < BARS * 8; ++e) {
        const int barNo = e / 8;
        const double t = e * eighth;
        const float accent = e % 2 ? 1.0f : 0.55f;
        Instruments::Shaker(shaker, t, vel((barNo < 8 ? 0.05f : 0.07f) * accent), uint32_t(1000 + e));
        if (barNo >= 8 && e % 4 == 0) Instruments::Kick(kickOut, t, vel(e % 8 == 0 ? 0.17f : 0.12f));
        // Eighths 2 and 6 are the second and fourth beats. Section B keeps only the fourth, on a
        // higher block.
        const bool backBeat = e % 8 == 2 || e % 8 == 6;
        if (backBeat && barNo >= 8 && (barNo < 16 || barNo >= 24)) Instruments::WoodBlock(kit, t, vel(0.1f), 820.0);
        if (e % 8 == 6 && barNo >= 16 && barNo < 24) Instruments::WoodBlock(kit, t, vel(0.08f), 1150.0);
    }

    // The echo is three eighths, 0.83 s, so 8 s of pre-roll spans nine repeats. The tenth has been
    // through the feedback nine times, 0.33^9 or about 0.00005, so very little echo is missing at
    // the loop start.
    AddEffects(mix, send, 3 * eighth, 0.33f, 0.32f, 0.6f, 8.0);
    // Background music: a little under the effects.
    return mix.ToPcm(0.09f, 0.8f);
}

PcmClip MusicSynth::FeverTheme() {
    // Only the tune adds KEY; bass, stabs and the last chord use absolute pitches, so the parts
    // agree while it is zero.
    constexpr int KEY = 0;   // G major as written
    constexpr double BPM = 150.0;
    const double eighth = 30.0 / BPM;
    const double bar = 8 * eighth;
    constexpr int BARS = 7;   // six bars of tune, then the final chord's bar
    // Seven bars take 11.2 s; the extra 1.6 s gives the last chord and its echoes room to ring.
    SoundBuffer mix(2, BARS * bar + 1.6, false);
    SoundBuffer send(1, mix.Frames(), false);

    const std::vector<Note> melody = {
        {79, 1}, {83, 1}, {86, 1}, {83, 1}, {91, 2}, {86, 2},                     // G
        {88, 1}, {86, 1}, {84, 1}, {83, 1}, {84, 2}, {88, 2},                     // C
        {86, 1}, {90, 1}, {93, 1}, {90, 1}, {86, 2}, {81, 2},                     // D
        {83, 1}, {86, 1}, {91, 2}, {90, 1}, {91, 1}, {86, 2},                     // G
        {88, 1}, {91, 1}, {88, 1}, {86, 1}, {84, 1}, {88, 1}, {91, 2},            // Em C
        {90, 1}, {88, 1}, {86, 1}, {84, 1}, {83, 1}, {81, 1}, {78, 1}, {81, 1},   // D
        {91, 6}, {0, 2},                                                          // G
    };
    const Chord GMajor{7, {0, 4, 7}}, CMajor{0, {0, 4, 7}}, DMajor{2, {0, 4, 7}}, EMinor{4, {0, 3, 7}};
    const std::vector<Chord> halves = {GMajor, GMajor, CMajor, CMajor, DMajor, DMajor, GMajor,
                                       GMajor, EMinor, CMajor, DMajor, DMajor, GMajor, GMajor};

    Noise humanise(150);
    auto vel = [&](float v) { return v * humanise.Range(0.92f, 1.04f); };
    Out lead{&mix, &send, 0.35f, 0.1f};
    Out harmony{&mix, &send, 0.3f, -0.35f};
    Out bassOut{&mix, nullptr, 0.0f, 0.0f};
    Out drums{&mix, &send, 0.08f, 0.0f};
    Out hats{&mix, nullptr, 0.0f, 0.3f};

    Walk(melody, 0.0, eighth, [&](double t, const Note& n) {
        Instruments::Chip(lead, t, n.length * eighth * 0.8, Instruments::Midi(n.midi + KEY), vel(0.3f));
        Instruments::Bell(harmony, t, Instruments::Midi(n.midi + KEY + 12), vel(0.08f), 0.4f);
    });
    for (size_t h = 0; h < halves.size(); ++h) {
        const Chord& c = halves[h];
        const double t = double(h) * 4 * eighth;
        const int root = 36 + c.root;
        for (int k = 0; k < 4; ++k)   // bouncing octaves
            Instruments::Bass(bassOut, t + k * eighth, eighth * 0.7, Instruments::Midi(root + (k % 2 ? 12 : 0)), vel(0.42f));
        for (int k = 1; k < 4; k += 2)   // off-beat chord stabs
            for (int m : Voicing(c, 67, 79)) Instruments::Pluck(harmony, t + k * eighth, Instruments::Midi(m), vel(0.09f));
    }
    // Stops before the last bar, whose hits are placed by hand below. The bass and stab loop above
    // does run through that bar.
    for (int e = 0; e < (BARS - 1) * 8; ++e) {
        const double t = e * eighth;
        if (e % 2 == 0) Instruments::Kick(drums, t, vel(0.55f));
        if (e % 4 == 2) Instruments::Snare(drums, t, vel(0.35f), uint32_t(300 + e));
        Instruments::HiHat(hats, t + eighth * 0.5, vel(0.12f), uint32_t(600 + e));
        Instruments::HiHat(hats, t, vel(0.07f), uint32_t(900 + e));
    }
    // The last bar: one big chord with a cymbal.
    const double end = (BARS - 1) * bar;
    Instruments::Kick(drums, end, 0.6f);
    Instruments::Cymbal(drums, end, 0.25f, 4242u, 1.6f);
    // Seven notes sound together here (55, 59, 62, 67, 71, 74, 79), hence the low velocity of
    // each.
    for (int m : Voicing(GMajor, 55, 79)) Instruments::Brass(harmony, end, 1.0, Instruments::Midi(m), 0.09f);
    Instruments::Bass(bassOut, end, 1.0, Instruments::Midi(43), 0.5f);
    Instruments::Sparkle(harmony, end, 1.0, 10, 0.12f, 99u);

    AddEffects(mix, send, 3 * eighth, 0.25f, 0.22f, 0.45f, 0.0);
    mix.FadeOut(0.4);
    return mix.ToPcm(0.13f, 0.85f);
}

PcmClip MusicSynth::FeverResult() {
    SoundBuffer mix(2, 2.4, false);
    SoundBuffer send(1, mix.Frames(), false);
    Out brass{&mix, &send, 0.35f, -0.1f};
    Out bells{&mix, &send, 0.45f, 0.3f};
    Out drums{&mix, &send, 0.1f, 0.0f};
    // "Ta-ta-ta-taa!" on G, C, D, then a held G chord.
    const double steps[] = {0.0, 0.14, 0.28, 0.46};
    const int tops[] = {79, 84, 86, 91};
    const std::vector<std::vector<int>> stacks = {{67, 71, 74}, {67, 72, 76}, {69, 74, 78}, {67, 71, 74, 79}};
    for (int i = 0; i < 4; ++i) {
        // 0.11 s is shorter than the 0.14 s between starts, which keeps the short chords detached.
        // The last is held until 0.46 + 1.3 = 1.76 s, leaving 0.64 s of the buffer for its tail.
        const double len = i == 3 ? 1.3 : 0.11;
        Instruments::Brass(brass, steps[i], len, Instruments::Midi(tops[i]), 0.22f);
        for (int m : stacks[size_t(i)]) Instruments::Brass(brass, steps[i], len, Instruments::Midi(m), 0.1f);
        Instruments::Snare(drums, steps[i], i == 3 ? 0.3f : 0.18f, uint32_t(50 + i));
    }
    Instruments::Kick(drums, 0.46, 0.6f);
    Instruments::Cymbal(drums, 0.46, 0.25f, 808u, 1.4f);
    Instruments::Bass(drums, 0.46, 1.3, Instruments::Midi(43), 0.45f);
    Instruments::Sparkle(bells, 0.5, 1.2, 14, 0.14f, 31u);
    AddEffects(mix, send, 0.2, 0.2f, 0.15f, 0.5f, 0.0);
    mix.FadeOut(0.3);
    return mix.ToPcm(0.14f, 0.85f);
}
