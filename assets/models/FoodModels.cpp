/*
 * Models nineteen foods, the plants that carry them and the trees of ten of them, all picked by a
 * kind number. Three tables, SHAPES, PLANTS and TREES, are indexed by that number and point to
 * functions that add solids to a MeshKit; the plants mostly call back into FoodModels::Shape, so a
 * food looks the same on its own and on the field. Food, Plant and Tree each start a fresh kit,
 * run the chosen function and wrap the built mesh in a named node. Numbers outside the range fall
 * back to a default instead of reading past a table.
 */
#include "assets/models/FoodModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/Palette.h"
#include "engine/content/AssetRegistry.h"

using namespace Palette;

namespace {
constexpr float kPi = 3.14159265358979f;

// Pads the kind to two digits, so 7 with "esa/esa_" gives "esa/esa_07".
std::string Numbered(const char* prefix, int kind) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%s%02d", prefix, kind);
    return buf;
}

// The leaf grows along +y from `at` and is half as wide as it is long. The z turn acts first, then
// x, then y, so {62, 90, 0} tips it 62 degrees from upright and then swings it round towards +x.
void Leaf(MeshKit& k, const glm::vec3& at, const glm::vec3& euler, float length, const glm::vec4& c) {
    k.Push(at, euler);
    k.Extrude(MeshKit::LeafOutline(length, length * 0.5f), 0.02f, c, Shade(c, -0.15f));
    k.Pop();
}

void Stem(MeshKit& k, const glm::vec3& at, float h, const glm::vec3& euler = glm::vec3(0.0f)) {
    k.Push(at, euler);
    k.Cylinder({0, 0, 0}, 0.018f, 0.014f, h, 4, BARK);
    k.Pop();
}

// Fronds of leaves fanning out from a point.
void Fronds(MeshKit& k, const glm::vec3& at, int count, float length, float spread = 30.0f) {
    // Odd leaves are shorter and stand steeper, so the ring looks uneven: a count of 3 and a
    // spread of 20 give tilts of 20, 14 and 20 degrees at yaws 0, 120 and 240.
    for (int i = 0; i < count; ++i) {
        float yaw = float(i) * 360.0f / float(count);
        Leaf(k, at, {spread * (i % 2 ? 0.7f : 1.0f), yaw, 0}, length * (i % 2 ? 0.85f : 1.0f), i % 2 ? LEAF_LIGHT : LEAF);
    }
}

void Berry(MeshKit& k, const glm::vec3& at, float r, const glm::vec4& c) { k.Sphere(at, glm::vec3(r), c, 0); }

void Cluster(MeshKit& k, const glm::vec3& at, float r, const glm::vec4& c, int rows) {
    // a cone of small balls pointing down (grapes) or a dome (raspberries)
    for (int row = 0; row < rows; ++row) {
        // Each row up has one ball fewer and a smaller ring, ending with three balls: 4 rows give
        // 6, 5, 4 and 3. The wide row is at the bottom, so Grapes turns the cluster over to make
        // it hang, while Raspberry uses it as it is.
        int n = rows - row + 2;
        for (int i = 0; i < n; ++i) {
            float a = float(i) / float(n) * 2.0f * kPi + float(row) * 0.5f;
            float rr = r * 1.1f * float(n - 2) * 0.5f;
            k.Sphere(at + glm::vec3(std::cos(a) * rr, float(row) * r * 1.5f, std::sin(a) * rr), glm::vec3(r),
                     i % 2 ? c : Shade(c, 0.1f), 0);
        }
    }
}

void Canopy(MeshKit& k, const glm::vec3& c, float r, const glm::vec4& col, uint32_t seed) {
    k.Sphere(c, {r, r * 0.85f, r}, col, 1, 0.1f, seed);
    for (int i = 0; i < 4; ++i) {
        float a = float(i) / 4.0f * 2.0f * kPi + 0.4f;
        k.Sphere(c + glm::vec3(std::cos(a) * r * 0.65f, (i % 2 ? 0.2f : -0.2f) * r, std::sin(a) * r * 0.65f),
                 glm::vec3(r * 0.55f), i % 2 ? Shade(col, 0.08f) : Shade(col, -0.05f), 1, 0.1f, seed + uint32_t(i) + 1);
    }
}

