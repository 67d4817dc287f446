/*
 * Builds the island's scenery in code: floor tiles, plants, rocks, fence, house, hunt stands,
 * lamp, islet, sea and clouds. A builder adds coloured primitives to a MeshKit, turns them into
 * one mesh on a root node, then sets the tag, static flag, shadows and collider where the model
 * needs them. MeshKit keeps a transform stack, so a Push must be matched by a Pop or later shapes
 * land in the wrong place. Register ties the builders to string keys in AssetRegistry, and
 * ObstaclePaths repeats some of those keys, so the two lists must change together. Random shapes
 * take their jitter from fixed seeds worked out from the variant number.
 */
#include "assets/models/EnvironmentModels.h"

#include <cmath>

#include "assets/Palette.h"
#include "assets/models/MeshKit.h"
#include "engine/content/AssetRegistry.h"

using namespace Palette;

namespace {
constexpr float kPi = 3.14159265358979f;

// A one-mesh model with a collider around its bounds.
Model Single(const std::string& name, const MeshKit& kit, const std::string& tag = "", bool isStatic = true) {
    // The node has to be made first, because the collider is measured from the mesh stored on it.
    // The box covers the whole mesh, so a small side piece such as a bush's extra ball widens the
    // collider too.
    Model m;
    m.root = MeshKit::Node(name, kit.Build());
    m.root.tag = tag;
    m.root.isStatic = isStatic;
    m.root.collider = MeshKit::BoundsCollider(*m.root.mesh);
    return m;
}

// A small tuft of grass blades: three thin cones leaning outwards.
void Tuft(MeshKit& k, const glm::vec3& at, float h, const glm::vec4& c) {
    // Steps of 2.1 radians are about 120 degrees, which spreads the three blades evenly. The
    // blades grow in turn to 0.8, 1.0 and 1.2 times h, so h = 0.2 gives 0.16, 0.2 and 0.24. The 14
    // is the lean in degrees.
    for (int i = 0; i < 3; ++i) {
        float a = float(i) * 2.1f;
        k.Push(at, glm::vec3(std::cos(a) * 14.0f, float(i) * 50.0f, std::sin(a) * 14.0f));
        k.Cone({0, 0, 0}, 0.07f, h * (0.8f + 0.2f * float(i)), 3, c);
        k.Pop();
    }
}

void Flower(MeshKit& k, const glm::vec3& at, const glm::vec4& petal) {
    // The stem ends at 0.16 and the head is centred at 0.17, so the petals, 0.02 thick either way,
    // overlap its top and leave no gap.
    k.Cylinder(at, 0.015f, 0.015f, 0.16f, 3, STEM);
    glm::vec3 head = at + glm::vec3(0, 0.17f, 0);
    for (int i = 0; i < 5; ++i) {
        float a = float(i) / 5.0f * 2.0f * kPi;
        k.Sphere(head + glm::vec3(std::cos(a) * 0.05f, 0, std::sin(a) * 0.05f), {0.04f, 0.02f, 0.04f}, petal, 0);
    }
    k.Sphere(head + glm::vec3(0, 0.01f, 0), {0.03f, 0.025f, 0.03f}, GOLD, 0);
}

void Pebble(MeshKit& k, const glm::vec3& at, float r, uint32_t seed) {
    // The height is squashed to 55% of the radius so the stone lies flat. The seed drives both the
    // jitter and the colour: odd seeds give the light stone, even seeds the darker one.
    k.Sphere(at, {r, r * 0.55f, r * 0.85f}, seed % 2 ? STONE_LIGHT : STONE, 0, 0.2f, seed);
}

// A puffy cloud of leaves made of a few jittered balls.
void Canopy(MeshKit& k, const glm::vec3& c, float r, const glm::vec4& col, uint32_t seed, int puffs = 4) {
    // The large middle ball uses the seed itself and the puffs use seed + 1 up to seed + puffs, so
    // no two balls in one canopy share a jitter. With puffs at 0 the loop is skipped and only the
    // middle ball remains.
    k.Sphere(c, {r, r * 0.9f, r}, col, 1, 0.12f, seed);
    for (int i = 0; i < puffs; ++i) {
        // The puffs are spread evenly round the circle, and seed % 7 turns the whole ring so that
        // canopies of the same size do not look alike. Odd puffs sit higher and lighter, even ones
        // lower and darker, which suggests light from above.
        float a = float(i) / float(puffs) * 2.0f * kPi + float(seed % 7);
        glm::vec3 p = c + glm::vec3(std::cos(a) * r * 0.7f, (i % 2 ? 0.15f : -0.25f) * r, std::sin(a) * r * 0.7f);
        k.Sphere(p, glm::vec3(r * 0.62f), i % 2 ? Shade(col, 0.08f) : Shade(col, -0.06f), 1, 0.12f, seed + uint32_t(i) + 1);
    }
}

void Trunk(MeshKit& k, float h, float r, const glm::vec4& c = BARK) {
    // The foot is 1.35 times wider than the top, so r is the radius at the top of the trunk.
    k.Cylinder({0, 0, 0}, r * 1.35f, r, h, 6, c, 15.0f);
    // root flares
    for (int i = 0; i < 3; ++i) {
        float a = float(i) * 2.0f * kPi / 3.0f + 0.4f;
        // The angle is negated because a positive turn about y swings +x towards -z. With the
        // minus sign the box's long x side points straight out from the trunk.
        k.Push(glm::vec3(std::cos(a) * r, 0, std::sin(a) * r), glm::vec3(0, -glm::degrees(a), 0));
        k.Box({0.08f, 0.06f, 0}, {0.28f, 0.12f, 0.12f}, Shade(c, -0.1f));
        k.Pop();
    }
}
}   // namespace

