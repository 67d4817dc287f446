/*
 * Gives a mono signal a decaying stereo tail, one sample per call of Process; the delay lines
 * carry over between calls, so samples must come in order and each stream needs its own Reverb.
 */
#include "assets/sounds/Reverb.h"

// Feedback runs from 0.7 to 0.98 as room goes from 0 to 1, staying below 1 so the tail dies away;
// 0.55 gives 0.854.
Reverb::Reverb(float room, float damp) : _feedback(0.7f + 0.28f * room), _damp(0.4f * damp) {
    const size_t combLengths[4] = {1116, 1188, 1277, 1356};
    const size_t allPassLengths[2][2] = {{556, 441}, {579, 464}};
    for (int i = 0; i < 4; ++i) _combs[i].line.assign(combLengths[i], 0.0f);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 2; ++i) _allPasses[side][i].line.assign(allPassLengths[side][i], 0.0f);
}

float Reverb::RunComb(Comb& c, float in) {
    const float out = c.line[c.pos];
    c.store = out * (1.0f - _damp) + c.store * _damp;
    c.line[c.pos] = in + c.store * _feedback;
    if (++c.pos == c.line.size()) c.pos = 0;
    return out;
}

float Reverb::RunAllPass(AllPass& a, float in) {
    const float buffered = a.line[a.pos];
    const float out = buffered - in;
    a.line[a.pos] = in + buffered * 0.5f;
    if (++a.pos == a.line.size()) a.pos = 0;
    return out;
}

void Reverb::Process(float in, float& left, float& right) {
    float sum = 0;
    // Each run advances a comb's state, so the combs run once and both sides share the sum.
    for (Comb& c : _combs) sum += RunComb(c, in);
    float out[2];
    for (int side = 0; side < 2; ++side) {
        float v = sum;
        for (AllPass& a : _allPasses[side]) v = RunAllPass(a, v);
        out[side] = v * 0.25f;
    }
    left = out[0];
    right = out[1];
}
