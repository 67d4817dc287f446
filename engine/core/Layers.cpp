/*
 * Keeps one table of 32 layer names, where an empty string marks a free number, and answers
 * lookups by scanning it. Define and Ensure keep names unique, so a name leads to one number at
 * most. Unknown names travel as -1, which the mask and object functions turn into no effect.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/SceneObject.h"

namespace {
std::array<std::string, Layers::COUNT> BuiltIn() {
    std::array<std::string, Layers::COUNT> names{};
    names[Layers::DEFAULT] = "Default";
    names[Layers::TRANSPARENT_FX] = "TransparentFX";
    names[Layers::IGNORE_RAYCAST] = "Ignore Raycast";
    names[Layers::WATER] = "Water";
    names[Layers::UI] = "UI";
    return names;
}

std::array<std::string, Layers::COUNT>& Names() {
    static std::array<std::string, Layers::COUNT> names = BuiltIn();
    return names;
}

// Asks a fresh built-in table, not the current one, so names given later do not count. Numbers 3,
// 6 and 7 have no built-in name and answer false. The caller must have ruled out negative numbers.
bool IsBuiltIn(int layer) { return layer < Layers::FIRST_USER_LAYER && !BuiltIn()[size_t(layer)].empty(); }
}   // namespace

int Layers::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < COUNT; ++i)
        if (names[size_t(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= COUNT) return "";
    return Names()[size_t(layer)];
}

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= COUNT || name.empty() || IsBuiltIn(layer)) return false;
    int existing = NameToLayer(name);
    // Defining a layer again under its own name succeeds; a new name replaces the old one.
    if (existing >= 0 && existing != layer) return false;
    Names()[size_t(layer)] = std::string(name);
    return true;
}

int Layers::Ensure(std::string_view name) {
    int existing = NameToLayer(name);
    if (existing >= 0 || name.empty()) return existing;
    auto& names = Names();
    // After a reset the first new name gets 8 and the next 9.
    for (int i = FIRST_USER_LAYER; i < COUNT; ++i)
        if (names[size_t(i)].empty()) {
            names[size_t(i)] = std::string(name);
            return i;
        }
    return -1;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // "Default" and "Water" give 1 | 16 = 17; an unknown name gives -1, for which Bit returns 0.
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::SetLayerRecursively(SceneObject* object, int layer) {
    if (object && layer >= 0 && layer < COUNT) object->SetLayerRecursively(layer);
}

void Layers::SetLayerRecursively(SceneObject* object, std::string_view name) {
    SetLayerRecursively(object, NameToLayer(name));
}

void Layers::ResetToBuiltIn() { Names() = BuiltIn(); }
