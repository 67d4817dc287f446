/*
 * Synthesises notes and percussion hits and adds them to the output buffers. The pitched
 * instruments mostly choose partials for Struck or a wave and envelope for Held, while the drums
 * are built from NoiseHit and Sweep. Each of these four renders one mono layer into a scratch
 * buffer owned by the thread, then mixes it into the dry buffer with pan and into the send if
 * there is one. Pad works in stereo with buffers of its own. Without a dry buffer a note is
 * skipped, even when a send is set.
 */
#include "assets/sounds/Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/sounds/Filter.h"
#include "assets/sounds/Noise.h"
#include "assets/sounds/Smoother.h"

namespace {
constexpr float RATE = float(SoundBuffer::RATE);

// A note is rendered into scratch samples first and then mixed in one pass: dry at the note's
// pan gains, and into the send.
class Scratch {
public:
    // Clears the buffer for a new note. The pointer holds only until the next Begin, which may
    // move the samples. A negative length counts as zero.
    float* Begin(long frames) {
        _buf.assign(size_t(std::max(0L, frames)), 0.0f);
        return _buf.data();
    }
    void MixInto(const Instruments::Out& out, long start) const {
        float gl, gr;
        SoundBuffer::PanGains(out.pan, gl, gr);
        out.dry->Mix(start, _buf.data(), _buf.size(), gl, gr);
        // The send gets the note at the same level on both sides, so pan shapes only the dry
        // sound.
        if (out.send) out.send->Mix(start, _buf.data(), _buf.size(), out.sendLevel, out.sendLevel);
    }

private:
    std::vector<float> _buf;
};
// The buffer is shared by successive notes on a thread, so a note must be mixed before another one
// begins; calling an instrument between Begin and MixInto would wipe the half-made note.
Scratch& Shared() {
    thread_local Scratch scratch;   // tunes may be made on worker threads at the same time
    return scratch;
}
}   // namespace

// Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 Hz, and fractions fall between
// the semitones.
double Instruments::Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void Instruments::Struck(const Out& out, double time, double frequency, float velocity, const Partial* partials, int count,
                         float attack) {
    if (!out.dry || count <= 0) return;
    // Each partial runs until it has fallen by about 48 dB.
    float longest = 0;
    for (int k = 0; k < count; ++k) longest = std::max(longest, partials[k].tau);
    // 5.5 time constants leave e^-5.5, about 0.004 of the level. A longest tau of 0.54 s renders
    // 2.97 s; the cap of 8 s takes over above about 1.45 s.
    const long length = long(std::min(5.5f * longest, 8.0f) * RATE);
    Scratch& scratch = Shared();
    float* buf = scratch.Begin(length);
    const Wavetable& sine = Wavetable::Sine();
    for (int k = 0; k < count; ++k) {
        const double f = frequency * partials[k].ratio;
        if (f >= RATE * 0.45) continue;   // above what the rate can carry
        const uint32_t step = Wavetable::Step(f);
        const float fall = std::exp(-1.0f / (partials[k].tau * RATE));
        const long frames = std::min(length, long(5.5f * partials[k].tau * RATE));
        float env = partials[k].amp * velocity;
        uint32_t phase = 0;
        for (long i = 0; i < frames; ++i) {
            buf[i] += env * sine.At(phase);
            phase += step;
            env *= fall;
        }
    }
    // The ramp starts at zero and cannot outrun the buffer. For an empty buffer it has no frames,
    // so the loop and its division do not run.
    const long attackFrames = std::min(length, std::max(1L, long(attack * RATE)));
    for (long i = 0; i < attackFrames; ++i) buf[i] *= float(i) / float(attackFrames);
    scratch.MixInto(out, SoundBuffer::FrameAt(time));
}

