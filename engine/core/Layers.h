#pragma once
// Layers by name and number. Every scene object sits on one of 32 layers; ray casts, sweeps,
// cameras and the walkable surface select objects by a mask with one bit per layer.
// The built-in layers are "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4 and
// "UI" 5; the game adds its own ("NaviMesh", "Env", "Player", ...) by code.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class SceneObject;

using LayerMask = uint32_t;

class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int TRANSPARENT_FX = 1;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int WATER = 4;
    static constexpr int UI = 5;
    static constexpr int FIRST_USER_LAYER = 8;

    static constexpr LayerMask NOTHING = 0u;
    static constexpr LayerMask EVERYTHING = 0xFFFFFFFFu;
    // What ray casts hit when no mask is given: every layer but "Ignore Raycast".
    static constexpr LayerMask DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST);

    // −1 when no layer carries the name.
    static int NameToLayer(std::string_view name);
    // "" for a number without a name or outside 0..31.
    static std::string LayerToName(int layer);

    // Names a layer number (8..31 for the game's own; the built-in names stay). Returns false
    // when the number is out of range, built in, or the name is already used by another layer.
    static bool Define(int layer, std::string_view name);
    // The layer of that name, naming the first free user layer when there is none yet; −1 when
    // every user layer is taken.
    static int Ensure(std::string_view name);

    // Bit set of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Bit(int layer) { return layer >= 0 ? (1u << (unsigned(layer) % 32u)) : 0u; }
    static constexpr bool Contains(LayerMask mask, int layer) { return (mask & Bit(layer)) != 0; }

    // Puts the object, its children and all their descendants on the layer.
    static void SetLayerRecursively(SceneObject* object, int layer);
    static void SetLayerRecursively(SceneObject* object, std::string_view name);

    // Back to the built-in names only (tests).
    static void ResetToBuiltIn();
};