// The tile's origin is a corner, not the centre: the ground runs from -3 to 0 in x and z, with the
// grass surface at y = 0. Variant 2 is slightly lighter and variant 3 slightly darker, which
// breaks up a large lawn. Numbers other than 1 and 2 get the default details.
Model EnvironmentModels::FloorTile(int variant) {
    MeshKit k;
    glm::vec4 grass = variant == 2 ? Shade(GRASS, 0.05f) : variant == 3 ? Shade(GRASS, -0.04f) : GRASS;
    // The top must stay at y = 0: centre -0.14 plus half of 0.28. The width of 2.99 leaves a
    // hairline of 0.01 between neighbouring tiles, so their side faces do not coincide.
    k.BevelBox({-1.5f, -0.14f, -1.5f}, {2.99f, 0.28f, 2.99f}, 0.07f, Shade(grass, -0.08f), grass);
    // The soil under the grass only shows at the island's edge; a plain box keeps the 400 tiles light.
    k.Box({-1.5f, -0.66f, -1.5f}, {2.93f, 0.78f, 2.93f}, SOIL);
    // Small details near the edges; the middle stays free for farms and objects.
    switch (variant) {
        case 1:
            Tuft(k, {-0.35f, 0, -0.4f}, 0.22f, GRASS_DARK);
            Tuft(k, {-2.6f, 0, -0.55f}, 0.18f, GRASS_LIGHT);
            Tuft(k, {-0.5f, 0, -2.65f}, 0.2f, GRASS_DARK);
            Flower(k, {-2.55f, 0, -2.5f}, WHITE);
            break;
        case 2:
            k.Cylinder({-2.2f, 0.0f, -0.8f}, 0.45f, 0.42f, 0.015f, 7, GRASS_LIGHT, 10.0f);
            Pebble(k, {-0.45f, 0.02f, -2.5f}, 0.12f, 3);
            Pebble(k, {-0.65f, 0.01f, -2.35f}, 0.08f, 4);
            Tuft(k, {-2.6f, 0, -2.55f}, 0.2f, GRASS_DARK);
            Flower(k, {-0.4f, 0, -0.45f}, BLOSSOM);
            break;
        default:
            Flower(k, {-0.4f, 0, -0.6f}, GOLD);
            Flower(k, {-0.6f, 0, -0.35f}, WHITE);
            Tuft(k, {-2.55f, 0, -0.4f}, 0.22f, GRASS_LIGHT);
            Tuft(k, {-2.4f, 0, -2.6f}, 0.18f, GRASS_DARK);
            Pebble(k, {-0.4f, 0.02f, -2.6f}, 0.1f, 9);
            break;
    }
    Model m;
    m.root = MeshKit::Node("SM_Env_FloorTile_0" + std::to_string(variant), k.Build());
    m.root.tag = "Floor";
    m.root.isStatic = true;
    // The collider is the full 3.0 wide, unlike the grass, so neighbouring tiles touch and leave
    // no crack. Its top is at -0.25 + 0.25 = 0, level with the grass.
    m.root.collider = MeshKit::BoxCollider({-1.5f, -0.25f, -1.5f}, {3.0f, 0.5f, 3.0f});
    return m;
}

Model EnvironmentModels::Bush(int variant) {
    MeshKit k;
    // Variants are 31 seeds apart, far more than the few a bush uses, so no two bushes repeat a
    // jitter.
    uint32_t seed = uint32_t(variant) * 31u;
    switch (variant) {
        case 1:
            Canopy(k, {0, 0.6f, 0}, 0.75f, LEAF, seed, 5);
            k.Sphere({0.75f, 0.35f, 0.45f}, glm::vec3(0.42f), LEAF_LIGHT, 1, 0.12f, seed + 9);
            break;
        case 2:   // flowering
            Canopy(k, {0, 0.55f, 0}, 0.7f, LEAF_DARK, seed, 4);
            for (int i = 0; i < 9; ++i) {
                // Steps of 2.4 radians, close to the golden angle, scatter the blossoms without
                // visible rows. They sit in three levels by i % 3, and the ring shrinks as it
                // rises to follow the bush: level 0 has height 0.6 and radius 0.78, level 2 has
                // height 1.05 and radius 0.53.
                float a = float(i) * 2.4f, y = 0.45f + 0.45f * float(i % 3) / 2.0f;
                float r = 0.78f - 0.25f * float(i % 3) / 2.0f;
                k.Sphere({std::cos(a) * r, y + 0.15f, std::sin(a) * r}, glm::vec3(0.1f), i % 2 ? BLOSSOM : WHITE, 0);
            }
            break;
        case 3:   // berries
            Canopy(k, {-0.25f, 0.5f, 0}, 0.6f, LEAF, seed, 3);
            Canopy(k, {0.45f, 0.45f, 0.2f}, 0.5f, LEAF_LIGHT, seed + 5, 3);
            for (int i = 0; i < 8; ++i) {
                // The ring is wider in x than in z, 0.62 against 0.55, because the two canopies
                // stand side by side along x. The heights alternate between 0.55 and 0.75.
                float a = float(i) * 2.2f;
                k.Sphere({std::cos(a) * 0.62f, 0.55f + 0.2f * float(i % 2), std::sin(a) * 0.55f}, glm::vec3(0.08f),
                         STRAWBERRY, 0);
            }
            break;
        default:   // a neat round hedge
            // The hedge box is centred at half its height, so it stands exactly on the ground. The
            // two balls on top break up its straight outline.
            k.BevelBox({0, 0.5f, 0}, {1.9f, 1.0f, 1.2f}, 0.3f, LEAF_DARK, LEAF);
            k.Sphere({-0.5f, 1.05f, 0}, glm::vec3(0.42f), LEAF, 1, 0.1f, seed);
            k.Sphere({0.45f, 1.0f, 0.1f}, glm::vec3(0.36f), LEAF_LIGHT, 1, 0.1f, seed + 1);
            break;
    }
    return Single("SM_Env_Bush_0" + std::to_string(variant), k);
}