void Trunk(MeshKit& k, float h, float r) { k.Cylinder({0, 0, 0}, r * 1.3f, r, h, 6, BARK, 10.0f); }

void SoilMound(MeshKit& k, float r) { k.Sphere({0, 0.0f, 0}, {r, r * 0.35f, r}, SOIL_DARK, 0, 0.1f, 3); }

// ---- the foods, the plants they grow on and their trees, by kind -------------------------

using Shaper = void (*)(MeshKit& k);
using Grower = void (*)(MeshKit& k, int kind);

// The foods' own shapes.

// Carrot, lying down, leaves out of its top
void Carrot(MeshKit& k) {
    // A quarter turn about z sends +y to -x, so the tip lies at 0.08 - 0.42 = -0.34 and the
    // collar, built at negative y, comes out on the +x side.
    k.Push({0.08f, 0, 0}, {0, 0, 90});
    k.Cone({0, 0, 0}, 0.11f, 0.42f, 6, CARROT, 0);
    k.Cylinder({0, -0.03f, 0}, 0.1f, 0.11f, 0.03f, 6, Shade(CARROT, 0.1f), 0);
    k.Pop();
    // The z turn points the leaves along +x, so the x turn of -30, 0 or 30 degrees doesn't spread
    // their tips; it rolls the blades about the carrot's axis.
    for (int i = -1; i <= 1; ++i) Leaf(k, {0.07f, 0, 0}, {float(i) * 30.0f, 0, -90}, 0.2f, i ? LEAF : LEAF_LIGHT);
}

void Cabbage(MeshKit& k) {
    k.Sphere({0, 0, 0}, glm::vec3(0.2f, 0.18f, 0.2f), CABBAGE, 1, 0.08f, 11);
    for (int i = 0; i < 5; ++i) {
        float a = float(i) * 72.0f;
        k.Push({0, -0.02f, 0}, {0, a, 0});
        k.Sphere({0, 0, 0.12f}, {0.15f, 0.16f, 0.07f}, Shade(CABBAGE, -0.12f), 1);
        k.Pop();
    }
}

// Lettuce: frilly layers
void Lettuce(MeshKit& k) {
    for (int i = 0; i < 7; ++i) {
        float a = float(i) * 51.0f;
        k.Push({0, -0.05f, 0}, {-25, a, 0});
        k.Sphere({0, 0.08f, 0.1f}, {0.13f, 0.12f, 0.05f}, i % 2 ? LETTUCE : Shade(LETTUCE, 0.15f), 0, 0.15f, uint32_t(i));
        k.Pop();
    }
    k.Sphere({0, 0.02f, 0}, glm::vec3(0.11f), Shade(LETTUCE, 0.25f), 1);
}

void Turnip(MeshKit& k) {
    // The 0.2 is a height on the unit ball, before the radii apply: the colours change near y =
    // -0.03 + 0.2 * 0.15 = 0.
    k.SphereTwoTone({0, -0.03f, 0}, glm::vec3(0.17f, 0.15f, 0.17f), TURNIP_TOP, TURNIP, 0.2f, 1);
    k.Push({0, -0.14f, 0}, {180, 0, 0});
    k.Cone({0, 0, 0}, 0.05f, 0.12f, 5, TURNIP);
    k.Pop();
    Fronds(k, {0, 0.1f, 0}, 3, 0.2f, 20.0f);
}

void Pumpkin(MeshKit& k) {
    for (int i = 0; i < 6; ++i) {
        float a = float(i) / 6.0f * 2.0f * kPi;
        k.Sphere({std::cos(a) * 0.1f, 0, std::sin(a) * 0.1f}, glm::vec3(0.13f, 0.15f, 0.13f),
                 i % 2 ? PUMPKIN : Shade(PUMPKIN, -0.06f), 1);
    }
    k.Cylinder({0, 0.1f, 0}, 0.03f, 0.025f, 0.1f, 5, STEM);
}

