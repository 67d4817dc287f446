#pragma once
// Registers every sound the game plays with the asset registry, under "Sounds/" + resource
// name: the music "main" and "fever", the effects, and the bunny voices "o_00_0".."o_19_2".
// Nothing is synthesised until a sound is first asked for.
#include <string>
#include <vector>

void RegisterGameSounds();
// Every asset path RegisterGameSounds registers.
std::vector<std::string> GameSoundPaths();