// Only 1, 5 and 11 have their own case; another number builds the group of small stones and is
// named SM_Env_Rock_012. The lowest stones reach a little below y = 0, so their jittered
// undersides do not show a gap above the ground.
Model EnvironmentModels::Rock(int variant) {
    MeshKit k;
    uint32_t seed = uint32_t(variant) * 17u + 3u;
    std::string name;
    switch (variant) {
        case 1:
            name = "SM_Env_Rock_01";
            k.Sphere({0, 0.45f, 0}, {0.85f, 0.6f, 0.7f}, STONE, 0, 0.18f, seed);
            k.Sphere({0.7f, 0.22f, 0.45f}, {0.38f, 0.3f, 0.34f}, STONE_LIGHT, 0, 0.2f, seed + 1);
            k.Sphere({-0.1f, 0.92f, 0.05f}, {0.4f, 0.14f, 0.35f}, MOSS, 0, 0.15f, seed + 2);
            break;
        case 5:
            name = "SM_Env_Rock_05";   // flat stacked stones
            // The stones sink into each other so the stack has no gaps. Before jitter the first
            // one tops out at 0.22 + 0.28 = 0.5, while the second begins at 0.58 - 0.22 = 0.36.
            k.Sphere({0, 0.22f, 0}, {0.95f, 0.28f, 0.8f}, STONE_DARK, 0, 0.12f, seed);
            k.Sphere({0.1f, 0.58f, -0.05f}, {0.65f, 0.22f, 0.55f}, STONE, 0, 0.12f, seed + 1);
            k.Sphere({0.0f, 0.86f, 0.05f}, {0.38f, 0.16f, 0.32f}, STONE_LIGHT, 0, 0.12f, seed + 2);
            break;
        case 11:
            name = "SM_Env_Rock_011";   // a big boulder with moss and a flower
            k.Sphere({0, 0.7f, 0}, {1.1f, 0.85f, 0.95f}, STONE_WARM, 0, 0.16f, seed);
            k.Sphere({-0.75f, 0.25f, 0.6f}, glm::vec3(0.35f), STONE, 0, 0.2f, seed + 1);
            k.Sphere({0.15f, 1.38f, 0.0f}, {0.62f, 0.2f, 0.5f}, MOSS, 0, 0.15f, seed + 2);
            // The stem starts at 1.5, inside the moss cap that peaks near 1.58, so the flower
            // seems to grow out of it.
            Flower(k, {0.2f, 1.5f, 0.05f}, BLOSSOM);
            break;
        default:
            name = "SM_Env_Rock_012";   // a group of small stones
            k.Sphere({-0.4f, 0.25f, -0.2f}, {0.45f, 0.32f, 0.4f}, STONE, 0, 0.2f, seed);
            k.Sphere({0.35f, 0.2f, 0.3f}, {0.36f, 0.26f, 0.32f}, STONE_LIGHT, 0, 0.2f, seed + 1);
            k.Sphere({0.45f, 0.14f, -0.45f}, {0.24f, 0.18f, 0.22f}, STONE_DARK, 0, 0.2f, seed + 2);
            Tuft(k, {-0.05f, 0, 0.55f}, 0.25f, GRASS_DARK);
            break;
    }
    return Single(name, k);
}

// Numbers without a case of their own build the oak, which Register asks for as 15. In the trees
// made with Trunk the trunk top ends inside the leaves, so a taller trunk or a higher crown has to
// be changed together with the other.
Model EnvironmentModels::Tree(int variant) {
    MeshKit k;
    uint32_t seed = uint32_t(variant) * 13u + 7u;
    switch (variant) {
        case 1:   // round broadleaf
            Trunk(k, 1.6f, 0.22f);
            Canopy(k, {0, 2.4f, 0}, 1.05f, LEAF, seed, 5);
            break;
        case 2:   // pine
            Trunk(k, 0.9f, 0.2f, BARK_DARK);
            // The tiers overlap: the first cone ends at 0.7 + 1.5 = 2.2, but the second already
            // starts at 1.55. Different turns of 10, 35 and 5 degrees keep the edges of the
            // seven-sided cones from lining up.
            k.Cone({0, 0.7f, 0}, 1.2f, 1.5f, 7, PINE, 10.0f);
            k.Cone({0, 1.55f, 0}, 0.95f, 1.35f, 7, Shade(PINE, 0.08f), 35.0f);
            k.Cone({0, 2.35f, 0}, 0.65f, 1.2f, 7, Shade(PINE, 0.16f), 5.0f);
            break;
        case 3:   // tall cypress
            Trunk(k, 0.8f, 0.18f);
            k.Sphere({0, 2.3f, 0}, {0.65f, 1.75f, 0.65f}, LEAF_DARK, 1, 0.08f, seed);
            k.Sphere({0.15f, 1.6f, 0.2f}, {0.5f, 0.9f, 0.5f}, Shade(LEAF_DARK, 0.1f), 1, 0.1f, seed + 1);
            break;
        case 4:   // blossom
            Trunk(k, 1.5f, 0.2f, BARK_DARK);
            Canopy(k, {0, 2.3f, 0}, 1.0f, BLOSSOM, seed, 5);
            for (int i = 0; i < 6; ++i) {
                float a = float(i) * 1.1f;
                k.Sphere({std::cos(a) * 1.0f, 2.0f + 0.3f * float(i % 3), std::sin(a) * 1.0f}, glm::vec3(0.12f), WHITE, 0);
            }
            break;
        case 5:   // birch: pale trunk, light leaves
            // The birch has its own cylinder instead of Trunk, which gives it a slim stem without
            // root flares. The dark marks change sides as they climb, at heights 0.35, 0.75, 1.15
            // and 1.55.
            k.Cylinder({0, 0, 0}, 0.2f, 0.15f, 2.0f, 6, CREAM, 0.0f);
            for (int i = 0; i < 4; ++i)
                k.Box({0.12f * (i % 2 ? 1.0f : -1.0f), 0.35f + 0.4f * float(i), 0.1f}, {0.12f, 0.05f, 0.12f}, SEED);
            Canopy(k, {0, 2.5f, 0}, 0.85f, LEAF_LIGHT, seed, 4);
            break;
        case 6:   // autumn
            Trunk(k, 1.4f, 0.22f);
            Canopy(k, {0, 2.2f, 0}, 1.0f, AUTUMN, seed, 5);
            break;
        case 7:   // twin pines
            k.Push({-0.45f, 0, -0.2f});
            Trunk(k, 0.7f, 0.16f, BARK_DARK);
            k.Cone({0, 0.55f, 0}, 0.85f, 1.3f, 6, PINE, 0.0f);
            k.Cone({0, 1.3f, 0}, 0.6f, 1.2f, 6, Shade(PINE, 0.12f), 30.0f);
            k.Pop();
            // The scale of 0.75 applies to everything up to the Pop, so the second pine reuses the
            // first one's numbers and comes out at 2.5 * 0.75 = 1.875 high.
            k.Push({0.55f, 0, 0.35f}, glm::vec3(0), glm::vec3(0.75f));
            Trunk(k, 0.7f, 0.16f, BARK_DARK);
            k.Cone({0, 0.55f, 0}, 0.85f, 1.3f, 6, Shade(PINE, 0.06f), 15.0f);
            k.Cone({0, 1.3f, 0}, 0.6f, 1.2f, 6, Shade(PINE, 0.18f), 45.0f);
            k.Pop();
            break;
        case 8:   // small lollipop tree with a friend bush
            Trunk(k, 1.2f, 0.14f);
            k.Sphere({0, 1.85f, 0}, glm::vec3(0.75f), Shade(LEAF_LIGHT, 0.05f), 1, 0.06f, seed);
            k.Sphere({0.75f, 0.3f, 0.4f}, glm::vec3(0.38f), LEAF, 1, 0.12f, seed + 1);
            break;
        default:   // 15: a wide old oak
            Trunk(k, 1.3f, 0.32f, BARK_DARK);
            // A roll of +30 degrees leans the bough towards -x and the -35 below leans the other
            // towards +x. Their tips end inside the left and right canopies, at about (-0.5, 1.97)
            // and (0.57, 1.92), so moving a canopy means checking its bough.
            k.Push({0, 1.1f, 0}, {0, 0, 30});
            k.Cylinder({0, 0, 0}, 0.18f, 0.12f, 1.0f, 5, BARK_DARK);
            k.Pop();
            k.Push({0, 1.1f, 0}, {0, 0, -35});
            k.Cylinder({0, 0, 0}, 0.18f, 0.12f, 1.0f, 5, BARK_DARK);
            k.Pop();
            Canopy(k, {-0.7f, 2.2f, 0}, 0.9f, LEAF_DARK, seed, 3);
            Canopy(k, {0.75f, 2.3f, 0.1f}, 0.85f, LEAF, seed + 3, 3);
            Canopy(k, {0, 2.75f, -0.1f}, 0.8f, LEAF_LIGHT, seed + 6, 3);
            break;
    }
    std::string name = variant == 15 ? "SM_Env_Tree_015" : "SM_Env_Tree_0" + std::to_string(variant);
    return Single(name, k);
}