void Apple(MeshKit& k) {
    k.Sphere({0, 0, 0}, glm::vec3(0.17f, 0.16f, 0.17f), APPLE, 1);
    Stem(k, {0, 0.13f, 0}, 0.08f, {0, 0, 10});
    Leaf(k, {0.01f, 0.18f, 0}, {0, 0, -60}, 0.12f, LEAF);
}

void Orange(MeshKit& k) {
    k.Sphere({0, 0, 0}, glm::vec3(0.17f), ORANGE, 1, 0.03f, 6);
    k.Sphere({0, 0.16f, 0}, glm::vec3(0.025f), STEM, 0);
    Leaf(k, {0, 0.16f, 0}, {0, 30, -70}, 0.12f, LEAF_DARK);
}

void Blueberries(MeshKit& k) {
    for (int i = 0; i < 6; ++i) {
        float a = float(i) * 1.3f;
        Berry(k, {std::cos(a) * 0.09f * float(i % 3), float(i / 3) * 0.08f - 0.03f, std::sin(a) * 0.09f * float(i % 3)},
              0.07f, i % 2 ? BLUEBERRY : Shade(BLUEBERRY, 0.12f));
    }
    Leaf(k, {0, 0.05f, 0}, {20, 40, -50}, 0.14f, LEAF);
}

// Grapes: a bunch growing up from the stem at the origin
void Grapes(MeshKit& k) {
    // Turning the cluster over at 0.34 puts its widest row at the top and the last three balls at
    // 0.34 - 3 * 0.075 = 0.115, so the bunch hangs down but stays above the origin.
    k.Push({0, 0.34f, 0}, {180, 0, 0});
    Cluster(k, {0, 0, 0}, 0.05f, GRAPE, 4);
    k.Pop();
    Stem(k, {0, 0.3f, 0}, 0.08f);
    Leaf(k, {0, 0.36f, 0}, {0, 0, -70}, 0.16f, LEAF);
}

// Corn in its husk
void Corn(MeshKit& k) {
    k.Sphere({0, 0, 0}, {0.085f, 0.2f, 0.085f}, CORN, 1);
    for (int i = 0; i < 3; ++i) {
        float a = float(i) * 2.0f * kPi / 3.0f;
        // A leaf's flat side faces +z, and a yaw of 90 degrees minus `a` turns +z to the direction
        // of angle `a`, so each husk leaf faces outwards. The inner tilt of -18 degrees then leans
        // its tip in towards the cob.
        k.Push({std::cos(a) * 0.07f, -0.2f, std::sin(a) * 0.07f}, {0, -glm::degrees(a) + 90.0f, 0});
        k.Push({0, 0, 0}, {-18, 0, 0});
        k.Extrude(MeshKit::LeafOutline(0.32f, 0.12f), 0.02f, Shade(LEAF_LIGHT, 0.1f), LEAF);
        k.Pop();
        k.Pop();
    }
}

void Strawberry(MeshKit& k) {
    k.Push({0, 0.06f, 0}, {180, 0, 0});
    k.Cone({0, 0, 0}, 0.13f, 0.22f, 7, STRAWBERRY, 0);
    k.Pop();
    k.Sphere({0, 0.04f, 0}, {0.13f, 0.05f, 0.13f}, STRAWBERRY, 1);
    for (int i = 0; i < 5; ++i) Leaf(k, {0, 0.08f, 0}, {75, float(i) * 72.0f, 0}, 0.1f, LEAF);
    for (int i = 0; i < 14; ++i) {   // seeds on the cone's surface
        float a = float(i) * 2.4f, y = 0.02f - 0.15f * float(i % 4) / 3.0f;
        // The cone's radius grows evenly from 0 at its tip, y = -0.16, to 0.13 over a height of
        // 0.22. At y = 0.02 that gives 0.106, and taking off 0.002 sinks the seed slightly into
        // the skin.
        float r = 0.13f * (y + 0.16f) / 0.22f - 0.002f;
        k.Sphere({std::cos(a) * r, y, std::sin(a) * r}, glm::vec3(0.008f), Shade(CORN, 0.3f), 0);
    }
}