// Plays a wave for `duration` seconds under attack, decay and sustain, then renders five release
// times more, by which point the release gain is down to e^-5, about 0.007.
void Instruments::Held(const Out& out, double time, double duration, double frequency, float velocity, const Wavetable& wave,
                       const Envelope& env, float vibratoDepth, float vibratoRate, float glideFrom, float glideTime) {
    if (!out.dry) return;
    const long start = SoundBuffer::FrameAt(time);
    const long held = std::max(1L, long(duration * RATE));
    const long length = held + long(5.0f * env.release * RATE);
    const float attackStep = 1.0f / std::max(1.0f, env.attack * RATE);
    const float decayFall = std::exp(-1.0f / (std::max(env.decay, 1e-3f) * RATE));
    const float releaseFall = std::exp(-1.0f / (std::max(env.release, 1e-3f) * RATE));
    const uint32_t baseStep = Wavetable::Step(frequency);
    const uint32_t vibStep = Wavetable::Step(vibratoRate);
    const long glideFrames = long(glideTime * RATE);
    // The glide is interpolated in the logarithm, so it covers equal musical intervals in equal
    // times: from 0.97 the ratio passes about 0.985 halfway and ends at 1.
    const float glideLog = std::log(std::max(glideFrom, 1e-3f));
    const float vibratoRamp = 1.0f / (0.3f * RATE);
    const Wavetable& sine = Wavetable::Sine();
    Scratch& scratch = Shared();
    float* buf = scratch.Begin(length);
    uint32_t phase = 0, vibPhase = 0;
    float level = 0, decayPart = 1.0f;   // decayPart falls from 1 to 0: level = sustain + (1 - sustain)·decayPart
    bool attacking = true;
    float releaseGain = 1.0f;
    for (long i = 0; i < length; ++i) {
        float amp;
        if (attacking) {
            level += attackStep;
            if (level >= 1.0f) {
                level = 1.0f;
                attacking = false;
            }
            amp = level;
        } else {
            decayPart *= decayFall;
            amp = env.sustain + (1.0f - env.sustain) * decayPart;
        }
        // The release scales whatever the attack or decay gives at that moment, so a note let go
        // during its attack has no jump in level.
        if (i >= held) releaseGain *= releaseFall;
        amp *= releaseGain;
        float ratio = 1.0f;
        if (i < glideFrames) ratio = std::exp(glideLog * (1.0f - float(i) / float(glideFrames)));
        if (vibratoDepth > 0) {
            // Vibrato comes in over the first 0.3 s, as a singer's does.
            const float depth = vibratoDepth * std::min(1.0f, float(i) * vibratoRamp);
            ratio *= 1.0f + depth * sine.At(vibPhase);
            vibPhase += vibStep;
        }
        // A float keeps 24 significant bits, so a steady pitch uses the exact integer step and
        // only bent samples go through the rounded product. The unsigned phase wraps by itself on
        // overflow.
        phase += ratio == 1.0f ? baseStep : uint32_t(float(baseStep) * ratio);
        buf[i] = amp * velocity * wave.At(phase);
    }
    scratch.MixInto(out, start);
}

void Instruments::Marimba(const Out& out, double time, double frequency, float velocity) {
    // Tuned bar: the fourth and tenth partials ring briefly; lower notes ring longer.
    const float tau = float(std::clamp(0.55 * std::pow(523.0 / frequency, 0.5), 0.18, 0.9));
    // The square root halves tau for every two octaves up: 523 Hz gives 0.55 s and 2092 Hz gives
    // 0.275 s. At 131 Hz it would be 1.1 s, which the clamp cuts to 0.9 s.
    const Partial p[] = {{1.0f, 1.0f, tau}, {3.98f, 0.22f, tau * 0.18f}, {9.9f, 0.05f, 0.02f}, {2.0f, 0.06f, tau * 0.4f}};
    Struck(out, time, frequency, velocity, p, 4, 0.0015f);
    // The mallet's soft knock.
    NoiseHit(out, time, 0.02, velocity * 0.05f, float(frequency * 2.0), 1.2f, 0.0005f, 0.004f, uint32_t(frequency * 7));
}

void Instruments::Celesta(const Out& out, double time, double frequency, float velocity) {
    const Partial p[] = {{1.0f, 1.0f, 0.5f}, {2.0f, 0.18f, 0.25f}, {3.0f, 0.06f, 0.12f}, {5.4f, 0.03f, 0.05f}};
    Struck(out, time, frequency, velocity, p, 4, 0.001f);
}

// `length` scales the decay times and is not the duration itself: at 1.0 the fundamental has a tau
// of 0.6 s and the render lasts 3.3 s.
void Instruments::Bell(const Out& out, double time, double frequency, float velocity, float length) {
    const Partial p[] = {{1.0f, 1.0f, 0.6f * length},
                         {2.0f, 0.35f, 0.35f * length},
                         {3.01f, 0.18f, 0.2f * length},
                         {4.17f, 0.1f, 0.12f * length},
                         {5.43f, 0.05f, 0.07f * length}};
    Struck(out, time, frequency, velocity, p, 5, 0.0008f);
}

void Instruments::Pluck(const Out& out, double time, double frequency, float velocity) {
    const Partial p[] = {
        {1.0f, 1.0f, 0.7f}, {2.0f, 0.45f, 0.35f}, {3.0f, 0.22f, 0.2f}, {4.0f, 0.1f, 0.12f}, {5.0f, 0.05f, 0.08f}};
    Struck(out, time, frequency, velocity, p, 5, 0.003f);
}

void Instruments::Ocarina(const Out& out, double time, double duration, double frequency, float velocity) {
    Envelope e{0.05f, 0.4f, 0.85f, 0.08f};
    Held(out, time, duration, frequency, velocity, Wavetable::Soft(), e, 0.006f, 5.2f, 0.985f, 0.04f);
    // A breath at the start.
    NoiseHit(out, time, 0.08, velocity * 0.05f, float(frequency * 3), 2.0f, 0.01f, 0.03f, uint32_t(frequency * 3));
}