Model EnvironmentModels::TreeLog() {
    MeshKit k;
    // The 90 degree roll lays the cylinder's y axis flat, so inside this Push y runs along the
    // log. The lift of 0.42 equals the log's radius, which lets it rest on the ground.
    k.Push({0, 0.42f, 0}, {0, 20, 90});
    k.Cylinder({0, -1.0f, 0}, 0.42f, 0.42f, 2.0f, 8, BARK, 0.0f);
    // The pale cut faces sit just outside the bark's ends, from -1.02 to -1.0 and from 1.0 to
    // 1.02. Placed flush they would share a plane with the bark and flicker.
    k.Cylinder({0, -1.02f, 0}, 0.34f, 0.34f, 0.02f, 8, WOOD_LIGHT, 0.0f);
    k.Cylinder({0, 1.0f, 0}, 0.34f, 0.34f, 0.02f, 8, WOOD_LIGHT, 0.0f);
    k.Cylinder({0, 1.02f, 0}, 0.14f, 0.14f, 0.01f, 8, WOOD, 0.0f);
    k.Pop();
    // a branch stub and moss
    k.Push({0.2f, 0.7f, 0.1f}, {-30, 20, 0});
    k.Cylinder({0, 0, 0}, 0.1f, 0.07f, 0.4f, 5, BARK);
    k.Pop();
    k.Sphere({-0.3f, 0.82f, -0.1f}, {0.4f, 0.1f, 0.25f}, MOSS, 0, 0.15f, 5);
    // a little mushroom friend
    k.Cylinder({0.9f, 0, 0.55f}, 0.05f, 0.04f, 0.16f, 5, CREAM);
    k.Sphere({0.9f, 0.17f, 0.55f}, {0.12f, 0.07f, 0.12f}, ROOF, 0);
    return Single("SM_Env_TreeLog_01", k);
}

Model EnvironmentModels::TreeStump() {
    MeshKit k;
    k.Cylinder({0, 0, 0}, 0.65f, 0.55f, 0.6f, 8, BARK, 0.0f);
    // The growth rings are stacked thin discs, each starting where the one below ends: 0.6, 0.62,
    // 0.625. The small steps keep their top faces out of one plane.
    k.Cylinder({0, 0.6f, 0}, 0.48f, 0.48f, 0.02f, 8, WOOD_LIGHT, 0.0f);
    k.Cylinder({0, 0.62f, 0}, 0.3f, 0.3f, 0.005f, 8, WOOD, 0.0f);
    k.Cylinder({0, 0.625f, 0}, 0.12f, 0.12f, 0.005f, 8, WOOD_LIGHT, 0.0f);
    for (int i = 0; i < 4; ++i) {
        float a = float(i) * kPi / 2.0f + 0.3f;
        k.Push(glm::vec3(std::cos(a) * 0.55f, 0, std::sin(a) * 0.55f), glm::vec3(0, -glm::degrees(a), 0));
        // The root reaches from 0.075 inside the Push point to 0.375 outside it, so its inner end
        // is hidden in the bark.
        k.BevelBox({0.15f, 0.08f, 0}, {0.45f, 0.16f, 0.2f}, 0.05f, BARK_DARK);
        k.Pop();
    }
    k.Cylinder({-0.75f, 0, 0.35f}, 0.05f, 0.04f, 0.2f, 5, CREAM);
    k.Sphere({-0.75f, 0.21f, 0.35f}, {0.14f, 0.08f, 0.14f}, ROOF, 0);
    k.Sphere({-0.72f, 0.26f, 0.3f}, glm::vec3(0.025f), WHITE, 0);
    return Single("SM_Env_TreeStump_01", k);
}

Model EnvironmentModels::Fence() {
    // The piece is 3 / 1.8 = 1.667 long, so at a scale of 1.8 it spans exactly one floor tile of 3
    // units. The posts and rails are derived from half and follow a change to it.
    const float half = 3.0f / 1.8f / 2.0f;
    MeshKit k;
    for (float x : {-half + 0.07f, half - 0.07f}) {
        k.BevelBox({x, 0.28f, 0}, {0.13f, 0.56f, 0.13f}, 0.025f, WOOD);
        k.Push({x, 0.56f, 0}, {0, 45, 0});
        // A four-sided cone has its corners on the axes, so the 45 degree turn lines them up with
        // the post's. The radius is half the post's diagonal, 0.13 / 1.414 = 0.092, which makes
        // the cap exactly as wide as the post.
        k.Cone({0, 0, 0}, 0.092f, 0.1f, 4, WOOD_LIGHT);
        k.Pop();
    }
    // The rails are 0.06 shorter than the piece, so their ends stay buried inside the posts.
    k.BevelBox({0, 0.2f, 0}, {half * 2.0f - 0.06f, 0.08f, 0.05f}, 0.015f, WOOD_DARK);
    k.BevelBox({0, 0.42f, 0}, {half * 2.0f - 0.06f, 0.08f, 0.05f}, 0.015f, WOOD_DARK);
    Model m;
    m.root = MeshKit::Node("SM_Bld_Fence_02", k.Build());
    m.root.tag = "Fence";
    m.root.isStatic = true;
    m.root.collider = MeshKit::BoxCollider({0, 0.33f, 0}, {half * 2.0f, 0.66f, 0.14f});
    return m;
}