// Raspberry dome
void Raspberry(MeshKit& k) {
    Cluster(k, {0, -0.06f, 0}, 0.045f, RASPBERRY, 3);
    for (int i = 0; i < 3; ++i) Leaf(k, {0, 0.07f, 0}, {60, float(i) * 120.0f, 0}, 0.08f, LEAF);
}

// Kiwi, one whole and one half showing its green
void Kiwi(MeshKit& k) {
    k.Sphere({-0.06f, 0, 0}, {0.11f, 0.1f, 0.14f}, KIWI, 1, 0.05f, 12);
    k.Push({0.11f, -0.02f, 0}, {0, 0, 90});
    k.Cylinder({0, -0.04f, 0}, 0.1f, 0.1f, 0.06f, 9, KIWI, 0);
    k.Cylinder({0, 0.02f, 0}, 0.09f, 0.09f, 0.005f, 9, KIWI_FLESH, 0);
    k.Cylinder({0, 0.025f, 0}, 0.035f, 0.035f, 0.004f, 7, CREAM, 0);
    k.Pop();
}

void Peach(MeshKit& k) {
    k.Sphere({0, 0, 0}, glm::vec3(0.17f, 0.16f, 0.16f), PEACH, 1);
    k.Sphere({0.05f, 0.02f, 0.08f}, glm::vec3(0.12f), Shade(PEACH, -0.06f), 1);
    Leaf(k, {0, 0.14f, 0}, {0, 0, -55}, 0.13f, LEAF);
    Leaf(k, {0, 0.14f, 0}, {0, 90, 50}, 0.1f, LEAF_LIGHT);
}

// Two bananas, each a short chain of tubes along a smile
void Bananas(MeshKit& k) {
    for (int b = 0; b < 2; ++b) {
        k.Push({0, 0, float(b) * 0.09f - 0.045f}, {0, float(b) * 24.0f - 12.0f, float(b) * 10.0f});
        glm::vec3 prev;
        for (int s = 0; s <= 5; ++s) {
            // Six points, 24 degrees apart, run from -60 to 60 on a circle of radius 0.24 around
            // (0, 0.22): the middle dips to -0.02 and the ends rise to 0.1.
            float a = glm::radians(-60.0f + 24.0f * float(s));
            glm::vec3 p(std::sin(a) * 0.24f, 0.22f - std::cos(a) * 0.24f, 0);
            // The radius is 0.02 at the ends and close to 0.05 in the middle. `r0` repeats the
            // previous step's `r1`, so neighbouring tubes meet at the same width; at s = 0 nothing
            // is drawn and only `prev` is set.
            float r0 = 0.02f + 0.03f * std::sin(kPi * float(s - 1) / 5.0f),
                  r1 = 0.02f + 0.03f * std::sin(kPi * float(s) / 5.0f);
            if (s > 0) k.Tube(prev, p, r0, r1, 5, s == 1 ? Shade(BANANA, -0.3f) : BANANA);
            prev = p;
        }
        k.Pop();
    }
}

// A watermelon slice: red flesh, a pale band, green rind, black seeds
void MelonSlice(MeshKit& k) {
    // Outlines a slice 80 degrees wide around straight down, with its centre at (0, 0.14). With an
    // inner radius the outline returns along the inner arc and makes a band; with none it closes
    // on the centre point alone, since an inner arc of radius 0 would be nine copies of it.
    auto sector = [](float r0, float r1) {
        std::vector<glm::vec2> pts;
        for (int i = 0; i <= 8; ++i) {
            float a = glm::radians(-130.0f + 80.0f * float(i) / 8.0f);
            pts.emplace_back(std::cos(a) * r1, std::sin(a) * r1 + 0.14f);
        }
        if (r0 <= 0.0f) pts.emplace_back(0.0f, 0.14f);
        else
            for (int i = 8; i >= 0; --i) {
                float a = glm::radians(-130.0f + 80.0f * float(i) / 8.0f);
                pts.emplace_back(std::cos(a) * r0, std::sin(a) * r0 + 0.14f);
            }
        return pts;
    };
    k.Extrude(sector(0.0f, 0.25f), 0.11f, MELON_FLESH);
    k.Extrude(sector(0.25f, 0.27f), 0.105f, Shade(MELON_RIND, 0.6f));
    k.Extrude(sector(0.27f, 0.3f), 0.1f, MELON_RIND);
    for (int i = -1; i <= 1; ++i)
        for (int side = -1; side <= 1; side += 2)
            k.Sphere({float(i) * 0.05f, -0.02f - 0.03f * float(i * i), float(side) * 0.056f}, {0.011f, 0.018f, 0.006f}, SEED,
                     0);
}

