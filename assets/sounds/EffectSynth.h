#pragma once
// The game's sound effects, each made by our instruments to fit its name. Looked up by
// resource name ("coin", "decision42", "walk-soil1", ...).
#include <string>
#include <vector>

#include "engine/audio/PcmClip.h"

class EffectSynth {
public:
    // Every resource name Make knows, in a stable order.
    static const std::vector<std::string>& Names();
    // The effect of that name; an empty clip for a name it does not know.
    static PcmClip Make(const std::string& name);
};