Model EnvironmentModels::House() {
    MeshKit k;
    // wall is half the width of the house, not a thickness. Most other parts are placed from wall
    // and wallTop, but the foundation, the heights of posts, door and windows, and the collider
    // are fixed numbers and need changing by hand.
    const float wall = 1.1f, wallTop = 1.55f;
    // foundation and walls
    k.BevelBox({0, 0.12f, 0}, {2.5f, 0.24f, 2.5f}, 0.06f, STONE, STONE_LIGHT);
    // The walls start on top of the foundation at 0.24 and end at wallTop, so their height is 1.55
    // - 0.24 = 1.31.
    k.BevelBox({0, 0.24f + (wallTop - 0.24f) / 2.0f, 0}, {wall * 2, wallTop - 0.24f, wall * 2}, 0.05f, CREAM);
    // timber corner posts
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            k.Box({float(sx) * (wall - 0.02f), 0.9f, float(sz) * (wall - 0.02f)}, {0.12f, 1.3f, 0.12f}, WOOD);
    k.Box({0, wallTop - 0.04f, 0}, {wall * 2 + 0.06f, 0.08f, wall * 2 + 0.06f}, WOOD);
    // attic: a cream prism under the roof, gables facing +-x
    const float ridge = 1.0f, eave = wall + 0.22f;
    k.Push({0, wallTop, 0}, {0, 90, 0});
    // Scaling the peak by wall / eave gives the prism the roof's own slope: 1.0 * 1.1 / 1.32 =
    // 0.833 over 1.1 is the same as 1.0 over 1.32. The attic therefore stays evenly below the
    // slabs and does not poke through.
    k.Extrude({{-wall, 0}, {wall, 0}, {0, ridge * wall / eave}}, wall * 2, CREAM_DARK);
    k.Pop();
    // roof slabs
    float slope = std::atan2(ridge, eave);
    // This is the slanted length from ridge to eave, about 1.66, plus 0.08 so that the two slabs
    // meet at the top. The ridge beam further down covers the seam.
    float len = std::sqrt(ridge * ridge + eave * eave) + 0.08f;
    for (int s = -1; s <= 1; s += 2) {
        // The slab is centred halfway along the slope. The sign s mirrors both the position and
        // the tilt, so the outer edge drops on either side.
        k.Push({0, wallTop + ridge / 2.0f + 0.06f, float(s) * eave / 2.0f}, {float(s) * glm::degrees(slope), 0, 0});
        k.BevelBox({0, 0, 0}, {wall * 2 + 0.5f, 0.14f, len}, 0.04f, ROOF_DARK, ROOF);
        k.Pop();
    }
    k.BevelBox({0, wallTop + ridge + 0.07f, 0}, {wall * 2 + 0.6f, 0.12f, 0.16f}, 0.04f, ROOF_DARK);
    // the little top room on the ridge with its own pointed roof and round window
    k.BevelBox({0.25f, wallTop + ridge + 0.3f, 0}, {0.8f, 0.6f, 0.8f}, 0.05f, CREAM);
    k.Push({0.25f, wallTop + ridge + 0.6f, 0}, {0, 45, 0});
    k.Cone({0, 0, 0}, 0.68f, 0.6f, 4, ROOF);
    k.Pop();
    // The roll points the cylinder's y axis towards -x, the side with the door. The glass is
    // longer than its frame by 0.01 at both ends, so its face shows in front of the frame.
    k.Push({0.25f - 0.41f, wallTop + ridge + 0.32f, 0}, {0, 0, 90});
    k.Cylinder({0, 0, 0}, 0.18f, 0.18f, 0.03f, 8, WOOD);
    k.Cylinder({0, -0.01f, 0}, 0.13f, 0.13f, 0.05f, 8, WINDOW_WARM);
    k.Pop();
    // chimney on the +z slope
    k.BevelBox({0.6f, wallTop + 0.85f, 0.55f}, {0.28f, 0.8f, 0.28f}, 0.03f, STONE_WARM);
    k.Box({0.6f, wallTop + 1.27f, 0.55f}, {0.34f, 0.06f, 0.34f}, STONE_DARK);
    // door on -x with an arched top, a step and a lamp
    k.Push({-wall - 0.01f, 0.24f, 0}, {0, -90, 0});
    std::vector<glm::vec2> arch = {{-0.3f, 0}, {0.3f, 0}, {0.3f, 0.7f}};
    // The loop leaves out 0 and 8 because those angles give the two corners at height 0.7, which
    // are added by hand before and after it. Repeating them would put double points in the
    // outline.
    for (int i = 1; i < 8; ++i) {
        float a = float(i) / 8.0f * kPi;
        arch.emplace_back(std::cos(a) * 0.3f, 0.7f + std::sin(a) * 0.3f);
    }
    arch.emplace_back(-0.3f, 0.7f);
    k.Extrude(arch, 0.06f, DOOR, WOOD_DARK);
    k.Pop();
    k.Sphere({-wall - 0.06f, 0.72f, 0.18f}, glm::vec3(0.035f), GOLD, 0);
    k.BevelBox({-wall - 0.25f, 0.06f, 0}, {0.4f, 0.12f, 0.8f}, 0.03f, STONE_LIGHT);
    k.Box({-wall - 0.05f, 1.15f, -0.45f}, {0.06f, 0.06f, 0.06f}, WOOD_DARK);
    k.Sphere({-wall - 0.12f, 1.08f, -0.45f}, {0.07f, 0.09f, 0.07f}, WINDOW_WARM, 0);
    // windows with frames and flower boxes on the +-z walls
    for (int s = -1; s <= 1; s += 2)
        for (float x : {-0.5f, 0.5f}) {
            float z = float(s) * (wall + 0.01f);
            k.Box({x, 0.95f, z}, {0.5f, 0.5f, 0.04f}, WOOD);
            // Frame, pane and bars step outwards so that none share a front face: they end at
            // 1.13, 1.14 and 1.145 from the middle of the house. Multiplying by s makes the steps
            // go outwards on both walls.
            k.Box({x, 0.95f, z + float(s) * 0.01f}, {0.38f, 0.38f, 0.04f}, WINDOW);
            k.Box({x, 0.95f, z + float(s) * 0.025f}, {0.04f, 0.38f, 0.02f}, WOOD);
            k.Box({x, 0.95f, z + float(s) * 0.025f}, {0.38f, 0.04f, 0.02f}, WOOD);
            k.BevelBox({x, 0.64f, z + float(s) * 0.08f}, {0.5f, 0.12f, 0.14f}, 0.02f, WOOD_DARK);
            for (int f = 0; f < 3; ++f)
                k.Sphere({x - 0.15f + 0.15f * float(f), 0.73f, z + float(s) * 0.08f}, glm::vec3(0.06f),
                         f == 1 ? GOLD : BLOSSOM, 0);
        }
    // a window beside the door on the front
    k.Box({-wall - 0.01f, 0.95f, 0.62f}, {0.04f, 0.42f, 0.36f}, WOOD);
    k.Box({-wall - 0.02f, 0.95f, 0.62f}, {0.04f, 0.32f, 0.26f}, WINDOW);
    // a small carrot sign by the door
    k.Cylinder({-wall - 0.55f, 0, -0.65f}, 0.03f, 0.03f, 0.55f, 4, WOOD_DARK);
    k.Push({-wall - 0.55f, 0.58f, -0.65f}, {0, 90, 0});
    k.BevelBox({0, 0, 0}, {0.36f, 0.22f, 0.04f}, 0.02f, WOOD_LIGHT);
    // This Push is relative to the board, not to the house, so the carrot moves along with the
    // sign. Both levels have to be popped.
    k.Push({0, 0, 0.03f}, {0, 0, 60});
    k.Cone({0, -0.09f, 0}, 0.04f, 0.18f, 5, CARROT);
    k.Pop();
    k.Pop();
    Model m;
    m.root = MeshKit::Node("SM_Bld_House_TopRoomSmall_02", k.Build());
    m.root.isStatic = true;
    // The box covers the foundation's footprint up to 2.8. The eaves, the doorstep and the upper
    // part of the top room reach outside it.
    m.root.collider = MeshKit::BoxCollider({0, 1.4f, 0}, {2.5f, 2.8f, 2.5f});
    return m;
}

