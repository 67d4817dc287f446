/*
 * Ties each asset path to a function that synthesises its sound. RegisterGameSounds hands these
 * functions to the registry, while GameSoundPaths builds the same paths without making any sound.
 * Both take effect names and voice counts from the synths, but the three music names are written
 * out in each, so a change to one must be made in the other.
 */
#include "assets/sounds/SoundCatalog.h"

#include <cstdio>

#include "assets/sounds/EffectSynth.h"
#include "assets/sounds/MusicSynth.h"
#include "assets/sounds/VoiceSynth.h"
#include "engine/content/AssetRegistry.h"

namespace {
const char* FOLDER = "Sounds/";

// Kind 3, variant 1 gives "o_03_1".
std::string VoiceName(int kind, int variant) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "o_%02d_%d", kind, variant);
    return buf;
}
}   // namespace

void RegisterGameSounds() {
    const std::string folder = FOLDER;
    AssetRegistry::RegisterSound(folder + "main", [] { return MusicSynth::MainTheme(); });
    AssetRegistry::RegisterSound(folder + "fever", [] { return MusicSynth::FeverTheme(); });
    AssetRegistry::RegisterSound(folder + "fever_result", [] { return MusicSynth::FeverResult(); });
    // The name is captured by value because the function outlives this loop.
    for (const std::string& name : EffectSynth::Names())
        AssetRegistry::RegisterSound(folder + name, [name] { return EffectSynth::Make(name); });
    for (int kind = 0; kind < VoiceSynth::KINDS; ++kind)
        for (int variant = 0; variant < VoiceSynth::VARIANTS; ++variant)
            AssetRegistry::RegisterSound(folder + VoiceName(kind, variant),
                                         [kind, variant] { return VoiceSynth::Voice(kind, variant); });
}

std::vector<std::string> GameSoundPaths() {
    std::vector<std::string> paths = {std::string(FOLDER) + "main", std::string(FOLDER) + "fever",
                                      std::string(FOLDER) + "fever_result"};
    for (const std::string& name : EffectSynth::Names()) paths.push_back(FOLDER + name);
    for (int kind = 0; kind < VoiceSynth::KINDS; ++kind)
        for (int variant = 0; variant < VoiceSynth::VARIANTS; ++variant) paths.push_back(FOLDER + VoiceName(kind, variant));
    return paths;
}
