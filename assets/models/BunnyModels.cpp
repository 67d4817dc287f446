/*
 * Builds each bunny from one row of a coat table: the row's colours, ear shape and marking select
 * the spheres of the body, head, ear, tail and foot meshes, and Bunny hangs these on a tree of
 * named nodes. BunnyAnimation looks the rig up by those names and moves the nodes, so names,
 * pivots and rest rotations here have to agree with it. Register offers every kind under a plain
 * name and under its "Player/" path, where spawning also attaches the animation.
 */
#include "assets/models/BunnyModels.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "assets/Palette.h"
#include "assets/models/BunnyAnimation.h"
#include "assets/models/MeshKit.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/SceneObject.h"

using namespace Palette;
using Ears = BunnyModels::Ears;
using Marking = BunnyModels::Marking;

namespace {
const glm::vec4 AMBER = Rgb(236, 176, 70);

// The row index is the kind, so reordering rows changes which bunny a path gives. The colours run
// coat, belly, mark, tail, eye; rows that stop early keep normal width and open eyes.
const std::vector<BunnyModels::Coat>& Coats() {
    static const std::vector<BunnyModels::Coat> coats = {
        /* 0 Mochi    */ {COAT_WHITE, COAT_CREAM, COAT_WHITE, COAT_WHITE, EYE, Ears::Upright, Marking::None, 1.05f},
        /* 1 Hopper   */ {COAT_BROWN, COAT_CREAM, COAT_WHITE, COAT_WHITE, EYE, Ears::Long, Marking::Socks},
        /* 2 Snooze   */ {COAT_GREY, COAT_WHITE, COAT_GREY, COAT_WHITE, EYE, Ears::Lop, Marking::None, 1.0f, true},
        /* 3 Muffin   */ {COAT_TAN, COAT_CREAM, COAT_CREAM, COAT_CREAM, EYE, Ears::Short, Marking::Patches, 1.14f},
        /* 4 Snowdrop */ {COAT_SNOW, COAT_SNOW, COAT_SNOW, COAT_SNOW, EYE_RUBY, Ears::Upright, Marking::None},
        /* 5 Pip      */ {COAT_KINAKO, COAT_CREAM, COAT_WHITE, COAT_CREAM, EYE, Ears::Short, Marking::Blaze},
        /* 6 Button   */ {COAT_WHEAT, COAT_CREAM, COAT_CREAM, COAT_CREAM, EYE, Ears::Lop, Marking::Socks},
        /* 7 Shadow   */ {COAT_BLACK, Shade(COAT_BLACK, 0.12f), COAT_BLACK, COAT_BLACK, AMBER, Ears::Upright, Marking::None},
        /* 8 Violet   */ {COAT_LAVENDER, COAT_WHITE, COAT_WHITE, COAT_WHITE, EYE, Ears::Long, Marking::Spots},
        /* 9 Sesame   */ {COAT_SILVER, COAT_WHITE, COAT_BLACK, COAT_SILVER, EYE, Ears::Short, Marking::Spots},
        /* 10 Lala    */ {COAT_PINK, COAT_WHITE, COAT_WHITE, COAT_WHITE, EYE, Ears::Upright, Marking::Patches},
        /* 11 Oolong  */ {COAT_OOLONG, COAT_TAN, COAT_CREAM, COAT_TAN, EYE, Ears::Lop, Marking::Spots},
        /* 12 Cocoa   */ {COAT_COCOA, COAT_TAN, COAT_CREAM, COAT_CREAM, EYE, Ears::Short, Marking::Socks},
        /* 13 Peony   */ {COAT_WHITE, COAT_WHITE, COAT_PINK, COAT_PINK, EYE, Ears::Lop, Marking::Patches},
        /* 14 Rocky   */
        {COAT_SLATE, COAT_WHITE, Shade(COAT_SLATE, -0.25f), COAT_WHITE, EYE, Ears::Upright, Marking::Patches, 1.12f},
        /* 15 Stella  */ {COAT_CREAM, COAT_WHITE, GOLD, COAT_WHITE, EYE, Ears::Long, Marking::Blaze},
        /* 16 Whisk   */ {COAT_SILVER, COAT_WHITE, COAT_WHITE, COAT_WHITE, EYE, Ears::Long, Marking::Socks, 0.92f},
        /* 17 Cotton  */ {COAT_SKY, COAT_WHITE, COAT_PINK, COAT_PINK, EYE, Ears::Upright, Marking::Patches},
        /* 18 Pepper  */ {COAT_WHITE, COAT_WHITE, COAT_BLACK, COAT_WHITE, EYE, Ears::Upright, Marking::Spots},
        /* 19 Luna    */ {Rgb(222, 220, 240), COAT_WHITE, MOON, COAT_WHITE, EYE_RUBY, Ears::Lop, Marking::Blaze},
    };
    return coats;
}

// Body: a round, slightly pear-shaped ball sitting on its haunches.
const glm::vec3 BODY_C(0.0f, 0.33f, -0.04f);
// Radii, not full sizes. Like the other measures here they are in rig units, before SIZE on the
// "Hips".
const glm::vec3 BODY_R(0.34f, 0.31f, 0.4f);
const glm::vec3 NECK(0.0f, 0.52f, 0.14f);     // head pivot
const glm::vec3 HEAD_C(0.0f, 0.21f, 0.08f);   // head centre, relative to the neck
const glm::vec3 HEAD_R(0.37f, 0.33f, 0.33f);

// A point on an ellipsoid surface in the direction `dir`.
glm::vec3 OnSurface(const glm::vec3& c, const glm::vec3& r, glm::vec3 dir) {
    // Dividing by the radii turns the ellipsoid into a unit sphere, so 1 / length(q) is the
    // distance to the surface. Straight ahead on the body, q.z is 1 / 0.4 = 2.5 and the point lies
    // 0.4 from the centre. A zero direction has no answer.
    dir = glm::normalize(dir);
    glm::vec3 q = dir / r;
    return c + dir / glm::length(q);
}

std::shared_ptr<const Mesh> BodyMesh(const BunnyModels::Coat& c) {
    MeshKit k;
    // Only the width grows: at chubby 1.14 the x radius goes from 0.34 to about 0.39.
    glm::vec3 r = BODY_R * glm::vec3(c.chubby, 1.0f, 1.0f);
    k.SphereTwoTone(BODY_C, r, c.coat, c.belly, -0.35f, 1);
    // haunches
    for (int s = -1; s <= 1; s += 2)
        k.Sphere(BODY_C + glm::vec3(float(s) * 0.2f * c.chubby, -0.12f, -0.12f), glm::vec3(0.2f, 0.19f, 0.24f), c.coat, 1);
    // a lighter chest under the chin
    k.Sphere(OnSurface(BODY_C, r, {0, 0.1f, 1}) + glm::vec3(0, -0.02f, -0.06f), glm::vec3(0.17f, 0.19f, 0.1f), c.belly, 1);
    // Only patches and spots mark the body mesh. Socks are coloured in Bunny and the blaze sits on
    // the head.
    switch (c.marking) {
        case Marking::Patches: {
            // Each patch is sunk 0.07 below the surface, so just a flat cap of it shows.
            const glm::vec3 dirs[] = {{0.7f, 0.6f, -0.3f}, {-0.8f, 0.3f, 0.2f}, {0.1f, 0.9f, -0.6f}};
            float size[] = {0.17f, 0.13f, 0.15f};
            for (int i = 0; i < 3; ++i)
                k.Sphere(OnSurface(BODY_C, r, dirs[i]) - glm::normalize(dirs[i]) * 0.07f,
                         glm::vec3(size[i], size[i] * 0.8f, size[i]), c.mark, 1);
            break;
        }
        case Marking::Spots: {
            const glm::vec3 dirs[] = {{0.6f, 0.7f, 0.1f},     {-0.5f, 0.8f, -0.3f},   {0.8f, 0.2f, -0.5f},
                                      {-0.85f, 0.35f, 0.25f}, {0.05f, 0.85f, -0.55f}, {-0.3f, 0.5f, -0.8f}};
            // Sunk by 0.035 of its 0.06 radius, a spot stands out by 0.025.
            for (auto& d : dirs) k.Sphere(OnSurface(BODY_C, r, d) - glm::normalize(d) * 0.035f, glm::vec3(0.06f), c.mark, 0);
            break;
        }
        default: break;
    }
    return k.Build();
}

// Positions are relative to the neck, because Bunny puts the "Head" node at NECK and the head
// turns about that point.
std::shared_ptr<const Mesh> HeadMesh(const BunnyModels::Coat& c) {
    MeshKit k;
    k.SphereTwoTone(HEAD_C, HEAD_R, c.coat, c.belly, -0.55f, 1);
    // muzzle puffs, nose and mouth
    glm::vec3 front = OnSurface(HEAD_C, HEAD_R, {0, -0.35f, 1});
    glm::vec4 muzzle = Shade(c.belly, 0.15f);
    for (int s = -1; s <= 1; s += 2)
        k.Sphere(front + glm::vec3(float(s) * 0.055f, -0.01f, -0.03f), glm::vec3(0.075f, 0.06f, 0.06f), muzzle, 1);
    k.Sphere(front + glm::vec3(0, 0.05f, 0.015f), glm::vec3(0.04f, 0.028f, 0.03f), NOSE, 0);
    // eyes with a shine
    for (int s = -1; s <= 1; s += 2) {
        glm::vec3 e = OnSurface(HEAD_C, HEAD_R, {float(s) * 0.5f, 0.12f, 0.86f});
        // Sleepy eyes keep 35% of their height, 0.0245 instead of 0.07, and get no shine.
        float open = c.sleepy ? 0.35f : 1.0f;
        k.Sphere(e - glm::vec3(0, 0, 0.02f), glm::vec3(0.055f, 0.07f * open, 0.045f), c.eye, 1);
        // The x offset works out as 0.024 for the eye at -x and 0 for the one at +x.
        if (!c.sleepy) k.Sphere(e + glm::vec3(float(s) * -0.012f + 0.012f, 0.025f, 0.02f), glm::vec3(0.018f), WHITE, 0);
        // blush
        glm::vec3 b = OnSurface(HEAD_C, HEAD_R, {float(s) * 0.75f, -0.2f, 0.62f});
        k.Sphere(b - glm::vec3(0, 0, 0.015f), glm::vec3(0.055f, 0.03f, 0.03f), CHEEK, 0);
    }
    if (c.marking == Marking::Blaze) {
        // a mark on the forehead: a star, a crescent moon, or a plain white stripe
        glm::vec3 n = glm::normalize(glm::vec3(0, 0.5f, 0.86f) / HEAD_R);
        glm::vec3 at = OnSurface(HEAD_C, HEAD_R, {0, 0.5f, 0.86f});
        // For this direction n.y is about 0.5, so the pitch is about -30 degrees and local +z
        // faces up and out of the forehead.
        float pitch = -glm::degrees(std::asin(n.y));
        k.Push(at, {pitch, 0, 0});
        // The mark's colour picks the shape by exact comparison: a row has to use GOLD or MOON
        // itself, as even a slightly different shade gives the plain stripe.
        if (c.mark == GOLD) {
            k.Extrude(MeshKit::StarOutline(5, 0.085f, 0.04f), 0.03f, c.mark);
        } else if (c.mark == MOON) {
            // The outline runs up the outer arc and back down a smaller one shifted by -0.035, 22
            // points in all. In the middle it spans x from 0.025 to 0.08; the tips narrow towards
            // each other.
            std::vector<glm::vec2> moon;
            for (int i = 0; i <= 10; ++i) {
                float a = -1.9f + 3.8f * float(i) / 10.0f;
                moon.emplace_back(std::cos(a) * 0.08f, std::sin(a) * 0.08f);
            }
            for (int i = 10; i >= 0; --i) {
                float a = -1.45f + 2.9f * float(i) / 10.0f;
                moon.emplace_back(std::cos(a) * 0.06f - 0.035f, std::sin(a) * 0.062f);
            }
            k.Push({0, 0, 0}, {0, 0, 60});
            k.Extrude(moon, 0.03f, c.mark);
            k.Pop();
        } else {
            k.Sphere({0, -0.02f, -0.02f}, glm::vec3(0.055f, 0.1f, 0.03f), c.mark, 1);
        }
        // Returns to head coordinates, which the lower stripe below is placed in.
        k.Pop();
        // Only the plain stripe continues down towards the nose; the star and moon stand alone.
        if (c.mark != GOLD && c.mark != MOON)
            k.Sphere(OnSurface(HEAD_C, HEAD_R, {0, 0.15f, 1}) - glm::vec3(0, 0, 0.03f), glm::vec3(0.045f, 0.08f, 0.05f),
                     c.mark, 1);
    }
    if (c.marking == Marking::Patches) {
        // one eye patch
        glm::vec3 e = OnSurface(HEAD_C, HEAD_R, {0.55f, 0.2f, 0.8f});
        // This covers the eye at +x already built above, so the eye and its shine are added again
        // 0.015 further forward. They have the open size, which fits as long as no patched coat is
        // sleepy.
        k.Sphere(e - glm::vec3(0, 0, 0.05f), glm::vec3(0.11f, 0.11f, 0.08f), c.mark, 1);
        // eye again on top of the patch
        k.Sphere(OnSurface(HEAD_C, HEAD_R, {0.5f, 0.12f, 0.86f}) - glm::vec3(0, 0, 0.005f), glm::vec3(0.055f, 0.07f, 0.045f),
                 c.eye, 1);
        k.Sphere(OnSurface(HEAD_C, HEAD_R, {0.5f, 0.12f, 0.86f}) + glm::vec3(0.0f, 0.025f, 0.035f), glm::vec3(0.018f), WHITE,
                 0);
    }
    return k.Build();
}

// An ear built pointing up from its root at the origin; the inner side faces +z.
std::shared_ptr<const Mesh> EarMesh(const BunnyModels::Coat& c) {
    // len is half the ear's height: the sphere is centred at len with radius len, so it reaches
    // from the root to 2 * len, 0.48 for upright ears and 0.66 for long ones.
    float len = 0.24f, width = 0.085f;
    switch (c.ears) {
        case Ears::Long: len = 0.33f, width = 0.075f; break;
        case Ears::Short: len = 0.16f, width = 0.08f; break;
        case Ears::Lop: len = 0.25f, width = 0.095f; break;
        default: break;
    }
    MeshKit k;
    k.Sphere({0, len, 0}, {width, len, 0.05f}, c.coat, 1);
    // Centred 0.022 forward with depth 0.035, the inner ear reaches 0.057, just past the coat's
    // 0.05, and stays hidden from behind.
    k.Sphere({0, len * 1.02f, 0.022f}, {width * 0.6f, len * 0.8f, 0.035f}, EAR_INNER, 1);
    // The tip covers about 1.47 to 2.03 times len, just past the end of the ear.
    if (c.marking == Marking::Spots && c.ears != Ears::Lop)   // darker tips
        k.Sphere({0, len * 1.75f, 0}, {width * 0.75f, len * 0.28f, 0.045f}, c.mark, 1);
    return k.Build();
}

std::shared_ptr<const Mesh> TailMesh(const BunnyModels::Coat& c) {
    MeshKit k;
    k.Sphere({0, 0, 0}, glm::vec3(0.11f), c.tail, 1, 0.12f, 5);
    return k.Build();
}

std::shared_ptr<const Mesh> FootMesh(const glm::vec4& color, bool back) {
    MeshKit k;
    // The mesh hangs 0.2 below its origin, so pitching the node swings the back foot in a wide
    // arc, while a front foot turns almost in place.
    if (back) k.Sphere({0, -0.2f, 0.08f}, glm::vec3(0.08f, 0.055f, 0.15f), color, 1);
    else k.Sphere({0, -0.04f, 0.0f}, glm::vec3(0.065f, 0.06f, 0.08f), color, 1);
    return k.Build();
}
}   // namespace