Model EnvironmentModels::SelectCube() {
    MeshKit k;
    k.Box({0, 0, 0}, {1, 1, 1}, WHITE);
    Model m;
    // The mesh is a unit cube and the real size, 3 by 6 by 3, is in the node's scale. Its
    // footprint equals one floor tile. The collider below is given in the same unscaled units as
    // the mesh.
    m.root = MeshKit::Node("SelectCube", k.Build(), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(3.0f, 6.0f, 3.0f));
    m.root.tag = "SelectCube";
    m.root.castShadows = false;
    m.root.collider = MeshKit::BoxCollider({0, 0, 0}, {1, 1, 1});
    return m;
}

Model EnvironmentModels::StoneBlock() {
    MeshKit k;
    // The origin is in the middle of the block, not at its foot: the layers reach from -0.69 to
    // 0.68, which the 1.38 high collider matches. The layers overlap slightly so no seam shows.
    k.BevelBox({0, -0.45f, 0}, {1.9f, 0.48f, 1.9f}, 0.08f, STONE_DARK, STONE);
    k.BevelBox({0, 0.05f, 0}, {1.6f, 0.56f, 1.6f}, 0.08f, STONE);
    k.BevelBox({0, 0.5f, 0}, {1.8f, 0.36f, 1.8f}, 0.1f, STONE, STONE_LIGHT);
    k.Sphere({-0.7f, -0.2f, 0.72f}, {0.3f, 0.12f, 0.2f}, MOSS, 0, 0.15f, 3);
    k.Sphere({0.72f, 0.66f, -0.55f}, {0.22f, 0.06f, 0.2f}, MOSS, 0, 0.15f, 4);
    Model m;
    m.root = MeshKit::Node("SM_Prop_StoneBlock_01", k.Build());
    m.root.tag = "HuntStand";
    m.root.isStatic = true;
    m.root.collider = MeshKit::BoxCollider({0, 0, 0}, {1.9f, 1.38f, 1.9f});
    return m;
}

Model EnvironmentModels::StarBlock() {
    MeshKit k;
    // Extrude builds along z, and the -90 degree turn about x points that upwards, so the star
    // lies flat and its depth of 1.1 becomes height.
    k.Push({0, 0.0f, 0}, {-90, 0, 0});
    k.Extrude(MeshKit::StarOutline(5, 1.35f, 0.68f), 1.1f, GOLD_DARK);
    k.Pop();
    k.Push({0, 0.6f, 0}, {-90, 0, 0});
    k.Extrude(MeshKit::StarOutline(5, 1.25f, 0.62f), 0.16f, GOLD, Shade(GOLD, -0.1f));
    k.Pop();
    k.Push({0, -0.62f, 0}, {-90, 0, 0});
    k.Extrude(MeshKit::CircleOutline(1.0f, 10), 0.14f, STONE_LIGHT);
    k.Pop();
    Model m;
    m.root = MeshKit::Node("SM_UI_Star_01", k.Build());
    m.root.tag = "HuntStand";
    m.root.isStatic = true;
    // The height range and the tag match StoneBlock, so the stands can replace each other without
    // a change in level. The star's points reach 1.35 from the middle and stick out past this box,
    // which ends at 1.1.
    m.root.collider = MeshKit::BoxCollider({0, 0, 0}, {2.2f, 1.38f, 2.2f});
    return m;
}

