#pragma once
// The particle effects the game spawns by name, made from the engine's ready-made looks in the
// island's colours: the smoke puff of a removed farm, the poof of a new ornament, the stars of a
// farm level-up, the hit sparks, the dust of building, the fireflies over the house,
// "kirakira", the sparkle over a farm whose food is ready (a holder with the looping child
// "CFX4 Stars Inside"), and the night lamp's glow.
#include <string>
#include <vector>

class EffectTemplates {
public:
    static const std::vector<std::string>& Names();
    static void Register();
};