void Pineapple(MeshKit& k) {
    k.Sphere({0, -0.04f, 0}, {0.13f, 0.18f, 0.13f}, PINEAPPLE, 0, 0.05f, 16);
    for (int i = 0; i < 6; ++i) Leaf(k, {0, 0.11f, 0}, {20, float(i) * 60.0f, 0}, 0.17f, i % 2 ? LEAF_DARK : LEAF);
}

void Cherries(MeshKit& k) {
    for (int s = -1; s <= 1; s += 2) {
        k.Sphere({float(s) * 0.08f, -0.08f, 0}, glm::vec3(0.085f), CHERRY, 1);
        // The stems lean inwards by 22 degrees, so they meet close to the middle: 0.07 - 0.18 *
        // sin(22°) is about 0.003, just above the leaf's base.
        Stem(k, {float(s) * 0.07f, 0.0f, 0}, 0.18f, {0, 0, float(s) * 22.0f});
    }
    Leaf(k, {0, 0.16f, 0}, {0, 0, -70}, 0.11f, LEAF);
}

void Mango(MeshKit& k) {
    k.Sphere({0, 0, 0}, {0.13f, 0.17f, 0.12f}, MANGO, 1);
    k.Sphere({0.05f, 0.06f, 0.04f}, {0.09f, 0.1f, 0.08f}, Shade(APPLE, 0.25f), 1);
    Leaf(k, {0, 0.15f, 0}, {0, 0, -60}, 0.14f, LEAF_DARK);
}

// The position in this table is the food's kind, and PLANTS and TREES use the same order. Add or
// move a food in all three together, and check the kind numbers written out in the plant and tree
// functions. A gap here or in PLANTS would be a null pointer that gets called without a check.
constexpr Shaper SHAPES[FoodModels::KINDS] = {
    Carrot,     Cabbage,   Lettuce, Turnip, Pumpkin, Apple,      Orange,    Blueberries, Grapes, Corn,   // 0-9
    Strawberry, Raspberry, Kiwi,    Peach,  Bananas, MelonSlice, Pineapple, Cherries,    Mango};         // 10-18

// The plants on a farm field.

// Carrot: orange shoulder in a mound, big fronds
void CarrotPlant(MeshKit& k, int) {
    SoilMound(k, 0.2f);
    k.Cylinder({0, 0.02f, 0}, 0.1f, 0.085f, 0.06f, 6, CARROT, 0);
    Fronds(k, {0, 0.08f, 0}, 5, 0.3f, 18.0f);
}

// A vegetable sitting in its mound, the pineapple on its rosette
void InMound(MeshKit& k, int kind) {
    SoilMound(k, 0.22f);
    // The lift suits how far each shape reaches below its own origin: the pineapple goes down to
    // about -0.22 and needs 0.34 to clear the mound, while the turnip gets only 0.08, so its body
    // is partly buried.
    float y = kind == 4 ? 0.15f : kind == 16 ? 0.34f : 0.14f;
    if (kind == 3) y = 0.08f;
    if (kind == 16)
        for (int i = 0; i < 8; ++i) Leaf(k, {0, 0.05f, 0}, {62, float(i) * 45.0f, 0}, 0.3f, i % 2 ? LEAF_DARK : LEAF);
    if (kind == 4) Leaf(k, {0.12f, 0.02f, 0.1f}, {80, 40, 0}, 0.24f, LEAF);
    k.Push({0, y, 0});
    FoodModels::Shape(k, kind);
    k.Pop();
}