Model EnvironmentModels::CampFire() {
    MeshKit k;
    // The ground of the camp is 1.1 below the origin, so the parts are placed relative to base.
    const float base = -1.1f;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) / 8.0f * 2.0f * kPi;
        k.Sphere({std::cos(a) * 0.62f, base + 0.1f, std::sin(a) * 0.62f}, {0.2f, 0.14f, 0.18f}, i % 2 ? STONE : STONE_LIGHT,
                 0, 0.2f, uint32_t(i) + 40u);
    }
    k.Cylinder({0, base, 0}, 0.5f, 0.5f, 0.02f, 8, SOIL_DARK);
    for (int i = 0; i < 4; ++i) {
        // The outer Push turns the log and the inner one lays it flat. As the logs cross at their
        // middles, four steps of 45 degrees are enough to show eight ends round the fire.
        k.Push({0, base + 0.12f, 0}, {0, float(i) * 45.0f + 10.0f, 0});
        k.Push({0, 0, 0}, {0, 0, 90});
        k.Cylinder({0, -0.45f, 0}, 0.07f, 0.07f, 0.9f, 5, i % 2 ? BARK : BARK_DARK);
        k.Pop();
        k.Pop();
    }
    k.Cone({0, base + 0.15f, 0}, 0.34f, 0.75f, 5, FLAME, 0.0f);
    k.Cone({0.12f, base + 0.15f, 0.08f}, 0.2f, 0.55f, 5, ROOF, 20.0f);
    k.Cone({-0.1f, base + 0.15f, -0.06f}, 0.18f, 0.5f, 5, FLAME, 40.0f);
    k.Cone({0, base + 0.18f, 0}, 0.17f, 0.45f, 5, FLAME_CORE, 10.0f);
    // two log seats
    for (int s = -1; s <= 1; s += 2) {
        // The turn about x lays the seat along z, and the lift of 0.2 equals its radius, so it
        // rests on the ground.
        k.Push({float(s) * 1.25f, base + 0.2f, 0}, {90, 0, 0});
        k.Cylinder({0, -0.5f, 0}, 0.2f, 0.2f, 1.0f, 7, BARK);
        k.Cylinder({0, 0.5f, 0}, 0.16f, 0.16f, 0.01f, 7, WOOD_LIGHT);
        k.Cylinder({0, -0.51f, 0}, 0.16f, 0.16f, 0.01f, 7, WOOD_LIGHT);
        k.Pop();
    }
    Model m;
    m.root = MeshKit::Node("SM_Env_CampFire_01", k.Build());
    m.root.isStatic = true;
    // The width is taken from the seats, 2 * (1.25 + 0.2) = 2.9, and the depth from the ring of
    // stones, 2 * (0.62 + 0.18) = 1.6.
    m.root.collider = MeshKit::BoxCollider({0, base + 0.4f, 0}, {2.9f, 0.8f, 1.6f});
    return m;
}

Model EnvironmentModels::LampPost() {
    MeshKit k;
    // LAMP_HEIGHT is the height of the lantern's centre. The post grows with it and ends at glass
    // - 0.24, inside the base plate, while the foot and the collar stay where they are.
    const float glass = LAMP_HEIGHT;
    // a stone foot and a wooden post with a collar, like the fence posts
    k.BevelBox({0, 0.08f, 0}, {0.44f, 0.16f, 0.44f}, 0.04f, STONE, STONE_LIGHT);
    k.Cylinder({0, 0.16f, 0}, 0.085f, 0.065f, glass - 0.4f, 6, WOOD_DARK, 15.0f);
    k.Cylinder({0, 0.5f, 0}, 0.1f, 0.1f, 0.07f, 6, WOOD, 15.0f);
    // the lantern: a base plate, four corner bars round a tall glass, a low pointed cap no wider
    // than the glass (the island is seen from above) and a knob
    k.BevelBox({0, glass - 0.23f, 0}, {0.36f, 0.06f, 0.36f}, 0.015f, WOOD_DARK);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            k.Box({float(sx) * 0.155f, glass, float(sz) * 0.155f}, {0.04f, 0.42f, 0.04f}, WOOD_DARK);
    k.Box({0, glass, 0}, {0.29f, 0.4f, 0.29f}, WINDOW);
    k.BevelBox({0, glass + 0.22f, 0}, {0.34f, 0.04f, 0.34f}, 0.012f, WOOD_DARK);
    k.Push({0, glass + 0.24f, 0}, {0, 45, 0});
    // After the 45 degree turn the cap's sides are 0.24 * 1.414 = 0.34 long, the same as the plate
    // beneath it.
    k.Cone({0, 0, 0}, 0.24f, 0.16f, 4, ROOF);
    k.Pop();
    k.Sphere({0, glass + 0.43f, 0}, glm::vec3(0.04f), GOLD, 0);
    Model m;
    m.root = MeshKit::Node("LampPost", k.Build());
    m.root.isStatic = true;
    return m;
}

Model EnvironmentModels::LampGlow() {
    MeshKit k;
    // The box is 0.01 larger than the lamp's glass in all directions. Centred on the glass it
    // hides the dark pane without sharing a face with it, while the corner bars still stand out in
    // front. Change the two sizes together.
    k.Box({0, 0, 0}, {0.3f, 0.41f, 0.3f}, WINDOW_WARM);
    Model m;
    m.root = MeshKit::Node("LampGlow", k.Build());
    m.root.castShadows = false;
    return m;
}

Model EnvironmentModels::HuntIslet() {
    // Drawn in world coordinates: spawn it at the origin. Its grass lies at y = 0 around the
    // visitor stand, and a sandy path runs north-west to where visitors come from.
    MeshKit k;
    // Sea repeats this centre for the lighter water round the islet, so the two have to move
    // together.
    const glm::vec3 c(90.5f, 0.0f, 28.0f);
    k.Cylinder(c + glm::vec3(0, -1.2f, 0), 8.6f, 9.0f, 0.92f, 14, SOIL, 8.0f);
    k.Cylinder(c + glm::vec3(0, -0.28f, 0), 9.0f, 8.9f, 0.28f, 14, GRASS, 8.0f);
    k.Cylinder(c + glm::vec3(0, 0.0f, 0), 3.0f, 2.9f, 0.02f, 10, SAND, 0.0f);
    glm::vec3 a(88.0f, 0, 33.0f), b(81.0f, 0, 46.5f);
    glm::vec3 d = b - a;
    float len = glm::length(d);
    // The yaw turns the box's z axis along the line from a to b: d is (-7, 13.5), which gives
    // about -27 degrees and a length of about 15.2. The centre at -0.6 puts the top of the 1.2
    // high box level with the grass.
    k.Push((a + b) * 0.5f + glm::vec3(0, -0.6f, 0), {0, glm::degrees(std::atan2(d.x, d.z)), 0});
    k.BevelBox({0, 0, 0}, {4.0f, 1.2f, len + 2.0f}, 0.2f, SOIL, GRASS);
    k.Box({0, 0.61f, 0}, {1.6f, 0.02f, len + 1.6f}, SAND);
    k.Pop();
    for (int i = 0; i < 6; ++i) {
        float ang = float(i) * 1.05f + 0.3f;
        glm::vec3 p = c + glm::vec3(std::cos(ang) * 7.0f, 0, std::sin(ang) * 7.0f);
        // At these angles only i = 2 is dropped: it lands near (85.3, 32.7), beside the path. i =
        // 1 also has a z above 32, but its x is about 92, so it stays.
        if (p.z > 32.0f && p.x < 90.0f) continue;   // keep the path clear
        Tuft(k, p, 0.3f, i % 2 ? GRASS_DARK : GRASS_LIGHT);
        Flower(k, p + glm::vec3(0.4f, 0, 0.2f), i % 2 ? WHITE : BLOSSOM);
    }
    Model m;
    m.root = MeshKit::Node("HuntIslet", k.Build());
    m.root.isStatic = true;
    // A box could not follow the round islet and the slanting path, so the collider comes from the
    // mesh.
    m.root.collider = MeshKit::MeshCollider();
    return m;
}

