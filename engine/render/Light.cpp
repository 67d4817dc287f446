#include "engine/render/Light.h"

#include <algorithm>

namespace {
std::vector<Light*>& Lights() {
    // Never freed: objects torn down at exit still find it.
    static auto* lights = new std::vector<Light*>();
    return *lights;
}
}  // namespace

Light::Light() { Lights().push_back(this); }
Light::~Light() { std::erase(Lights(), this); }
const std::vector<Light*>& Light::All() { return Lights(); }

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : Lights())
        if (l->type == Type::Directional && l->IsActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
    return best;
}