// Corn stalk with a cob
void CornStalk(MeshKit& k, int) {
    k.Cylinder({0, 0, 0}, 0.035f, 0.025f, 1.0f, 5, STEM);
    for (int i = 0; i < 4; ++i)
        Leaf(k, {0, 0.2f + 0.18f * float(i), 0}, {55, float(i) * 95.0f, 0}, 0.35f, i % 2 ? LEAF_LIGHT : LEAF);
    Leaf(k, {0, 0.95f, 0}, {0, 0, 0}, 0.15f, Shade(CORN, -0.3f));
    k.Push({0.06f, 0.62f, 0}, {0, 0, -20});
    FoodModels::Shape(k, 9);
    k.Pop();
}

void StrawberryPlant(MeshKit& k, int) {
    for (int i = 0; i < 6; ++i) Leaf(k, {0, 0.02f, 0}, {68, float(i) * 60.0f, 0}, 0.22f, i % 2 ? LEAF_LIGHT : LEAF);
    k.Push({0.1f, 0.1f, 0.08f}, glm::vec3(0), glm::vec3(0.8f));
    FoodModels::Shape(k, 10);
    k.Pop();
    k.Push({-0.1f, 0.08f, -0.05f}, glm::vec3(0), glm::vec3(0.65f));
    FoodModels::Shape(k, 10);
    k.Pop();
}

// Berries sitting on their bush
void OnBush(MeshKit& k, int kind) {
    k.Push({0, 0.82f, 0}, glm::vec3(0), glm::vec3(0.9f));
    FoodModels::Shape(k, kind);
    k.Pop();
}

// A bunch hanging under the palm's crown
void UnderPalmCrown(MeshKit& k, int) {
    k.Push({0, 1.55f, 0}, {0, 0, 180}, glm::vec3(1.3f));
    FoodModels::Shape(k, 14);
    k.Pop();
}

// A whole striped melon; its slot sits 0.8 below the field
void WholeMelon(MeshKit& k, int) {
    // 0.8 makes up for the lower slot; the other 0.18 is just under the melon's half-height of
    // 0.19, so it sinks 0.01 into the ground.
    k.Push({0, 0.8f + 0.18f, 0});
    k.Sphere({0, 0, 0}, {0.26f, 0.19f, 0.2f}, MELON_RIND, 1);
    for (int i = -2; i <= 2; ++i) {
        k.Push({0, 0, 0}, {float(i) * 32.0f, 0, 0});
        k.Sphere({0, 0.0f, 0.0f}, {0.262f, 0.188f, 0.03f}, Shade(MELON_RIND, -0.3f), 1);
        k.Pop();
    }
    k.Pop();
    Stem(k, {-0.26f, 0.98f, 0}, 0.08f, {0, 0, 70});
    Leaf(k, {-0.2f, 0.8f, 0.15f}, {80, 60, 0}, 0.25f, LEAF);
}

// Fruit on a tree: just the fruit, centred on its slot
void FruitOnTree(MeshKit& k, int kind) { FoodModels::Shape(k, kind); }

constexpr Grower PLANTS[FoodModels::KINDS] = {CarrotPlant,     InMound,     InMound,     InMound,     InMound,
                                              FruitOnTree,     FruitOnTree, OnBush,      FruitOnTree, CornStalk,   // 0-9
                                              StrawberryPlant, OnBush,      OnBush,      FruitOnTree, UnderPalmCrown,
                                              WholeMelon,      InMound,     FruitOnTree, FruitOnTree};   // 10-18

// The trees and bushes of the tree foods; none for the others.