Model EnvironmentModels::Sea() {
    MeshKit k;
    // A wide shallow sea with a lighter shelf around the island and the stand's islet.
    k.Box({45.0f, -1.0f, 27.0f}, {420.0f, 0.02f, 420.0f}, WATER_DEEP);
    k.Cylinder({27.0f, -0.995f, 27.0f}, 44.0f, 44.0f, 0.01f, 16, WATER, 0.0f);
    k.Cylinder({90.5f, -0.995f, 28.0f}, 13.0f, 13.0f, 0.01f, 12, WATER, 0.0f);
    Model m;
    m.root = MeshKit::Node("Sea", k.Build());
    m.root.isStatic = true;
    m.root.castShadows = false;
    return m;
}

Model EnvironmentModels::SkyCloud(int variant) {
    MeshKit k;
    const uint32_t seed = uint32_t(variant) * 17u;
    // A flat-bottomed heap of soft white puffs, longer than it is deep.
    const int puffs = 4 + variant;
    for (int i = 0; i < puffs; ++i) {
        const float t = float(i) / float(puffs - 1) - 0.5f;
        // t runs from -0.5 to 0.5 along the cloud, so the base radius falls from 3.2 in the middle
        // to 1.76 at the ends, and the seed adds 0 to 1. For variant 1 the first puff gets 1.76 +
        // (17 % 5) * 0.25 = 2.26.
        const float r = 3.2f * (1.0f - std::abs(t) * 0.9f) + float((seed + uint32_t(i) * 7u) % 5) * 0.25f;
        // The remainder is cast to int before 1 is taken away, since an unsigned 0 - 1 would wrap
        // to a huge number. The result is -1.2, 0 or 1.2.
        const float z = float(int((seed + uint32_t(i) * 3u) % 3) - 1) * 1.2f;
        k.Sphere({t * 14.0f, r * 0.4f, z}, {r, r * 0.62f, r}, i % 2 ? WHITE : Shade(WHITE, -0.03f), 1, 0.1f,
                 seed + uint32_t(i));
    }
    Model m;
    m.root = MeshKit::Node("SkyCloud", k.Build());
    m.root.isStatic = false;
    m.root.castShadows = false;
    return m;
}

// These 19 strings must equal keys used in Register, so a new bush, rock or tree needs an entry in
// both places. The list is built on the first call and the reference stays valid afterwards.
const std::vector<std::string>& EnvironmentModels::ObstaclePaths() {
    static const std::vector<std::string> paths = {
        "Prefabs/SM_Env_Bush_01",  "Prefabs/SM_Env_Bush_02",    "Prefabs/SM_Env_Bush_03",     "Prefabs/SM_Env_Bush_04",
        "Prefabs/SM_Env_Rock_01",  "Prefabs/SM_Env_Rock_05",    "Prefabs/SM_Env_Rock_012",    "Prefabs/SM_Env_Rock_011",
        "Prefabs/SM_Env_Tree_01",  "Prefabs/SM_Env_Tree_02",    "Prefabs/SM_Env_Tree_03",     "Prefabs/SM_Env_Tree_04",
        "Prefabs/SM_Env_Tree_05",  "Prefabs/SM_Env_Tree_06",    "Prefabs/SM_Env_Tree_07",     "Prefabs/SM_Env_Tree_08",
        "Prefabs/SM_Env_Tree_015", "Prefabs/SM_Env_TreeLog_01", "Prefabs/SM_Env_TreeStump_01"};
    return paths;
}

void EnvironmentModels::Register() {
    // v is captured by value because the lambda can run after the loop has ended, when a reference
    // to v would be dangling. The number in the key and the one passed to the builder have to
    // agree.
    for (int v = 1; v <= 3; ++v)
        AssetRegistry::RegisterModel("Floor/SM_Env_FloorTile_0" + std::to_string(v), [v] { return FloorTile(v); });
    for (int v = 1; v <= 4; ++v)
        AssetRegistry::RegisterModel("Prefabs/SM_Env_Bush_0" + std::to_string(v), [v] { return Bush(v); });
    AssetRegistry::RegisterModel("Prefabs/SM_Env_Rock_01", [] { return Rock(1); });
    AssetRegistry::RegisterModel("Prefabs/SM_Env_Rock_05", [] { return Rock(5); });
    AssetRegistry::RegisterModel("Prefabs/SM_Env_Rock_011", [] { return Rock(11); });
    AssetRegistry::RegisterModel("Prefabs/SM_Env_Rock_012", [] { return Rock(12); });
    for (int v = 1; v <= 8; ++v)
        AssetRegistry::RegisterModel("Prefabs/SM_Env_Tree_0" + std::to_string(v), [v] { return Tree(v); });
    AssetRegistry::RegisterModel("Prefabs/SM_Env_Tree_015", [] { return Tree(15); });
    AssetRegistry::RegisterModel("Prefabs/SM_Env_TreeLog_01", [] { return TreeLog(); });
    AssetRegistry::RegisterModel("Prefabs/SM_Env_TreeStump_01", [] { return TreeStump(); });
    AssetRegistry::RegisterModel("Prefabs/SM_Bld_Fence_02", [] { return Fence(); });
    // Keys and node names are separate: this key has no folder, while the fence has "Prefabs/" in
    // its key but not in its node name. Changing one does not change the other.
    AssetRegistry::RegisterModel("SM_Bld_House_TopRoomSmall_02", [] { return House(); });
    AssetRegistry::RegisterModel("SelectCube", [] { return SelectCube(); });
    AssetRegistry::RegisterModel("Prefabs/SM_Prop_StoneBlock_01", [] { return StoneBlock(); });
    AssetRegistry::RegisterModel("Prefabs/SM_UI_Star_01", [] { return StarBlock(); });
    AssetRegistry::RegisterModel("SM_Env_CampFire_01", [] { return CampFire(); });
    AssetRegistry::RegisterModel("Scene/LampPost", [] { return LampPost(); });
    AssetRegistry::RegisterModel("Scene/LampGlow", [] { return LampGlow(); });
    AssetRegistry::RegisterModel("Scene/HuntIslet", [] { return HuntIslet(); });
    AssetRegistry::RegisterModel("Scene/Sea", [] { return Sea(); });
    for (int v = 1; v <= 3; ++v)
        AssetRegistry::RegisterModel("Scene/SkyCloud_0" + std::to_string(v), [v] { return SkyCloud(v); });
}