const BunnyModels::Coat& BunnyModels::CoatOf(int kind) {
    const auto& c = Coats();
    // Out-of-range kinds are clamped: -1 gives row 0 and 25 gives row 19.
    return c[size_t(kind < 0 ? 0 : kind >= int(c.size()) ? int(c.size()) - 1 : kind)];
}

// Does not clamp as CoatOf does: 3 gives "Player/usa_03", but 25 gives a path that Register does
// not add.
std::string BunnyModels::PathOf(int kind) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "Player/usa_%02d", kind);
    return buf;
}

Model BunnyModels::Bunny(int kind) {
    const Coat& c = CoatOf(kind);
    std::string name = PathOf(kind).substr(7);   // usa_NN

    // SIZE scales only what hangs under the hips, so the collider and the balloon height bring in
    // SIZE themselves.
    ModelNode hips = MeshKit::Node("Hips", nullptr, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(SIZE));
    ModelNode body = MeshKit::Node("Body", BodyMesh(c));
    ModelNode head = MeshKit::Node("Head", HeadMesh(c), NECK);
    auto ear = EarMesh(c);
    // Both ears share one mesh; s is -1 for the left ear at -x and 1 for the right. The rest
    // rotation set here is what BunnyAnimation adds its ear angles to.
    for (int s = -1; s <= 1; s += 2) {
        glm::vec3 root = HEAD_C + glm::vec3(float(s) * 0.15f, HEAD_R.y * 0.78f, -0.05f);
        glm::vec3 rest(-8.0f, 0.0f, float(-s) * 12.0f);   // a little back and outwards
        if (c.ears == Ears::Lop) {
            root = HEAD_C + glm::vec3(float(s) * 0.24f, HEAD_R.y * 0.62f, -0.06f);
            // A roll of 150 degrees turns the upward-built ear over so that it points down and
            // outwards.
            rest = glm::vec3(-14.0f, float(s) * 12.0f, float(-s) * 150.0f);   // hanging by the cheeks
        } else if (c.ears == Ears::Long) {
            rest = glm::vec3(-10.0f, 0.0f, float(-s) * 8.0f);
        }
        head.children.push_back(MeshKit::Node(s > 0 ? "EarR" : "EarL", ear, root, rest));
    }
    // Children are moved in, so the head must already have its ears here, and neither local may be
    // used afterwards.
    hips.children.push_back(std::move(body));
    hips.children.push_back(std::move(head));
    hips.children.push_back(MeshKit::Node("Tail", TailMesh(c), BODY_C + glm::vec3(0, -0.05f, -BODY_R.z - 0.03f)));
    // Without socks the front paws take the coat colour and the back ones the belly colour.
    glm::vec4 paws = c.marking == Marking::Socks ? c.mark : c.coat;
    glm::vec4 backPaws = c.marking == Marking::Socks ? c.mark : c.belly;
    auto front = FootMesh(paws, false), back = FootMesh(backPaws, true);
    hips.children.push_back(MeshKit::Node("FootFL", front, {-0.11f, 0.1f, 0.24f}));
    hips.children.push_back(MeshKit::Node("FootFR", front, {0.11f, 0.1f, 0.24f}));
    // Follows the body's width as the haunches do: 0.2 becomes 0.228 at chubby 1.14.
    hips.children.push_back(MeshKit::Node("FootBL", back, {-0.2f * c.chubby, 0.24f, -0.1f}));
    hips.children.push_back(MeshKit::Node("FootBR", back, {0.2f * c.chubby, 0.24f, -0.1f}));

    ModelNode armature = MeshKit::Node("Armature");
    armature.children.push_back(std::move(hips));

    // Two nested nodes make the path "Player/usa_NN", the child that Attach looks for under the
    // spawned bunny.
    ModelNode animated = MeshKit::Node("Player");
    animated.children.push_back(MeshKit::Node(name));

    ModelNode empty = MeshKit::Node("Empty");
    empty.children.push_back(MeshKit::Node("balloon", nullptr, {0, BALLOON_HEIGHT, 0}));

    Model m;
    m.root = MeshKit::Node(name);
    m.root.collider = MeshKit::BoxCollider(glm::vec3(0, 0.5f, 0.02f) * SIZE, glm::vec3(0.72f * c.chubby, 1.0f, 0.9f) * SIZE);
    m.root.children.push_back(std::move(armature));
    m.root.children.push_back(std::move(animated));
    m.root.children.push_back(std::move(empty));
    return m;
}

void BunnyModels::Register() {
    for (int kind = 0; kind < KINDS; ++kind) {
        std::string path = PathOf(kind);
        // For kind 3 this is "Bunny/usa_03", the same model without a builder of its own.
        std::string plain = "Bunny/" + path.substr(7);
        // kind is captured by value because the model is built later, when the loop variable is
        // gone.
        AssetRegistry::RegisterModel(path, [kind] { return Bunny(kind); });
        AssetRegistry::RegisterModel(plain, [kind] { return Bunny(kind); });
        // Spawning a bunny gives it its animation: the plain model, then the motions on the
        // animated child.
        ModelSpawner::RegisterBuilder(path, [path, plain](SceneObject* parent) {
            // Spawning the plain name rather than path keeps the builder from calling itself.
            SceneObject* bunny = ModelSpawner::Spawn(plain, parent);
            // A failed spawn skips the animation and is passed on as null.
            if (bunny) BunnyAnimation::Attach(bunny, path);
            return bunny;
        });
    }
}