// Round fruit trees; the fruit hangs around the crown's rim
void RoundFruitTree(MeshKit& k, int kind) {
    // The trunk's top at 2.0 ends inside the crown, which reaches down to about 2.55 - 1.2 * 0.85
    // = 1.53, so no gap shows between them. Keep that overlap when changing a height.
    Trunk(k, 2.0f, 0.18f);
    glm::vec4 leaves = kind == 13 ? Shade(LEAF_LIGHT, 0.05f) : kind == 6 ? LEAF_DARK : LEAF;
    float r = kind == 13 ? 1.0f : 1.2f;
    Canopy(k, {0, 2.55f, 0}, r, leaves, uint32_t(kind) * 7u);
    if (kind == 13)
        for (int i = 0; i < 5; ++i) {
            float a = float(i) * 1.25f;
            k.Sphere({std::cos(a) * 0.95f, 2.9f + 0.2f * float(i % 2), std::sin(a) * 0.95f}, glm::vec3(0.08f), BLOSSOM, 0);
        }
}

// Smaller trees with lower crowns
void SmallTree(MeshKit& k, int kind) {
    Trunk(k, 1.5f, 0.15f);
    Canopy(k, {0, 2.05f, 0}, 0.82f, kind == 17 ? LEAF : LEAF_DARK, uint32_t(kind) * 5u);
}

void BananaPalm(MeshKit& k, int) {
    k.Push({0, 0, 0}, {0, 0, 4});
    k.Cylinder({0, 0, 0}, 0.16f, 0.11f, 2.2f, 6, WOOD, 0);
    for (int i = 0; i < 5; ++i)
        k.Cylinder({0, 0.4f * float(i) + 0.2f, 0}, 0.15f - 0.01f * float(i), 0.14f - 0.01f * float(i), 0.06f, 6, BARK, 0);
    k.Pop();
    for (int i = 0; i < 7; ++i) {
        k.Push({0.1f, 2.15f, 0}, {0, float(i) * 360.0f / 7.0f, 0});
        k.Push({0, 0, 0}, {70 + 10.0f * float(i % 2), 0, 0});
        k.Extrude(MeshKit::LeafOutline(1.2f, 0.45f, 7), 0.03f, i % 2 ? LEAF : LEAF_LIGHT, LEAF_DARK);
        k.Pop();
        k.Pop();
    }
}

// A vine climbing a post and spreading over its cross bar
void Vine(MeshKit& k, int kind) {
    k.BevelBox({0, 0.9f, 0}, {0.09f, 1.8f, 0.09f}, 0.02f, WOOD);
    k.BevelBox({0, 1.74f, 0}, {0.7f, 0.07f, 0.07f}, 0.02f, WOOD_DARK);
    k.Sphere({0, 1.8f, 0}, {0.42f, 0.22f, 0.3f}, kind == 8 ? LEAF : LEAF_DARK, 1, 0.12f, uint32_t(kind));
    k.Sphere({0.22f, 1.62f, 0.06f}, glm::vec3(0.2f), Shade(kind == 8 ? LEAF : LEAF_DARK, 0.1f), 1, 0.12f,
             uint32_t(kind) + 2);
    k.Sphere({-0.24f, 1.64f, -0.04f}, glm::vec3(0.18f), Shade(kind == 8 ? LEAF : LEAF_DARK, -0.05f), 1, 0.12f,
             uint32_t(kind) + 4);
    k.Sphere({0.06f, 1.15f, 0.04f}, glm::vec3(0.2f, 0.24f, 0.18f), LEAF, 1, 0.12f, uint32_t(kind) + 6);
    k.Sphere({-0.05f, 0.65f, -0.03f}, glm::vec3(0.17f, 0.2f, 0.15f), LEAF_LIGHT, 1, 0.12f, uint32_t(kind) + 8);
    for (int i = 0; i < 4; ++i) {   // leaves up the post
        float y = 0.35f + 0.32f * float(i), a = float(i) * 100.0f;
        k.Push({0, y, 0}, {0, a, 0});
        // This offset of 0.04 is turned by the yaw pushed before it, so each leaf starts on the
        // side of the post it points away from; added to the outer push, it would stay on +x for
        // all four.
        k.Push({0.04f, 0, 0}, {0, 0, -60});
        k.Extrude(MeshKit::LeafOutline(0.2f, 0.14f), 0.02f, i % 2 ? LEAF_LIGHT : LEAF, LEAF_DARK);
        k.Pop();
        k.Pop();
    }
}