// Plays a chord in stereo: each note is rendered slightly flat for the left and slightly sharp for
// the right, and the whole chord shares one envelope. `out.pan` is not used, and the notes are
// summed without dividing by `count`.
void Instruments::Pad(const Out& out, double time, double duration, const double* frequencies, int count, float velocity) {
    if (!out.dry || count <= 0) return;
    constexpr float ATTACK = 0.45f, RELEASE = 0.3f, DETUNE = 0.0029f;
    const long held = std::max(1L, long(duration * RATE));
    const long length = held + long(5.0f * RELEASE * RATE);
    thread_local std::vector<float> env, left, right;   // reused; tunes may be made on two threads at once
    env.assign(size_t(length), 0.0f);
    left.assign(size_t(length), 0.0f);
    right.assign(size_t(length), 0.0f);
    const float attackStep = 1.0f / (ATTACK * RATE);
    const float releaseFall = std::exp(-1.0f / (RELEASE * RATE));
    float level = 0.0f;
    for (long i = 0; i < length; ++i) {
        // The release falls from the level actually reached: a chord held for 0.2 s gets to about
        // 0.44 of the 0.45 s attack and fades from there.
        if (i < held) level = std::min(1.0f, level + attackStep);
        else level *= releaseFall;
        env[size_t(i)] = level * velocity;
    }
    const Wavetable& warm = Wavetable::Warm();
    for (int k = 0; k < count; ++k) {
        for (int side = 0; side < 2; ++side) {
            float* buf = side ? right.data() : left.data();
            // A detune of 0.0029 is about 5 cents: 440 Hz becomes 438.7 Hz on the left and 441.3
            // Hz on the right, and the small crossfeed below lets the two beat slowly.
            const uint32_t step = Wavetable::Step(frequencies[k] * (side ? 1.0 + DETUNE : 1.0 - DETUNE));
            uint32_t phase = Wavetable::PhaseOf(0.37 * k + 0.5 * side);
            for (long i = 0; i < length; ++i) {
                buf[i] += warm.At(phase);
                phase += step;
            }
        }
    }
    // Mostly apart, a little of each side in the other.
    for (long i = 0; i < length; ++i) {
        const float l = left[size_t(i)], r = right[size_t(i)];
        left[size_t(i)] = (0.85f * l + 0.25f * r) * env[size_t(i)];
        right[size_t(i)] = (0.85f * r + 0.25f * l) * env[size_t(i)];
    }
    const long start = SoundBuffer::FrameAt(time);
    out.dry->MixStereo(start, left.data(), right.data(), size_t(length));
    if (out.send) {
        // The left buffer is reused for the mono send, so the stereo mix has to come first.
        for (long i = 0; i < length; ++i) left[size_t(i)] = 0.5f * (left[size_t(i)] + right[size_t(i)]);
        out.send->Mix(start, left.data(), size_t(length), out.sendLevel, out.sendLevel);
    }
}

void Instruments::Bass(const Out& out, double time, double duration, double frequency, float velocity) {
    Envelope e{0.006f, 0.25f, 0.45f, 0.05f};
    Held(out, time, duration, frequency, velocity, Wavetable::Soft(), e);
    // The octave above is held for at most 80 ms, so it colours only the start of a longer note.
    Held(out, time, std::min(duration, 0.08), frequency * 2.0, velocity * 0.12f, Wavetable::Sine(),
         Envelope{0.003f, 0.05f, 0.0f, 0.02f});
}

void Instruments::Chip(const Out& out, double time, double duration, double frequency, float velocity) {
    Envelope e{0.004f, 0.15f, 0.55f, 0.04f};
    Held(out, time, duration, frequency, velocity, Wavetable::Square(), e, 0.008f, 6.0f);
}

void Instruments::Brass(const Out& out, double time, double duration, double frequency, float velocity) {
    Envelope e{0.03f, 0.3f, 0.75f, 0.12f};
    Held(out, time, duration, frequency, velocity, Wavetable::Saw(), e, 0.005f, 5.5f, 0.97f, 0.05f);
}

void Instruments::Kick(const Out& out, double time, float velocity) {
    Sweep(out, time, 0.3, 130.0, 45.0, velocity, 0.001f, 0.09f, Wavetable::Sine());
    NoiseHit(out, time, 0.01, velocity * 0.15f, 3000.0f, 0.8f, 0.0005f, 0.002f, 77u);
}

void Instruments::Snare(const Out& out, double time, float velocity, uint32_t seed) {
    Sweep(out, time, 0.12, 240.0, 170.0, velocity * 0.5f, 0.001f, 0.04f, Wavetable::Sine());
    NoiseHit(out, time, 0.25, velocity * 0.7f, 3500.0f, 0.6f, 0.001f, 0.06f, seed);
}

