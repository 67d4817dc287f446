/*
 * Draws a bunny hopping on the spot as a run of 160 × 160 frames and packs them into one atlas.
 * Register hands the registry a callback that runs Build; Build adds one picture per frame, whose
 * painter calls HopFrame with that frame's share of the cycle. HopFrame derives the whole pose
 * from that share, so a frame needs nothing from the one before it.
 */
#include "assets/pictures/LoadingPictures.h"

#include <cmath>
#include <cstdio>

#include "assets/Palette.h"
#include "assets/pictures/AtlasBuilder.h"
#include "engine/content/AssetRegistry.h"

using namespace Palette;
using V2 = glm::vec2;

namespace {
constexpr float kPi = 3.14159265358979f;

// One frame of the hop: `u` runs 0..1 over the cycle. The bunny faces right.
void HopFrame(Painter& p, float u) {
    const glm::vec4 ink = UI_INK, coat = COAT_WHITE, shade = COAT_CREAM;
    const float ground = 132.0f;
    const float air = 0.7f;
    float lift = 0.0f, squash = 0.0f, lean = 0.0f;
    // The first 0.7 of the cycle is air time, the rest the landing. Lift is a parabola, 0 at both
    // ends and 1 halfway: u = 0.35 gives a = 0.5 and a rise of 36 pixels. Lean ends the flight at
    // 0.25 and starts the landing at 0.25, then returns to the -0.25 of take-off, so the loop
    // closes without a jerk.
    if (u < air) {
        float a = u / air;
        lift = 4.0f * a * (1.0f - a);
        lean = -0.25f * std::cos(kPi * a);   // nose up as it leaves, down as it lands
    } else {
        float g = (u - air) / (1.0f - air);
        squash = std::sin(kPi * g);
        lean = 0.25f * std::cos(kPi * g);
    }
    float y = ground - 36.0f * lift;
    // shadow on the ground shrinks as the bunny rises
    p.Fill(Painter::Ellipse({80, ground + 14}, {34.0f - 10.0f * lift, 6.0f - 2.0f * lift}), WithAlpha(ink, 0.18f));

    auto rot = [lean](V2 v) {
        float c = std::cos(lean), s = std::sin(lean);
        return V2(c * v.x - s * v.y, s * v.x + c * v.y);
    };
    V2 hip(76, y - 22.0f * (1.0f - 0.12f * squash));
    auto at = [&](V2 local) { return hip + rot(local * V2(1.0f + 0.1f * squash, 1.0f - 0.12f * squash)); };
    float stretch = 1.0f + 0.25f * lift;

    // back foot trails behind in the air
    V2 foot = at({-22.0f - 16.0f * lift, 16.0f + 4.0f * lift});
    p.Outlined(Painter::Ellipse(foot, {16.0f * stretch, 7}), Painter::Solid(shade), 4, ink);
    // ears, body, tail
    V2 head = at({26, -18});
    for (int e = 0; e < 2; ++e) {
        float sway = (e ? 0.2f : 0.75f) + 0.5f * lift;
        V2 base = head + V2(-2.0f - 10.0f * float(e), -16);
        V2 tip = base + V2(-std::sin(sway) * 34.0f, -std::cos(sway) * 34.0f);
        p.Outlined(Painter::Capsule(base, tip, 8.0f), Painter::Solid(e ? Shade(shade, -0.06f) : coat), 4, ink);
        if (!e) p.Fill(Painter::Capsule(base + (tip - base) * 0.2f, base + (tip - base) * 0.8f, 3.5f), EAR_INNER);
    }
    p.Outlined(Painter::Ellipse(at({-4, 0}), {34.0f * stretch, 24}), Painter::Vertical(WHITE, shade, hip.y - 24, hip.y + 24),
               4.5f, ink);
    p.Outlined(Painter::Circle(at({-37, -6}), 11), Painter::Solid(WHITE), 4, ink);
    // Repeats the body fill 2 pixels smaller to hide the part of the tail, and of its ink, that
    // was just painted over the body.
    p.Fill(Painter::Ellipse(at({-4, 0}), {34.0f * stretch - 2, 22}),
           Painter::Vertical(WHITE, shade, hip.y - 24, hip.y + 24));
    // front paw
    V2 paw = at({18.0f + 10.0f * lift, 20.0f - 4.0f * lift});
    p.Outlined(Painter::Ellipse(paw, {9, 7}), Painter::Solid(coat), 4, ink);
    // head with an eye, a nose and a blush
    p.Outlined(Painter::Circle(head, 22), Painter::Vertical(WHITE, shade, head.y - 22, head.y + 22), 4.5f, ink);
    p.Fill(Painter::Ellipse(head + V2(9, -3), {4, 5.5f}), EYE);
    p.Fill(Painter::Circle(head + V2(8, -5), 1.6f), WHITE);
    p.Fill(Painter::Circle(head + V2(21, 4), 3.5f), NOSE);
    p.Fill(Painter::Ellipse(head + V2(6, 8), {6, 3.5f}), CHEEK);
}
}   // namespace

std::string LoadingPictures::FrameName(int frame) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "usa_%02d", frame);
    return buf;
}

SpriteAtlas LoadingPictures::Build() {
    AtlasBuilder b(ATLAS);
    // The frame number is captured by value because the builder keeps the painter after the loop
    // has moved on. Dividing by FRAMES rather than FRAMES - 1 ends at u = 17/18, so the first pose
    // isn't shown twice in a row.
    for (int f = 0; f < FRAMES; ++f)
        b.Add(FrameName(f), 160, 160, [f](Painter& p) { HopFrame(p, float(f) / float(FRAMES)); });
    return b.Build(1024);
}

void LoadingPictures::Register() {
    AssetRegistry::RegisterAtlas(ATLAS, [] { return Build(); });
}