// A small round berry bush
void BerryBush(MeshKit& k, int kind) {
    k.Sphere({0, 0.42f, 0}, {0.34f, 0.38f, 0.34f}, kind == 7 ? LEAF_DARK : LEAF, 1, 0.1f, uint32_t(kind));
    k.Sphere({0.12f, 0.65f, 0.05f}, glm::vec3(0.2f), Shade(kind == 7 ? LEAF_DARK : LEAF, 0.1f), 1, 0.1f, uint32_t(kind) + 1);
    k.Cylinder({0, 0, 0}, 0.06f, 0.05f, 0.15f, 5, BARK);
}

// A null entry means that the food has no tree. Tree and Register ask HasTree before they use an
// entry.
constexpr Grower TREES[FoodModels::KINDS] = {nullptr,        nullptr,        nullptr,   nullptr,        nullptr,
                                             RoundFruitTree, RoundFruitTree, BerryBush, Vine,           nullptr,   // 0-9
                                             nullptr,        BerryBush,      Vine,      RoundFruitTree, BananaPalm,
                                             nullptr,        nullptr,        SmallTree, SmallTree};   // 10-18

bool Known(int kind) { return kind >= 0 && kind < FoodModels::KINDS; }
}   // namespace

std::string FoodModels::FoodPath(int kind) { return Numbered("esa/esa_", kind); }
std::string FoodModels::PlantPath(int kind) { return Numbered("esa/pesa_", kind); }
std::string FoodModels::TreePath(int kind) { return Numbered("esa/wesa_", kind); }

bool FoodModels::HasTree(int kind) { return Known(kind) && TREES[kind]; }

// A kind out of range gets the last shape, so both -1 and 40 give the mango.
void FoodModels::Shape(MeshKit& k, int kind) { SHAPES[Known(kind) ? kind : KINDS - 1](k); }

Model FoodModels::Food(int kind) {
    MeshKit k;
    Shape(k, kind);
    Model m;
    // Dropping the first four characters, "esa/", turns "esa/esa_07" into the node name "esa_07",
    // so the path's folder part must keep that length.
    m.root = MeshKit::Node(FoodPath(kind).substr(4), k.Build());
    m.root.collider = MeshKit::BoundsCollider(*m.root.mesh);
    return m;
}

// An unknown kind goes to FruitOnTree and on to Shape, so it shows the mango under its own number.
// No collider is set here, unlike in Food and Tree.
Model FoodModels::Plant(int kind) {
    MeshKit k;
    (Known(kind) ? PLANTS[kind] : FruitOnTree)(k, kind);
    Model m;
    m.root = MeshKit::Node(PlantPath(kind).substr(4), k.Build());
    return m;
}

// A kind without a tree gets the berry bush instead of a call through a null pointer.
Model FoodModels::Tree(int kind) {
    MeshKit k;
    (HasTree(kind) ? TREES[kind] : BerryBush)(k, kind);
    Model m;
    m.root = MeshKit::Node(TreePath(kind).substr(4), k.Build());
    m.root.collider = MeshKit::BoundsCollider(*m.root.mesh);
    return m;
}

// Registers 48 models: two for each of the 19 kinds and a tree for 10 of them. Tree paths of the
// other kinds are not registered, so ask HasTree before using one.
void FoodModels::Register() {
    for (int kind = 0; kind < KINDS; ++kind) {
        // `kind` is captured by value, so the builder doesn't depend on the loop's variable still
        // being there.
        AssetRegistry::RegisterModel(FoodPath(kind), [kind] { return Food(kind); });
        AssetRegistry::RegisterModel(PlantPath(kind), [kind] { return Plant(kind); });
        if (HasTree(kind)) AssetRegistry::RegisterModel(TreePath(kind), [kind] { return Tree(kind); });
    }
}
