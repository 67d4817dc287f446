/*
 * Turns a kind number into a finished ornament model. Register gives AssetRegistry one callback
 * per path; the callback runs Object, which picks a builder from OBJECTS, lets it fill a fresh
 * MeshKit, bakes the triangles into one mesh and fits a box collider to its bounds. The builders
 * treat y = 0 as the ground and share only the kit they are handed. They pop each transform they
 * push, since a leftover one would displace whatever is added next.
 */
#include "assets/models/ObjectModels.h"

#include <cmath>
#include <cstdio>

#include "assets/Palette.h"
#include "assets/models/MeshKit.h"
#include "engine/content/AssetRegistry.h"

using namespace Palette;

namespace {
constexpr float kPi = 3.14159265358979f;

// Grows from `at` inside whatever transform the caller has pushed. The cup starts at 0.3, the
// height of the stem.
void Tulip(MeshKit& k, const glm::vec3& at, const glm::vec4& c) {
    k.Cylinder(at, 0.02f, 0.02f, 0.3f, 4, STEM);
    k.Push(at + glm::vec3(0, 0.3f, 0));
    k.Cylinder({0, 0, 0}, 0.05f, 0.09f, 0.14f, 5, c, 0);
    k.Pop();
    k.Push(at + glm::vec3(0, 0.05f, 0), {30, 40, 0});
    k.Extrude(MeshKit::LeafOutline(0.2f, 0.08f), 0.02f, LEAF);
    k.Pop();
}

void Bunny(MeshKit& k, const glm::vec4& c, float s) {
    // a sitting bunny sculpture: body, head, ears
    k.Sphere({0, 0.35f * s, -0.05f * s}, glm::vec3(0.32f, 0.34f, 0.38f) * s, c, 1);
    k.Sphere({0, 0.78f * s, 0.12f * s}, glm::vec3(0.28f, 0.26f, 0.26f) * s, c, 1);
    for (int side = -1; side <= 1; side += 2) {
        // The ear's sphere is centred one vertical radius (0.22) above this pivot, so it turns
        // about its lower tip. The roll is -10 degrees at side = 1 and +10 at -1, spreading the
        // tips outwards.
        k.Push(glm::vec3(float(side) * 0.11f, 0.98f, 0.08f) * s, {-8, 0, float(-side) * 10.0f});
        k.Sphere({0, 0.22f * s, 0}, glm::vec3(0.07f, 0.22f, 0.045f) * s, c, 1);
        k.Pop();
    }
    k.Sphere({0, 0.3f * s, -0.45f * s}, glm::vec3(0.1f) * s, Shade(c, 0.1f), 0);
}

// Points up from a hub at the origin: length 1.5 covers y 0.15 to 1.65. The spar is 0.06 deep
// against the blade's 0.04, so it stands out 0.01 on both faces.
void Blade(MeshKit& k, float length, const glm::vec4& c) {
    k.BevelBox({0, length * 0.5f + 0.15f, 0}, {0.36f, length, 0.04f}, 0.015f, c);
    k.Box({0, length * 0.5f + 0.15f, 0.0f}, {0.04f, length, 0.06f}, WOOD_DARK);
}

// ---- the ornaments, by kind ----------------------------------------------------------------

// A round flower bed.
void FlowerBed(MeshKit& k) {
    k.Cylinder({0, 0, 0}, 0.9f, 0.85f, 0.3f, 10, STONE_WARM, 0);
    k.Cylinder({0, 0.3f, 0}, 0.78f, 0.78f, 0.02f, 10, SOIL, 0);
    for (int i = 0; i < 9; ++i) {
        float a = float(i) / 9.0f * 2.0f * kPi, r = i % 3 == 0 ? 0.2f : 0.55f;
        const glm::vec4 cols[] = {ROOF, GOLD, BLOSSOM, WHITE};
        Tulip(k, {std::cos(a) * r, 0.3f, std::sin(a) * r}, cols[i % 4]);
    }
}

// A wooden bench.
void Bench(MeshKit& k) {
    for (int s = -1; s <= 1; s += 2) {
        k.BevelBox({float(s) * 0.7f, 0.2f, 0}, {0.1f, 0.4f, 0.5f}, 0.02f, WOOD_DARK);
        k.BevelBox({float(s) * 0.7f, 0.55f, -0.22f}, {0.1f, 0.5f, 0.08f}, 0.02f, WOOD_DARK);
    }
    for (int i = 0; i < 3; ++i) k.BevelBox({0, 0.43f, -0.16f + 0.16f * float(i)}, {1.7f, 0.05f, 0.13f}, 0.02f, WOOD);
    for (int i = 0; i < 2; ++i) k.BevelBox({0, 0.62f + 0.16f * float(i), -0.25f}, {1.7f, 0.11f, 0.04f}, 0.015f, WOOD_LIGHT);
}

// A lamp post with a warm lantern.
void LampPost(MeshKit& k) {
    k.Cylinder({0, 0, 0}, 0.22f, 0.18f, 0.15f, 6, STONE_DARK);
    k.Cylinder({0, 0.15f, 0}, 0.06f, 0.05f, 1.9f, 6, Rgb(90, 96, 110));
    // Lantern and roof share this turn, so their four sides stay aligned. Heights chain: pole to
    // 0.15 + 1.9 = 2.05, lantern to 2.37, roof to 2.59, inside the gold ball.
    k.Push({0, 2.05f, 0}, {0, 45, 0});
    k.Cylinder({0, 0, 0}, 0.12f, 0.2f, 0.32f, 4, WINDOW_WARM, 0);
    k.Cone({0, 0.32f, 0}, 0.28f, 0.22f, 4, Rgb(90, 96, 110));
    k.Pop();
    k.Sphere({0, 2.62f, 0}, glm::vec3(0.05f), GOLD, 0);
    Tulip(k, {0.25f, 0.0f, 0.1f}, BLOSSOM);
}

// A carrot statue on a plinth.
void CarrotStatue(MeshKit& k) {
    k.BevelBox({0, 0.2f, 0}, {0.9f, 0.4f, 0.9f}, 0.06f, STONE_LIGHT);
    // Turned upside down, the cone hangs from 1.35 and its tip lands at 1.35 - 0.95 = 0.4, the top
    // of the plinth.
    k.Push({0, 1.35f, 0}, {180, 0, 0});
    k.Cone({0, 0, 0}, 0.3f, 0.95f, 7, CARROT, 0);
    k.Pop();
    k.Sphere({0, 1.35f, 0}, {0.3f, 0.06f, 0.3f}, CARROT, 1);
    for (int i = 0; i < 5; ++i) {
        k.Push({0, 1.38f, 0}, {14, float(i) * 72.0f, 0});
        k.Extrude(MeshKit::LeafOutline(0.6f, 0.22f), 0.04f, i % 2 ? LEAF_LIGHT : LEAF);
        k.Pop();
    }
}

void Swing(MeshKit& k) {
    for (int s = -1; s <= 1; s += 2)
        for (int f = -1; f <= 1; f += 2) {
            // The lean is opposite to the sign of f, bringing each front and back pair together:
            // 1.85 * sin(12 degrees) is about 0.38 against the 0.35 offset, so they cross near y =
            // 1.8, where the bar lies.
            k.Push({float(s) * 0.8f, 0, float(f) * 0.35f}, {float(-f) * 12.0f, 0, 0});
            k.Cylinder({0, 0, 0}, 0.06f, 0.05f, 1.85f, 5, WOOD);
            k.Pop();
        }
    // A cylinder grows along y; the 90-degree roll lays it along x, and the base at -0.95, half
    // its length, centres it.
    k.Push({0, 1.8f, 0}, {0, 0, 90});
    k.Cylinder({0, -0.95f, 0}, 0.06f, 0.06f, 1.9f, 6, WOOD_DARK);
    k.Pop();
    for (int s = -1; s <= 1; s += 2) k.Cylinder({float(s) * 0.3f, 0.5f, 0}, 0.015f, 0.015f, 1.3f, 3, CREAM);
    k.BevelBox({0, 0.5f, 0}, {0.75f, 0.06f, 0.3f}, 0.02f, ROOF);
}

// A stone well with a little roof.
void Well(MeshKit& k) {
    k.Cylinder({0, 0, 0}, 0.65f, 0.62f, 0.65f, 10, STONE, 0);
    k.Cylinder({0, 0.6f, 0}, 0.5f, 0.5f, 0.02f, 10, WATER_DEEP, 0);
    for (int s = -1; s <= 1; s += 2) k.BevelBox({float(s) * 0.55f, 1.0f, 0}, {0.08f, 0.9f, 0.08f}, 0.02f, WOOD);
    // Extrude runs along z, so this yaw lays the ridge along x, in line with the two posts.
    k.Push({0, 1.5f, 0}, {0, 90, 0});
    k.Extrude({{-0.65f, 0}, {0.65f, 0}, {0, 0.45f}}, 1.4f, ROOF, ROOF_DARK);
    k.Pop();
    k.Push({0, 1.15f, 0}, {0, 0, 90});
    k.Cylinder({0, -0.5f, 0}, 0.05f, 0.05f, 1.0f, 6, WOOD_DARK);
    k.Pop();
    k.Cylinder({0, 0.75f, 0}, 0.12f, 0.1f, 0.2f, 6, WOOD);
}

void Signpost(MeshKit& k) {
    k.Cylinder({0, 0, 0}, 0.07f, 0.06f, 1.6f, 5, WOOD_DARK);
    const glm::vec4 cols[] = {WOOD_LIGHT, Shade(UI_GREEN, 0.2f), Shade(UI_PINK, 0.3f)};
    for (int i = 0; i < 3; ++i) {
        k.Push({0, 1.35f - 0.3f * float(i), 0}, {0, float(i) * 70.0f - 30.0f, 0});
        k.Extrude({{0.05f, -0.1f}, {0.6f, -0.1f}, {0.75f, 0}, {0.6f, 0.1f}, {0.05f, 0.1f}}, 0.05f, cols[i], WOOD_DARK);
        k.Pop();
    }
    k.Sphere({0, 1.62f, 0}, glm::vec3(0.08f), GOLD, 0);
}

void HayBales(MeshKit& k) {
    k.Push({-0.3f, 0.35f, 0}, {0, 0, 90});
    k.Cylinder({0, -0.4f, 0}, 0.35f, 0.35f, 0.8f, 9, COAT_WHEAT, 0);
    k.Pop();
    k.BevelBox({0.45f, 0.25f, 0.2f}, {0.7f, 0.5f, 0.5f}, 0.08f, Shade(CORN, -0.15f));
    k.BevelBox({0.1f, 0.95f, 0.05f}, {0.7f, 0.45f, 0.5f}, 0.08f, Shade(CORN, -0.05f));
    for (float y : {0.15f, 0.35f}) k.Box({0.45f, y, 0.2f}, {0.71f, 0.03f, 0.51f}, WOOD_DARK);
}

void MushroomHouse(MeshKit& k) {
    k.Cylinder({0, 0, 0}, 0.5f, 0.42f, 0.9f, 8, CREAM, 0);
    k.Sphere({0, 1.05f, 0}, {0.85f, 0.5f, 0.85f}, ROOF, 1);
    for (int i = 0; i < 6; ++i) {
        // 1.05 radians is a little over 60 degrees, so six steps make about one full turn (6.3
        // against 6.283).
        float a = float(i) * 1.05f;
        k.Sphere({std::cos(a) * 0.55f, 1.25f + 0.1f * float(i % 2), std::sin(a) * 0.55f}, {0.12f, 0.06f, 0.12f}, WHITE, 0);
    }
    k.Push({0, 0.0f, 0.44f});
    k.Extrude({{-0.15f, 0}, {0.15f, 0}, {0.15f, 0.35f}, {0.0f, 0.46f}, {-0.15f, 0.35f}}, 0.04f, DOOR);
    k.Pop();
    k.Push({0.32f, 0.6f, 0.32f}, {0, 45, 90});
    k.Cylinder({0, 0, 0}, 0.1f, 0.1f, 0.03f, 8, WINDOW_WARM, 0);
    k.Pop();
}

void Fountain(MeshKit& k) {
    k.Cylinder({0, 0, 0}, 1.05f, 1.0f, 0.35f, 12, STONE_LIGHT, 0);
    k.Cylinder({0, 0.3f, 0}, 0.9f, 0.9f, 0.02f, 12, WATER, 0);
    k.Cylinder({0, 0.3f, 0}, 0.14f, 0.12f, 0.8f, 8, STONE, 0);
    k.Cylinder({0, 1.05f, 0}, 0.25f, 0.45f, 0.18f, 10, STONE_LIGHT, 0);
    k.Cylinder({0, 1.2f, 0}, 0.38f, 0.38f, 0.02f, 10, WATER, 0);
    k.Sphere({0, 1.38f, 0}, {0.1f, 0.2f, 0.1f}, Shade(WATER, 0.4f), 1);
}

// A picnic table with a parasol.
void PicnicTable(MeshKit& k) {
    k.BevelBox({0, 0.55f, 0}, {1.4f, 0.08f, 0.8f}, 0.02f, WOOD);
    for (int s = -1; s <= 1; s += 2) {
        k.BevelBox({float(s) * 0.55f, 0.27f, 0}, {0.08f, 0.55f, 0.7f}, 0.02f, WOOD_DARK);
        k.BevelBox({0, 0.3f, float(s) * 0.65f}, {1.3f, 0.06f, 0.25f}, 0.02f, WOOD_LIGHT);
    }
    k.Cylinder({0, 0.55f, 0}, 0.03f, 0.03f, 1.3f, 5, CREAM);
    // Eight wedges of 45 degrees close the circle, and the even count lets the two colours
    // alternate all the way round.
    for (int i = 0; i < 8; ++i) {
        k.Push({0, 1.85f, 0}, {0, float(i) * 45.0f, 0});
        // This winding faces down, giving the underside of the canvas.
        k.Triangle({0, 0.15f, 0}, {std::cos(0.0f) * 1.0f, -0.2f, std::sin(0.0f)},
                   {std::cos(kPi / 4) * 1.0f, -0.2f, std::sin(kPi / 4)}, i % 2 ? WHITE : UI_PINK);
        // The same corners with the last two swapped face up; a single sheet would have only one
        // outward side.
        k.Triangle({0, 0.15f, 0}, {std::cos(kPi / 4) * 1.0f, -0.2f, std::sin(kPi / 4)},
                   {std::cos(0.0f) * 1.0f, -0.2f, std::sin(0.0f)}, i % 2 ? WHITE : UI_PINK);
        k.Pop();
    }
    k.Sphere({0.3f, 0.68f, 0.1f}, glm::vec3(0.1f), APPLE, 0);
}

void BunnyStatue(MeshKit& k) {
    k.BevelBox({0, 0.15f, 0}, {1.0f, 0.3f, 1.0f}, 0.06f, STONE_DARK, STONE);
    k.Push({0, 0.3f, 0});
    Bunny(k, STONE_LIGHT, 1.0f);
    k.Pop();
}

void Windmill(MeshKit& k) {
    k.Cylinder({0, 0, 0}, 0.85f, 0.6f, 2.6f, 8, CREAM, 0);
    k.Cone({0, 2.6f, 0}, 0.75f, 0.9f, 8, ROOF, 0);
    k.Push({0, 0, 0.78f});
    k.Extrude({{-0.2f, 0}, {0.2f, 0}, {0.2f, 0.5f}, {0, 0.65f}, {-0.2f, 0.5f}}, 0.06f, DOOR);
    k.Pop();
    k.Push({0, 1.6f, 0.72f}, {90, 0, 0});
    k.Cylinder({0, 0, 0}, 0.15f, 0.15f, 0.12f, 8, WINDOW_WARM, 0);
    k.Pop();
    // Tilts the whole cross by 20 degrees. The blades lie around z = 0.9, ahead of the tower's
    // widest radius of 0.85, and their lowest corner stays about 0.74 above the ground.
    k.Push({0, 2.35f, 0.85f}, {0, 0, 20});
    k.Sphere({0, 0, 0}, glm::vec3(0.14f), WOOD_DARK, 0);
    for (int i = 0; i < 4; ++i) {
        k.Push({0, 0, 0.05f}, {0, 0, float(i) * 90.0f});
        Blade(k, 1.5f, i % 2 ? WHITE : CREAM_DARK);
        k.Pop();
    }
    k.Pop();
}

using Builder = void (*)(MeshKit& k);

// The position in this table is the kind number. An entry beyond KINDS fails to compile, but a
// shortfall leaves null pointers that Object would call, so change both together.
constexpr Builder OBJECTS[ObjectModels::KINDS] = {
    FlowerBed, Bench,         LampPost, CarrotStatue, Swing,       Well,    Signpost,   // 0-6
    HayBales,  MushroomHouse, Fountain, PicnicTable,  BunnyStatue, Windmill};           // 7-12
}   // namespace

// Pads to two digits: 7 gives "obj/obje_07". The kind is not clamped here.
std::string ObjectModels::PathOf(int kind) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "obj/obje_%02d", kind);
    return buf;
}

Model ObjectModels::Object(int kind) {
    MeshKit k;
    // A kind outside 0..12 builds the last entry, the windmill, though the node below is still
    // named after the number passed in: 13 gives "obje_13".
    OBJECTS[kind >= 0 && kind < KINDS ? kind : KINDS - 1](k);
    Model m;
    m.root = MeshKit::Node(PathOf(kind).substr(4), k.Build());
    m.root.isStatic = true;
    m.root.collider = MeshKit::BoundsCollider(*m.root.mesh);
    return m;
}

void ObjectModels::Register() {
    // Captures kind by value: a reference would dangle once the loop has ended.
    for (int kind = 0; kind < KINDS; ++kind) AssetRegistry::RegisterModel(PathOf(kind), [kind] { return Object(kind); });
}