void Instruments::HiHat(const Out& out, double time, float velocity, uint32_t seed, bool open) {
    NoiseHit(out, time, open ? 0.4 : 0.08, velocity, 9000.0f, 1.0f, 0.0005f, open ? 0.12f : 0.018f, seed);
}

void Instruments::Shaker(const Out& out, double time, float velocity, uint32_t seed) {
    NoiseHit(out, time, 0.12, velocity, 7000.0f, 0.9f, 0.012f, 0.03f, seed);
}

void Instruments::WoodBlock(const Out& out, double time, float velocity, double frequency) {
    const Partial p[] = {{1.0f, 1.0f, 0.035f}, {2.7f, 0.4f, 0.015f}};
    Struck(out, time, frequency, velocity, p, 2, 0.0005f);
}

void Instruments::Cymbal(const Out& out, double time, float velocity, uint32_t seed, float length) {
    NoiseHit(out, time, length * 1.5, velocity, 8000.0f, 0.5f, 0.001f, length * 0.3f, seed);
    // Each layer runs for five of its own time constants, and the different seed keeps this one
    // from repeating the noise of the first.
    NoiseHit(out, time, length, velocity * 0.4f, 4500.0f, 1.5f, 0.001f, length * 0.2f, seed + 1);
}

void Instruments::Sparkle(const Out& out, double time, double duration, int count, float velocity, uint32_t seed) {
    Noise n(seed);
    for (int i = 0; i < count; ++i) {
        // Each glint stays in the first nine tenths of its own slot, so they keep their order and
        // spread evenly: with 8 over 0.5 s, the one at i = 3 falls between 187.5 and about 244 ms.
        const double t = time + duration * (double(i) + n.Range(0.0f, 0.9f)) / count;
        const double f = Midi(96 + std::floor(n.Range(0.0f, 12.0f)));
        Out o = out;
        o.pan = n.Range(-0.8f, 0.8f);
        const Partial p[] = {{1.0f, 1.0f, 0.12f}, {2.76f, 0.25f, 0.05f}};
        Struck(o, t, f, velocity * n.Range(0.5f, 1.0f), p, 2, 0.0005f);
    }
}

void Instruments::NoiseHit(const Out& out, double time, double length, float velocity, float frequency, float q,
                           float attack, float tau, uint32_t seed) {
    if (!out.dry) return;
    Noise n(seed);
    Filter band(Filter::Type::BandPass, frequency, q);
    const long start = SoundBuffer::FrameAt(time);
    // Rendering stops here whatever level is left, so `length` has to span a few `tau`: a closed
    // hi-hat passes 0.08 s against 0.018 s, about 4.4 of them, which leaves roughly 1%.
    const long frames = long(length * RATE);
    const long attackFrames = std::max(1L, long(attack * RATE));
    const float fall = std::exp(-1.0f / (std::max(tau, 1e-4f) * RATE));
    // Band-passed noise loses level as the band narrows; this keeps velocity meaningful.
    const float makeUp = std::sqrt(std::max(q, 0.3f)) * 2.0f;
    float env = 1.0f;
    Scratch& scratch = Shared();
    float* buf = scratch.Begin(frames);
    for (long i = 0; i < frames; ++i) {
        // `env` stays at 1 until the attack is over, so the decay starts from full level however
        // long the attack was.
        float a = i < attackFrames ? float(i) / float(attackFrames) : (env *= fall);
        buf[i] = band.Process(n.Next()) * a * velocity * makeUp;
    }
    scratch.MixInto(out, start);
}

void Instruments::Sweep(const Out& out, double time, double length, double f0, double f1, float velocity, float attack,
                        float tau, const Wavetable& wave) {
    if (!out.dry) return;
    const long start = SoundBuffer::FrameAt(time);
    const long frames = std::max(1L, long(length * RATE));
    const long attackFrames = std::max(1L, long(attack * RATE));
    const float fall = std::exp(-1.0f / (std::max(tau, 1e-4f) * RATE));
    // A constant factor per sample moves the pitch by equal musical intervals, so both frequencies
    // must be above zero. The kick's 130 to 45 Hz over 0.3 s passes about 76 Hz at 0.15 s, not the
    // average of 87.5.
    const double ratio = std::pow(f1 / f0, 1.0 / double(frames));
    double f = f0;
    uint32_t phase = 0;
    float env = 1.0f;
    Scratch& scratch = Shared();
    float* buf = scratch.Begin(frames);
    for (long i = 0; i < frames; ++i) {
        float a = i < attackFrames ? float(i) / float(attackFrames) : (env *= fall);
        buf[i] = wave.At(phase) * a * velocity;
        phase += Wavetable::Step(f);
        f *= ratio;
    }
    scratch.MixInto(out, start);
}
