#pragma once
// A small room: parallel damped combs, then a different chain of all-passes for each ear so the
// tail spreads between them.
#include <cstddef>
#include <vector>

class Reverb {
public:
    // `room` 0..1 (longer tail), `damp` 0..1 (darker tail).
    Reverb(float room, float damp);
    void Process(float in, float& left, float& right);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    float RunComb(Comb& c, float in);
    static float RunAllPass(AllPass& a, float in);
    Comb _combs[4];
    AllPass _allPasses[2][2];
    float _feedback;
    float _damp;
};
