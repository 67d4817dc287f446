/*
 * Paints the symbols, buttons, frames and badges of the interface in code and packs them into one
 * atlas. Pictures() lists each picture with its name, size, painter and border; AddAll feeds that
 * list to a builder, from which Names() takes the names and Build() the finished page. Most
 * painters put together small symbol functions that take a centre and a size, so one symbol can
 * serve on balloons, badges and buttons. Within a painter, later calls cover earlier ones. Y grows
 * downwards, so a negative y offset means up.
 */
#include "assets/pictures/UiPictures.h"

#include <cmath>
#include <utility>

#include "assets/Palette.h"
#include "assets/pictures/AtlasBuilder.h"
#include "engine/content/AssetRegistry.h"

using namespace Palette;
using Shape = Painter::Shape;
using V2 = glm::vec2;

namespace {
constexpr float kPi = 3.14159265358979f;
const glm::vec4 INK = UI_INK;
const glm::vec4 SHADOW = Rgb(90, 60, 40, 60);

// Light and Dark both go through Shade with opposite signs, so callers give a positive amount to
// either: Dark(c, 0.2f) is Shade(c, -0.2f).
glm::vec4 Light(const glm::vec4& c, float t = 0.25f) { return Shade(c, t); }
glm::vec4 Dark(const glm::vec4& c, float t = 0.2f) { return Shade(c, -t); }

// A shape filled with a soft top-lit gradient, outlined in ink, with a little shine.
void Blob(Painter& p, const Shape& s, const glm::vec4& c, float outline, bool gloss = true) {
    // The gradient runs over the shape's own box, so a small blob shows the same range of light as
    // a large one. For a shape made with Subtract that box is the one of the uncut first shape.
    p.Outlined(s, Painter::Vertical(Light(c, 0.18f), Dark(c, 0.08f), s.lo.y, s.hi.y), outline, INK);
    if (gloss) p.Gloss(s, 0.3f);
}

// ---- building blocks --------------------------------------------------------------------

void Coin(Painter& p, V2 c, float r, const glm::vec4& face, const glm::vec4& rim, int mark) {
    // Each measure is a share of the radius, so a coin keeps its look at any size. At r = 40 the
    // shadow drops 3.2 pixels, the outline adds 3.6 outside the rim and the face has a radius of
    // 32, which leaves a rim 8 pixels wide.
    p.Shadow(Painter::Circle(c, r), {0, r * 0.08f}, r * 0.1f, SHADOW);
    p.Outlined(Painter::Circle(c, r), Painter::Solid(rim), r * 0.09f, INK);
    p.Fill(Painter::Circle(c, r * 0.8f), Painter::Vertical(Light(face, 0.25f), face, c.y - r, c.y + r));
    if (mark == 0) {   // silver: a bunny's head stamped in
        glm::vec4 m = Dark(face, 0.28f);
        // Stepping from -1 to 1 by 2 visits just the left and the right side; multiplying an x
        // offset by it mirrors the part. The same loop makes the pairs in the symbols below.
        for (int sgn = -1; sgn <= 1; sgn += 2)
            p.Fill(Painter::Ellipse(c + V2(float(sgn) * 0.17f, -0.26f) * r, V2(0.1f, 0.26f) * r), m);
        p.Fill(Painter::Ellipse(c + V2(0, 0.14f) * r, V2(0.36f, 0.3f) * r), m);
        // The eyes are filled with the plain face colour, so they read as holes in the stamped
        // head.
        for (int sgn = -1; sgn <= 1; sgn += 2)
            p.Fill(Painter::Circle(c + V2(float(sgn) * 0.13f, 0.1f) * r, r * 0.05f), face);
    } else if (mark == 1) {   // gold: a star
        p.Fill(Painter::Star(c, 5, r * 0.5f, r * 0.22f), Dark(face, 0.18f));
    } else {   // moon: a crescent
        // A crescent is a disc with a second disc bitten out of it. At r = 40 a disc of 20 loses
        // one of 16.8 that sits 10 to the right and 6 up, which leaves the lit side at the lower
        // left. Any mark other than 0 or 1 ends up here.
        p.Fill(Painter::Subtract(Painter::Circle(c, r * 0.5f), Painter::Circle(c + V2(r * 0.25f, -r * 0.15f), r * 0.42f)),
               MOON);
    }
    // The shine comes last and covers the inner face alone, so it passes over the mark and leaves
    // the rim matt.
    p.Gloss(Painter::Circle(c, r * 0.8f), 0.4f);
}

void HeartPic(Painter& p, V2 c, float size, const glm::vec4& color, bool outline = true) {
    // Size is roughly the width of the heart before its outline. For 80 the outline adds 4.8
    // pixels on each side, so the picture must be about 88 wide or more to hold it.
    Shape h = Painter::Heart(c, size);
    p.Shadow(h, {0, size * 0.04f}, size * 0.05f, SHADOW);
    if (outline) Blob(p, h, color, size * 0.06f);
    else p.Fill(h, color);
}

void StarPic(Painter& p, V2 c, float r, const glm::vec4& color, float outline) {
    Shape s = Painter::Star(c, 5, r, r * 0.48f);
    // Growing the star before outlining it rounds its tips, because points at a fixed distance
    // from a sharp corner form an arc. Without it the five tips would stay needle sharp.
    Blob(p, Painter::Grow(s, r * 0.04f), color, outline);
}

// Speech balloon with a tail at the bottom middle, filling the picture.
Shape Balloon(V2 size, float tail) {
    // The tail is given as a share of the picture's height. With a height of 150 and a tail of 0.2
    // the body ends at 118, the tail starts at 112 and its tip reaches 144.
    Shape body = Painter::RoundRect({size.x * 0.06f, size.y * 0.05f}, {size.x * 0.94f, size.y * (1.0f - tail) - 2},
                                    size.y * 0.3f);
    // The root of the tail starts 6 pixels above the bottom of the body so that the two overlap.
    // Joined by Union they get one outline, with no ink line across the joint.
    Shape t = Painter::Polygon({{size.x * 0.4f, size.y * (1.0f - tail) - 8},
                                {size.x * 0.6f, size.y * (1.0f - tail) - 8},
                                {size.x * 0.47f, size.y * 0.96f}});
    return Painter::Union(body, t);
}

void BalloonPic(Painter& p, const glm::vec4& color) {
    V2 s = p.Size();
    // The balloon fills the whole picture with its lowest fifth given to the tail, so callers
    // centre their symbol above the middle to have it sit in the body.
    Shape b = Balloon(s, 0.2f);
    p.Shadow(b, {0, 4}, 5, SHADOW);
    p.Outlined(b, Painter::Vertical(WHITE, Light(color, 0.55f), 0, s.y), 4, INK);
}

void Carrot(Painter& p, V2 c, float s) {
    // Offsets are shares of s around c. From the leaf tips at -0.52 to the point at 0.5 the carrot
    // stands slightly taller than s before outlines.
    p.Outlined(Painter::Polygon({c + V2(-0.22f, -0.22f) * s, c + V2(0.22f, -0.22f) * s, c + V2(0.02f, 0.5f) * s}),
               Painter::Solid(CARROT), s * 0.05f, INK);
    // The leaves come after the root and reach down to -0.2, just past its top edge at -0.22, so
    // they cover that edge and seem to grow out of it. Each has its own outline, so the right leaf
    // overlaps the middle one and that one the left.
    for (int i = -1; i <= 1; ++i)
        p.Outlined(Painter::Ellipse(c + V2(float(i) * 0.12f, -0.36f) * s, V2(0.07f, 0.16f) * s), Painter::Solid(LEAF_LIGHT),
                   s * 0.04f, INK);
    for (int i = 0; i < 3; ++i)
        p.Fill(Painter::Capsule(c + V2(-0.1f, -0.06f + 0.16f * float(i)) * s, c + V2(0.02f, -0.04f + 0.16f * float(i)) * s,
                                s * 0.02f),
               Dark(CARROT, 0.2f));
}

void Hand(Painter& p, V2 c, float s, const glm::vec4& skin = Rgb(255, 228, 204)) {
    Shape palm = Painter::RoundRect(c + V2(-0.28f, -0.05f) * s, c + V2(0.28f, 0.42f) * s, s * 0.16f);
    // Fingers and thumb are gathered into one shape with the palm before anything is painted.
    // Outlining them one by one would draw ink across the palm at each joint.
    Shape fingers = palm;
    for (int i = 0; i < 4; ++i) {
        // The four fingers stand 0.14 apart with a radius of 0.07, so neighbours just touch. The
        // two middle ones start at -0.42, the outer ones at -0.32. All end at 0.05, inside the
        // palm, which begins at -0.05.
        float x = -0.21f + 0.14f * float(i), top = i == 1 || i == 2 ? -0.42f : -0.32f;
        fingers = Painter::Union(fingers, Painter::Capsule(c + V2(x, top) * s, c + V2(x, 0.05f) * s, s * 0.07f));
    }
    fingers = Painter::Union(fingers, Painter::Capsule(c + V2(0.28f, 0.2f) * s, c + V2(0.45f, 0.02f) * s, s * 0.075f));
    p.Outlined(fingers, Painter::Solid(skin), s * 0.05f, INK);
}

void Gift(Painter& p, V2 c, float s) {
    // The box and the lid are painted without gloss, and the lid second, so that it hangs over the
    // box by 0.06 s on either side and hides its upper edge.
    Shape box = Painter::RoundRect(c + V2(-0.36f, -0.12f) * s, c + V2(0.36f, 0.42f) * s, s * 0.06f);
    Shape lid = Painter::RoundRect(c + V2(-0.42f, -0.28f) * s, c + V2(0.42f, -0.08f) * s, s * 0.06f);
    Blob(p, box, UI_PINK, s * 0.05f, false);
    Blob(p, lid, Light(UI_PINK, 0.1f), s * 0.05f, false);
    // One strip of ribbon runs from the top of the lid at -0.28 to the bottom of the box at 0.42.
    // It must follow both blobs, or the lid would cover its upper part.
    p.Fill(Painter::RoundRect(c + V2(-0.07f, -0.28f) * s, c + V2(0.07f, 0.42f) * s, 2), GOLD);
    for (int sgn = -1; sgn <= 1; sgn += 2)
        p.Outlined(Painter::Ellipse(c + V2(float(sgn) * 0.15f, -0.38f) * s, V2(0.15f, 0.09f) * s), Painter::Solid(GOLD),
                   s * 0.04f, INK);
}

void Face(Painter& p, V2 c, float r, const glm::vec4& color, int mood) {
    // Radius r excludes the outline, which adds another 0.08 r. Eyes are the same for each mood;
    // the mouth and what goes with it depend on the branch below.
    Blob(p, Painter::Circle(c, r), color, r * 0.08f);
    for (int sgn = -1; sgn <= 1; sgn += 2)
        p.Fill(Painter::Ellipse(c + V2(float(sgn) * 0.34f, -0.12f) * r, V2(0.08f, 0.12f) * r), INK);
    if (mood == 2) {   // smile
        // Stroking an intersection inks its whole edge. Here that is the bottom of a circle, from
        // 0.15 r down to 0.47 r, together with the straight cut along its top, so the smile is a
        // closed half-moon.
        p.Stroke(Painter::Intersect(Painter::Circle(c + V2(0, 0.05f) * r, r * 0.42f),
                                    Painter::RoundRect(c + V2(-r, 0.15f * r), c + V2(r, r), 0)),
                 r * 0.08f, INK);
        for (int sgn = -1; sgn <= 1; sgn += 2)
            p.Fill(Painter::Ellipse(c + V2(float(sgn) * 0.58f, 0.2f) * r, V2(0.14f, 0.08f) * r), CHEEK);
    } else if (mood == 1) {
        p.Fill(Painter::Capsule(c + V2(-0.25f, 0.35f) * r, c + V2(0.25f, 0.35f) * r, r * 0.05f), INK);
    } else {   // sad
        // The sad mouth turns the smile round: the top of a lower circle, from 0.37 r to 0.55 r,
        // closed by a straight cut below. Any mood other than 1 or 2 comes here.
        p.Stroke(Painter::Intersect(Painter::Circle(c + V2(0, 0.75f) * r, r * 0.38f),
                                    Painter::RoundRect(c + V2(-r, -r), c + V2(r, 0.55f * r), 0)),
                 r * 0.08f, INK);
        // The tear is a disc with a triangle on top, whose base of ±0.11 r is slightly narrower
        // than the disc of 0.12 r so no corners stick out. It hangs below and outside the right
        // eye.
        p.Outlined(
            Painter::Union(Painter::Circle(c + V2(0.5f, 0.2f) * r, r * 0.12f),
                           Painter::Polygon({c + V2(0.39f, 0.15f) * r, c + V2(0.61f, 0.15f) * r, c + V2(0.5f, -0.1f) * r})),
            Painter::Solid(Light(UI_BLUE, 0.3f)), r * 0.04f, INK);
    }
}

void Note(Painter& p, V2 c, float s, const glm::vec4& color) {
    // Head, stem and flag are joined first so that one outline runs round the note. The stem's
    // lower end lies inside the tilted-looking offset head at (0.02, 0.25), and the flag starts
    // exactly at the stem's top.
    p.Outlined(
        Painter::Union(Painter::Ellipse(c + V2(-0.12f, 0.28f) * s, V2(0.16f, 0.12f) * s),
                       Painter::Union(Painter::Capsule(c + V2(0.02f, 0.25f) * s, c + V2(0.02f, -0.35f) * s, s * 0.04f),
                                      Painter::Capsule(c + V2(0.02f, -0.35f) * s, c + V2(0.25f, -0.2f) * s, s * 0.05f))),
        Painter::Solid(color), s * 0.04f, INK);
}

void Sun(Painter& p, V2 c, float s) {
    // Eight rays stand 45 degrees apart and are painted before the disc. With its round cap and
    // its outline a ray reaches in to 0.33 - 0.05 - 0.03 = 0.25 of s, the radius of the disc,
    // whose own ink then hides the inner ends.
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * kPi / 4.0f;
        p.Outlined(Painter::Capsule(c + V2(std::cos(a), std::sin(a)) * s * 0.33f,
                                    c + V2(std::cos(a), std::sin(a)) * s * 0.45f, s * 0.05f),
                   Painter::Solid(ORANGE), s * 0.03f, INK);
    }
    Blob(p, Painter::Circle(c, s * 0.25f), GOLD, s * 0.04f);
}

void Moon(Painter& p, V2 c, float s) {
    // The bite is a disc of 0.32 s moved right and up, which leaves a crescent open to the upper
    // right. Shading still follows the box of the full disc, so the light doesn't shift if the
    // bite is changed.
    Blob(p, Painter::Subtract(Painter::Circle(c, s * 0.38f), Painter::Circle(c + V2(0.2f, -0.14f) * s, s * 0.32f)), MOON,
         s * 0.045f);
}

void Flower(Painter& p, V2 c, float s, const glm::vec4& petal) {
    for (int i = 0; i < 5; ++i) {
        // Petals are 72 degrees apart; taking away a quarter turn puts the first one straight up.
        // Later petals overlap earlier ones, so their order decides which outlines show.
        float a = float(i) * 2.0f * kPi / 5.0f - kPi / 2.0f;
        p.Outlined(Painter::Circle(c + V2(std::cos(a), std::sin(a)) * s * 0.22f, s * 0.16f), Painter::Solid(petal),
                   s * 0.04f, INK);
    }
    // Petals reach in to 0.06 s from the centre, so the middle disc of 0.13 s has to come last to
    // cover the spot where they meet.
    Blob(p, Painter::Circle(c, s * 0.13f), GOLD, s * 0.035f, false);
}

void Zzz(Painter& p, V2 c, float s) {
    for (int i = 0; i < 3; ++i) {
        // The letters grow as they rise: scales of 0.5, 0.75 and 1 make half widths of 0.09, 0.135
        // and 0.18 of s, going from the lower left to the upper right.
        float k = 0.5f + 0.25f * float(i);
        V2 o = c + V2(-0.25f + 0.22f * float(i), 0.25f - 0.25f * float(i)) * s;
        float w = s * 0.18f * k;
        // Ten points walk once round the outline of a Z: along the top bar, down the slanted
        // stroke, round the bottom bar and back up. Polygon joins neighbours in the list, so
        // swapping two points would make the edges cross.
        p.Outlined(Painter::Polygon({o + V2(-w, -w), o + V2(w, -w), o + V2(w, -w * 0.55f), o + V2(-w * 0.2f, w * 0.6f),
                                     o + V2(w, w * 0.6f), o + V2(w, w), o + V2(-w, w), o + V2(-w, w * 0.55f),
                                     o + V2(w * 0.2f, -w * 0.6f), o + V2(-w, -w * 0.6f)}),
                   Painter::Solid(Light(UI_BLUE, 0.3f)), s * 0.03f, INK);
    }
}

void Check(Painter& p, V2 c, float s, const glm::vec4& color) {
    // Both strokes share the point (-0.08, 0.22), so their round ends coincide there and the
    // corner of the tick comes out smooth.
    Shape a = Painter::Capsule(c + V2(-0.3f, 0.0f) * s, c + V2(-0.08f, 0.22f) * s, s * 0.08f);
    Shape b = Painter::Capsule(c + V2(-0.08f, 0.22f) * s, c + V2(0.32f, -0.24f) * s, s * 0.08f);
    p.Outlined(Painter::Union(a, b), Painter::Solid(color), s * 0.04f, INK);
}

void Cross(Painter& p, V2 c, float s, const glm::vec4& color) {
    Shape a = Painter::Capsule(c + V2(-0.26f, -0.26f) * s, c + V2(0.26f, 0.26f) * s, s * 0.08f);
    Shape b = Painter::Capsule(c + V2(0.26f, -0.26f) * s, c + V2(-0.26f, 0.26f) * s, s * 0.08f);
    // Joining the two bars before outlining keeps ink out of the crossing; with two Outlined calls
    // the second bar's edge would cut through the first.
    p.Outlined(Painter::Union(a, b), Painter::Solid(color), s * 0.04f, INK);
}

void QuestionMark(Painter& p, V2 c, float s, const glm::vec4& color) {
    // The hook starts as a ring with radii 0.24 and 0.11 of s, centred a little above c. The
    // polygon below then removes its lower left part, so what stays curls over the top and down
    // the right side.
    Shape hook = Painter::Subtract(Painter::Circle(c + V2(0, -0.12f) * s, s * 0.24f),
                                   Painter::Circle(c + V2(0, -0.12f) * s, s * 0.11f));
    hook = Painter::Subtract(hook, Painter::Polygon({c + V2(-0.3f, -0.1f) * s, c + V2(0.0f, -0.05f) * s,
                                                     c + V2(-0.05f, 0.2f) * s, c + V2(-0.3f, 0.2f) * s}));
    // The stem starts at 0.08 s, inside the ring's lower rim, which ends at 0.12 s. The overlap
    // lets Union fuse the two. The dot is separate and so gets an outline of its own.
    Shape stem = Painter::Capsule(c + V2(0.0f, 0.08f) * s, c + V2(0.0f, 0.16f) * s, s * 0.065f);
    p.Outlined(Painter::Union(hook, stem), Painter::Solid(color), s * 0.04f, INK);
    p.Outlined(Painter::Circle(c + V2(0, 0.34f) * s, s * 0.07f), Painter::Solid(color), s * 0.04f, INK);
}

// A round badge: the look of round buttons and talk answers.
void RoundBadge(Painter& p, const glm::vec4& color) {
    V2 s = p.Size();
    V2 c = s * 0.5f;
    // Taking the shorter side keeps the badge round in a picture that isn't square. At 112 pixels
    // the radius is 49.3 and the outline adds 3.4, so about 3 pixels stay free around it.
    float r = std::min(s.x, s.y) * 0.44f;
    p.Shadow(Painter::Circle(c, r), {0, r * 0.07f}, r * 0.08f, SHADOW);
    p.Outlined(Painter::Circle(c, r), Painter::Vertical(Light(color, 0.35f), color, c.y - r, c.y + r), r * 0.07f, INK);
    p.Gloss(Painter::Circle(c, r * 0.92f), 0.28f);
}

// A pill-shaped 9-slice button or frame filling the picture.
void Pill(Painter& p, const glm::vec4& color, float radius, float outline, bool shadow = true) {
    V2 s = p.Size();
    // The inset is the outline plus one pixel so that the ink fits in the picture, with 5 more
    // below for the raised base. At 128 × 80 and outline 4.5 the body runs from 5.5 to 69.5 in
    // height. That is 64 tall, so a radius of 34 is cut to 32.
    Shape body = Painter::RoundRect({outline + 1, outline + 1}, s - V2(outline + 1, outline + 1 + (shadow ? 5.0f : 0.0f)),
                                    radius);
    if (shadow) {
        // The base is the body moved down 5 pixels, inked and filled in a darker colour. The body
        // painted next hides all but its lower rim, which makes the button look raised. In the 80
        // pixel button its ink ends at 74.5 + 4.5 = 79.
        Shape base = Painter::Move(body, {0, 5});
        p.Fill(Painter::Grow(base, outline), INK);
        p.Fill(base, Dark(color, 0.25f));
    }
    p.Outlined(body, Painter::Vertical(Light(color, 0.22f), color, 0, s.y), outline, INK);
    p.Gloss(body, 0.3f);
}

void Arrow(Painter& p, V2 from, V2 to, float w, const glm::vec4& color) {
    // The two ends must differ, because a zero vector has no direction to normalise. The second
    // vector is the first turned by a quarter and gives the width of the head.
    V2 d = glm::normalize(to - from), n(-d.y, d.x);
    // The head takes the last 2.2 w of the length and is 2.8 w wide. The shaft stops where the
    // head begins, and its round end disappears inside the triangle. An arrow shorter than 2.2 w
    // would have its shaft run backwards.
    V2 head = to - d * w * 2.2f;
    Shape shaft = Painter::Capsule(from, head, w * 0.5f);
    Shape tip = Painter::Polygon({to, head + n * w * 1.4f, head - n * w * 1.4f});
    p.Outlined(Painter::Union(shaft, tip), Painter::Solid(color), w * 0.35f, INK);
}

void Envelope(Painter& p, V2 c, float s, const glm::vec4& color, const glm::vec4& seal) {
    Shape env = Painter::RoundRect(c + V2(-0.4f, -0.26f) * s, c + V2(0.4f, 0.28f) * s, s * 0.05f);
    Blob(p, env, color, s * 0.045f, false);
    // The flap is a stroked triangle, so the paper's colour stays visible inside it. Its upper
    // side runs just inside the top edge of the envelope.
    p.Stroke(Painter::Polygon({c + V2(-0.38f, -0.24f) * s, c + V2(0.38f, -0.24f) * s, c + V2(0, 0.08f) * s}), s * 0.04f,
             INK);
    // A seal colour with zero alpha means no heart, which lets callers put something else on the
    // flap; the two star letters below do that.
    if (seal.a > 0) HeartPic(p, c + V2(0, 0.06f) * s, s * 0.3f, seal);
}

void Bunny(Painter& p, V2 c, float s, const glm::vec4& coat) {
    for (int sgn = -1; sgn <= 1; sgn += 2) {
        // The ears are painted before the head. They reach from -0.68 to -0.16 of s and the head
        // starts at -0.26, so the head covers their lower ends. In all the bunny spans -0.68 to
        // 0.42, which is why callers place c below the middle of the picture.
        Shape ear = Painter::Ellipse(c + V2(float(sgn) * 0.17f, -0.42f) * s, V2(0.1f, 0.26f) * s);
        p.Outlined(ear, Painter::Solid(coat), s * 0.04f, INK);
        p.Fill(Painter::Ellipse(c + V2(float(sgn) * 0.17f, -0.4f) * s, V2(0.05f, 0.17f) * s), EAR_INNER);
    }
    p.Outlined(Painter::Ellipse(c + V2(0, 0.08f) * s, V2(0.4f, 0.34f) * s),
               Painter::Vertical(Light(coat, 0.2f), coat, c.y - 0.3f * s, c.y + 0.4f * s), s * 0.045f, INK);
    for (int sgn = -1; sgn <= 1; sgn += 2) {
        p.Fill(Painter::Ellipse(c + V2(float(sgn) * 0.16f, 0.02f) * s, V2(0.045f, 0.06f) * s), EYE);
        // The glint is shifted left by 0.012 on both sides, outside the mirrored term, so both
        // eyes catch the light from the same direction. Mirroring it too would make them look
        // crossed.
        p.Fill(Painter::Circle(c + V2(float(sgn) * 0.16f - 0.012f, -0.005f) * s, s * 0.016f), WHITE);
        p.Fill(Painter::Ellipse(c + V2(float(sgn) * 0.27f, 0.16f) * s, V2(0.07f, 0.04f) * s), CHEEK);
    }
    p.Fill(Painter::Ellipse(c + V2(0, 0.13f) * s, V2(0.045f, 0.03f) * s), NOSE);
}

void Clock(Painter& p, V2 c, float s) {
    Blob(p, Painter::Circle(c, s * 0.4f), CREAM, s * 0.05f);
    // The longer hand points straight up; the shorter one, about 0.19 s long, points right and
    // slightly down. The red hub follows to cover the place where they meet.
    p.Fill(Painter::Capsule(c, c + V2(0, -0.25f) * s, s * 0.04f), INK);
    p.Fill(Painter::Capsule(c, c + V2(0.18f, 0.05f) * s, s * 0.04f), INK);
    p.Fill(Painter::Circle(c, s * 0.05f), UI_RED);
}

void Calendar(Painter& p, V2 c, float s, const glm::vec4& color) {
    Shape page = Painter::RoundRect(c + V2(-0.36f, -0.3f) * s, c + V2(0.36f, 0.38f) * s, s * 0.08f);
    Blob(p, page, CREAM, s * 0.05f, false);
    // The coloured header has the same top edge, width and corner radius as the page and is
    // painted over it, so the page's upper corners never show behind it.
    p.Outlined(Painter::RoundRect(c + V2(-0.36f, -0.3f) * s, c + V2(0.36f, -0.08f) * s, s * 0.08f), Painter::Solid(color),
               s * 0.05f, INK);
    // The binding rings start above the page at -0.38 and end on the header at -0.24. They come
    // after the header, as otherwise it would hide their lower halves.
    for (int sgn = -1; sgn <= 1; sgn += 2)
        p.Outlined(
            Painter::Capsule(c + V2(float(sgn) * 0.18f, -0.38f) * s, c + V2(float(sgn) * 0.18f, -0.24f) * s, s * 0.04f),
            Painter::Solid(STONE_LIGHT), s * 0.03f, INK);
    // Six day squares fill two rows of three: the remainder picks the column and the quotient the
    // row. For i = 4 both are 1, so the square spans -0.06 to 0.06 across and 0.17 to 0.27 down.
    for (int i = 0; i < 6; ++i)
        p.Fill(Painter::RoundRect(c + V2(-0.25f + 0.19f * float(i % 3), 0.0f + 0.17f * float(i / 3)) * s,
                                  c + V2(-0.13f + 0.19f * float(i % 3), 0.1f + 0.17f * float(i / 3)) * s, s * 0.02f),
               Light(color, 0.3f));
}

void Trophy(Painter& p, V2 c, float s, const glm::vec4& color) {
    // The comma makes both strokes one statement, so the loop runs them as a pair without braces;
    // a semicolon there would leave the second outside the loop. The wide ink stroke goes under
    // the narrow coloured one, which leaves an edge of 0.0175 s on each side.
    for (int sgn = -1; sgn <= 1; sgn += 2)
        p.Stroke(Painter::Circle(c + V2(float(sgn) * 0.3f, -0.14f) * s, s * 0.12f), s * 0.07f, INK),
            p.Stroke(Painter::Circle(c + V2(float(sgn) * 0.3f, -0.14f) * s, s * 0.12f), s * 0.035f, color);
    // The cup is the half of a circle below its centre line at -0.3, with a flat brim set on top.
    // It is painted after the handles and covers the parts of their rings that run inside it.
    Shape cup = Painter::Intersect(Painter::Circle(c + V2(0, -0.3f) * s, s * 0.34f),
                                   Painter::RoundRect(c + V2(-s, -0.3f * s), c + V2(s, s), 0));
    cup = Painter::Union(cup, Painter::RoundRect(c + V2(-0.3f, -0.36f) * s, c + V2(0.3f, -0.3f) * s, 2));
    Blob(p, cup, color, s * 0.045f);
    // The stem starts at 0.02, just inside the bottom of the cup at 0.04, and ends at 0.22 where
    // the foot begins. The foot is painted next, so its outline lies over the stem's end.
    p.Outlined(Painter::RoundRect(c + V2(-0.06f, 0.02f) * s, c + V2(0.06f, 0.22f) * s, 2), Painter::Solid(color), s * 0.04f,
               INK);
    p.Outlined(Painter::RoundRect(c + V2(-0.24f, 0.22f) * s, c + V2(0.24f, 0.36f) * s, s * 0.04f),
               Painter::Solid(Dark(color, 0.1f)), s * 0.04f, INK);
    p.Fill(Painter::Star(c + V2(0, -0.17f) * s, 5, s * 0.11f, s * 0.05f), Light(color, 0.5f));
}

void Stamp(Painter& p, V2 c, float s) {
    // The ring is slightly translucent, so the picture under it shows through faintly. The tick is
    // drawn at 0.55 of the size to stay within the ring.
    p.Stroke(Painter::Circle(c, s * 0.3f), s * 0.06f, WithAlpha(UI_RED, 0.9f));
    Check(p, c, s * 0.55f, UI_RED);
}

void CoinPile(Painter& p, int count, bool silver) {
    V2 s = p.Size();
    glm::vec4 face = silver ? SILVER : GOLD, rim = silver ? SILVER_DARK : GOLD_DARK;
    // the coins of a pile, back rows first
    const V2 spots[] = {{0.5f, 0.62f},  {0.32f, 0.68f}, {0.68f, 0.68f}, {0.41f, 0.52f}, {0.59f, 0.52f}, {0.22f, 0.75f},
                        {0.78f, 0.75f}, {0.5f, 0.4f},   {0.3f, 0.45f},  {0.7f, 0.45f},  {0.5f, 0.78f}};
    // There are 11 spots, so a larger count is cut to that rather than read past the table. A
    // count of zero or less draws nothing.
    int n = std::min(count, 11);
    // The table is walked from its end, so spot 0, in the middle near the front, is painted last
    // and lies on top. Coins shrink along the table: in a picture 128 wide the radius goes from
    // 21.8 at spot 0 to 16.6 at spot 10. Small counts use the first spots alone.
    for (int i = n - 1; i >= 0; --i) Coin(p, spots[i] * s, s.x * (0.17f - 0.004f * float(i)), face, rim, silver ? 0 : 1);
}

void Tv(Painter& p, V2 c, float s) {
    Shape body = Painter::RoundRect(c + V2(-0.42f, -0.28f) * s, c + V2(0.42f, 0.3f) * s, s * 0.1f);
    Blob(p, body, UI_BLUE, s * 0.05f);
    // The screen is a pale panel inset into the body, painted over the gloss so the shine shows
    // just on the casing. The triangle then sits a little right of c, which balances its pointed
    // side.
    p.Fill(Painter::RoundRect(c + V2(-0.33f, -0.2f) * s, c + V2(0.33f, 0.22f) * s, s * 0.06f), Light(UI_BLUE, 0.7f));
    p.Outlined(Painter::Polygon({c + V2(-0.08f, -0.12f) * s, c + V2(0.16f, 0.01f) * s, c + V2(-0.08f, 0.14f) * s}),
               Painter::Solid(UI_RED), s * 0.03f, INK);
    for (int sgn = -1; sgn <= 1; sgn += 2)
        p.Fill(Painter::Capsule(c + V2(float(sgn) * 0.1f, -0.3f) * s, c + V2(float(sgn) * 0.22f, -0.44f) * s, s * 0.025f),
               INK);
}

void Padlock(Painter& p, V2 c, float s) {
    // The shackle is the top of a circle, stroked wide in ink and again at half the width in grey,
    // which leaves ink 0.035 s wide on both sides. The straight cut is stroked as well, but the
    // body covers it: that ink reaches up to -0.09, the body's outline to -0.11.
    p.Stroke(Painter::Intersect(Painter::Circle(c + V2(0, -0.08f) * s, s * 0.2f),
                                Painter::RoundRect(c - V2(s, s), c + V2(s, -0.02f * s), 0)),
             s * 0.14f, INK);
    p.Stroke(Painter::Intersect(Painter::Circle(c + V2(0, -0.08f) * s, s * 0.2f),
                                Painter::RoundRect(c - V2(s, s), c + V2(s, -0.02f * s), 0)),
             s * 0.07f, STONE_LIGHT);
    Blob(p, Painter::RoundRect(c + V2(-0.3f, -0.06f) * s, c + V2(0.3f, 0.38f) * s, s * 0.08f), GOLD, s * 0.05f);
    p.Fill(Painter::Circle(c + V2(0, 0.12f) * s, s * 0.06f), INK);
}

void Speaker(Painter& p, V2 c, float s, int waves, bool muted) {
    // The six points run round the speaker from the small box at the left to the tall mouth at the
    // right, in order, as Polygon needs them.
    Shape sp = Painter::Polygon({c + V2(-0.36f, -0.12f) * s, c + V2(-0.2f, -0.12f) * s, c + V2(0.02f, -0.32f) * s,
                                 c + V2(0.02f, 0.32f) * s, c + V2(-0.2f, 0.12f) * s, c + V2(-0.36f, 0.12f) * s});
    Blob(p, sp, CREAM, s * 0.05f, false);
    // Each wave adds 0.12 s to the radius: 0.16, 0.28, then 0.4. The sound icons count against
    // their numbers: icon_sound_0 has three waves, icon_sound_10 two and icon_sound_20 one, while
    // icon_sound_80 has none and takes the cross.
    for (int i = 0; i < waves; ++i) {
        float r = s * (0.16f + 0.12f * float(i));
        // A wave is a thin ring, 0.07 s across, cut down to a wedge that opens to the right. The
        // wedge's tip is near the ring's centre, so each wave keeps about the same angle and the
        // outer ones come out longer.
        Shape arc = Painter::Intersect(
            Painter::Subtract(Painter::Circle(c + V2(0.02f, 0) * s, r + s * 0.035f),
                              Painter::Circle(c + V2(0.02f, 0) * s, r - s * 0.035f)),
            Painter::Polygon({c + V2(0.04f, 0) * s, c + V2(0.6f, -0.6f) * s, c + V2(0.6f, 0.6f) * s}));
        p.Outlined(arc, Painter::Solid(CREAM), s * 0.035f, INK);
    }
    if (muted) Cross(p, c + V2(0.25f, 0) * s, s * 0.45f, UI_RED);
}

void Magnifier(Painter& p, V2 c, float s) {
    // The handle goes first so that the metal ring covers its upper end. The ring is one disc
    // taken out of another, which leaves the opening clear for the glass.
    p.Outlined(Painter::Capsule(c + V2(0.12f, 0.12f) * s, c + V2(0.34f, 0.34f) * s, s * 0.07f), Painter::Solid(WOOD),
               s * 0.04f, INK);
    p.Outlined(Painter::Subtract(Painter::Circle(c + V2(-0.06f, -0.06f) * s, s * 0.27f),
                                 Painter::Circle(c + V2(-0.06f, -0.06f) * s, s * 0.19f)),
               Painter::Solid(STONE_LIGHT), s * 0.04f, INK);
    // The glass has the same radius as the opening and an opacity of 0.8, so whatever was painted
    // before the magnifier still shows faintly through it.
    p.Fill(Painter::Circle(c + V2(-0.06f, -0.06f) * s, s * 0.19f), WithAlpha(Light(UI_BLUE, 0.6f), 0.8f));
}

void Pig(Painter& p, V2 c, float s) {
    const glm::vec4 pink = Rgb(255, 182, 196);
    // The ears are triangles painted before the head, which then hides their inner corners.
    // Multiplying x by the side swaps the winding of one of them, which does no harm because
    // Polygon accepts either.
    for (int sgn = -1; sgn <= 1; sgn += 2)
        p.Outlined(Painter::Polygon({c + V2(float(sgn) * 0.12f, -0.3f) * s, c + V2(float(sgn) * 0.34f, -0.38f) * s,
                                     c + V2(float(sgn) * 0.3f, -0.14f) * s}),
                   Painter::Solid(pink), s * 0.04f, INK);
    Blob(p, Painter::Ellipse(c + V2(0, 0.04f) * s, V2(0.4f, 0.33f) * s), pink, s * 0.05f);
    p.Outlined(Painter::Ellipse(c + V2(0, 0.1f) * s, V2(0.14f, 0.1f) * s), Painter::Solid(Dark(pink, 0.1f)), s * 0.03f, INK);
    for (int sgn = -1; sgn <= 1; sgn += 2) {
        p.Fill(Painter::Circle(c + V2(float(sgn) * 0.05f, 0.1f) * s, s * 0.025f), INK);
        p.Fill(Painter::Circle(c + V2(float(sgn) * 0.18f, -0.07f) * s, s * 0.035f), INK);
    }
    // The dark slot lies on the top of the head, from -0.3 to -0.26 of s. The pig icon places its
    // coin by this height.
    p.Fill(Painter::RoundRect(c + V2(-0.1f, -0.3f) * s, c + V2(0.1f, -0.26f) * s, 2), INK);
}

void Box(Painter& p, V2 c, float s) {
    Shape front = Painter::RoundRect(c + V2(-0.38f, -0.1f) * s, c + V2(0.38f, 0.38f) * s, s * 0.05f);
    Blob(p, front, WOOD, s * 0.05f, false);
    // The open top is drawn as a trapezoid, narrower at the back to suggest depth. Its front edge
    // has the same two corners as the front's upper edge, so the faces meet without a gap.
    Shape lid = Painter::Polygon(
        {c + V2(-0.38f, -0.1f) * s, c + V2(-0.28f, -0.34f) * s, c + V2(0.28f, -0.34f) * s, c + V2(0.38f, -0.1f) * s});
    Blob(p, lid, WOOD_LIGHT, s * 0.05f, false);
    p.Fill(Painter::RoundRect(c + V2(-0.38f, 0.06f) * s, c + V2(0.38f, 0.12f) * s, 2), WOOD_DARK);
}

void Camera(Painter& p, V2 c, float s) {
    Blob(p, Painter::RoundRect(c + V2(-0.4f, -0.22f) * s, c + V2(0.4f, 0.3f) * s, s * 0.09f), UI_PINK, s * 0.05f);
    // The finder bump reaches down to -0.2, just past the body's top edge at -0.22. Coming after
    // the body, it covers that edge and shows its own outline there.
    p.Outlined(Painter::RoundRect(c + V2(-0.18f, -0.34f) * s, c + V2(0.06f, -0.2f) * s, s * 0.03f), Painter::Solid(UI_PINK),
               s * 0.04f, INK);
    p.Outlined(Painter::Circle(c + V2(0, 0.04f) * s, s * 0.17f), Painter::Solid(CREAM), s * 0.04f, INK);
    p.Fill(Painter::Circle(c + V2(0, 0.04f) * s, s * 0.09f), Light(UI_BLUE, 0.2f));
}

void Eye(Painter& p, V2 c, float s, bool open) {
    if (open) {
        // Two discs of 0.45 s, centred 0.3 s above and below c, overlap in an almond shape: 0.15 s
        // up and down from the centre and about 0.34 s to either side.
        Shape e = Painter::Intersect(Painter::Circle(c + V2(0, 0.3f) * s, s * 0.45f),
                                     Painter::Circle(c + V2(0, -0.3f) * s, s * 0.45f));
        p.Outlined(e, Painter::Solid(WHITE), s * 0.05f, INK);
        p.Fill(Painter::Circle(c, s * 0.12f), INK);
    } else {
        // The shut lid is the lowest part of a disc, from 0.05 down to 0.17 of s. The stroke
        // follows its curved edge and also the straight cut above it.
        p.Stroke(Painter::Intersect(Painter::Circle(c + V2(0, -0.25f) * s, s * 0.42f),
                                    Painter::RoundRect(c + V2(-s, 0.05f * s), c + V2(s, s), 0)),
                 s * 0.07f, INK);
        for (int i = -1; i <= 1; ++i) {   // lashes
            // Each lash starts on the curve of the lid and goes straight out from the centre of
            // its circle. The centre and radius repeat those of the stroke above, so changing one
            // without the other would detach the lashes.
            V2 d = glm::normalize(V2(float(i) * 0.5f, 1.0f));
            V2 root = c + V2(0, -0.25f) * s + d * s * 0.42f;
            p.Fill(Painter::Capsule(root, root + d * s * 0.14f, s * 0.03f), INK);
        }
    }
}

void RotateArrows(Painter& p, V2 c, float s, const glm::vec4& color) {
    Shape ring = Painter::Subtract(Painter::Circle(c, s * 0.32f), Painter::Circle(c, s * 0.2f));
    // Two wedges from the centre cut gaps on the right and left of the ring, where the arrow heads
    // go. Each wedge, like each head, is the other one turned by half a circle: its offsets have
    // just the signs flipped.
    ring = Painter::Subtract(ring, Painter::Polygon({c, c + V2(0.6f, -0.1f) * s, c + V2(0.6f, 0.25f) * s}));
    ring = Painter::Subtract(ring, Painter::Polygon({c, c + V2(-0.6f, 0.1f) * s, c + V2(-0.6f, -0.25f) * s}));
    p.Outlined(ring, Painter::Solid(color), s * 0.04f, INK);
    // The right head points down and the left one up, so the pair reads as a clockwise turn. Both
    // come after the ring and cover its cut ends.
    p.Outlined(Painter::Polygon({c + V2(0.16f, 0.02f) * s, c + V2(0.44f, 0.02f) * s, c + V2(0.3f, 0.22f) * s}),
               Painter::Solid(color), s * 0.04f, INK);
    p.Outlined(Painter::Polygon({c + V2(-0.16f, -0.02f) * s, c + V2(-0.44f, -0.02f) * s, c + V2(-0.3f, -0.22f) * s}),
               Painter::Solid(color), s * 0.04f, INK);
}

void MoveCross(Painter& p, V2 c, float s, const glm::vec4& color) {
    for (int i = 0; i < 4; ++i) {
        float a = float(i) * kPi / 2.0f;
        V2 d(std::cos(a), std::sin(a));
        // Four arrows leave the centre a quarter turn apart. Starting 0.05 s out keeps the ends
        // distinct for Arrow, and with a width of 0.08 s each head takes 0.176 s of the 0.35 s
        // length.
        Arrow(p, c + d * s * 0.05f, c + d * s * 0.4f, s * 0.08f, color);
    }
}

void Target(Painter& p, V2 c, float s, const glm::vec4& color) {
    // A wide ink ring under a coloured one of half its width leaves an ink edge of 0.03 s on both
    // sides. Stroke has no outline of its own, so the two calls stand in for one.
    p.Stroke(Painter::Circle(c, s * 0.3f), s * 0.12f, INK);
    p.Stroke(Painter::Circle(c, s * 0.3f), s * 0.06f, color);
    p.Outlined(Painter::Circle(c, s * 0.1f), Painter::Solid(color), s * 0.04f, INK);
    for (int i = 0; i < 4; ++i) {
        float a = float(i) * kPi / 2.0f;
        V2 d(std::cos(a), std::sin(a));
        // The ticks begin at 0.36 s, exactly where the ring's ink ends (0.3 + 0.06), and reach
        // 0.46 s.
        p.Outlined(Painter::Capsule(c + d * s * 0.36f, c + d * s * 0.46f, s * 0.04f), Painter::Solid(color), s * 0.03f, INK);
    }
}

void Sparkle(Painter& p, V2 c, float s, const glm::vec4& color) {
    // An inner radius of 0.12 against an outer one of 0.45 makes the four rays thin. The
    // translucent white copy beneath is slightly larger and leaves a pale halo in place of an ink
    // outline.
    Shape st = Painter::Star(c, 4, s * 0.45f, s * 0.12f);
    p.Fill(Painter::Grow(st, s * 0.03f), WithAlpha(WHITE, 0.8f));
    p.Fill(st, color);
}

// The ad helper character: a puppy with its eyes open (0), or shut happily with its mouth open (1).
void Puppy(Painter& p, int mood) {
    const glm::vec4 fur = Rgb(236, 196, 150), ear = Rgb(170, 118, 84);
    // Unlike the symbols above, the puppy is drawn in fixed pixels for a 160 × 160 picture and
    // doesn't scale. The offsets below are counted from this centre of the head.
    V2 c(80, 86);
    for (int sgn = -1; sgn <= 1; sgn += 2)
        p.Outlined(Painter::Ellipse(c + V2(float(sgn) * 52.0f, -6.0f), V2(20, 36)), Painter::Solid(ear), 4, INK);
    Blob(p, Painter::Ellipse(c, V2(58, 52)), fur, 4.5f);
    p.Fill(Painter::Ellipse(c + V2(0, 20), V2(30, 22)), CREAM);
    p.Fill(Painter::Ellipse(c + V2(0, 8), V2(10, 7)), INK);
    for (int sgn = -1; sgn <= 1; sgn += 2) {
        if (mood == 0) {
            p.Fill(Painter::Ellipse(c + V2(float(sgn) * 22.0f, -12.0f), V2(6, 8)), INK);
            p.Fill(Painter::Circle(c + V2(float(sgn) * 22.0f - 2.0f, -15.0f), 2.2f), WHITE);
        } else {
            // A shut eye is the upper cap of a small circle, from 14 to 8 pixels above the head's
            // centre, with its flat underside stroked too.
            p.Stroke(Painter::Intersect(Painter::Circle(c + V2(float(sgn) * 22.0f, -6.0f), 8.0f),
                                        Painter::RoundRect(c + V2(float(sgn) * 22.0f - 12.0f, -30.0f),
                                                           c + V2(float(sgn) * 22.0f + 12.0f, -8.0f), 0)),
                     3.5f, INK);
        }
        p.Fill(Painter::Ellipse(c + V2(float(sgn) * 36.0f, 12.0f), V2(9, 5)), CHEEK);
    }
    // The mouth sits on the pale muzzle below the nose, so it has to follow both. Moods other than
    // 0 and 1 would get shut eyes and no mouth.
    if (mood == 1) p.Outlined(Painter::Ellipse(c + V2(0, 28), V2(8, 10)), Painter::Solid(UI_PINK), 3, INK);
}

// An end of the zoom slider: a lens with a minus (wider view) or a plus (closer).
void ZoomLens(Painter& p, V2 c, float s, bool closer) {
    Magnifier(p, c, s);
    // Repeats the lens centre used in Magnifier. The two must move together, or the sign would no
    // longer sit in the middle of the glass.
    const V2 lens = c + V2(-0.06f, -0.06f) * s;
    Shape mark = Painter::Capsule(lens + V2(-0.1f, 0) * s, lens + V2(0.1f, 0) * s, s * 0.035f);
    // A plus is the minus with an upright bar added, so both lenses share the same level stroke.
    if (closer) mark = Painter::Union(mark, Painter::Capsule(lens + V2(0, -0.1f) * s, lens + V2(0, 0.1f) * s, s * 0.035f));
    p.Fill(mark, INK);
}

// ---- the picture list -----------------------------------------------------------------

// One picture of the atlas: its name, its size in pixels, how it is painted and its 9-slice
// border (left, bottom, right, top).
struct Picture {
    std::string name;
    int w, h;
    // Moved out of the entry when AddAll hands the picture to the builder, so an entry can be
    // added once.
    AtlasBuilder::PaintFn paint;
    glm::vec4 border{0.0f};
};

// A symbol painted around a centre at a size, on a background shared by a group of pictures.
using Symbol = void (*)(Painter& p, V2 c, float s);

// A want balloon over a bunny.
Picture WantBalloon(const std::string& name, glm::vec4 color, Symbol icon) {
    // The painter copies the colour and the symbol, because it runs after this function has
    // returned. A symbol is a plain function pointer, so the lambdas passed in may not capture
    // anything; they name their colours themselves. Its centre at y = 58 lies in the balloon's
    // body, which ends at 118.
    return {name, 160, 150, [color, icon](Painter& p) {
                BalloonPic(p, color);
                icon(p, {80, 58}, 96);
            }};
}

// A talk answer: its symbol on a round badge.
Picture TalkAnswer(const std::string& name, glm::vec4 bg, Symbol icon) {
    // Adds the common prefix, so "sun" becomes "usagi_talk_emo_sun". The bare names appear again
    // in TalkPictures(), and an answer added here needs its entry there too.
    return {"usagi_talk_emo_" + name, 128, 128, [bg, icon](Painter& p) {
                RoundBadge(p, bg);
                icon(p, {64, 64}, 100);
            }};
}

// A main screen icon on a round button.
Picture ScreenIcon(const std::string& name, glm::vec4 bg, Symbol icon) {
    // Symbols get 86 pixels on a badge about 99 across, so one that fills its size from edge to
    // edge still clears the rim. Unlike the talk answers, the name is used as given.
    return {name, 112, 112, [bg, icon](Painter& p) {
                RoundBadge(p, bg);
                icon(p, {56, 56}, 86);
            }};
}

// Every picture of the atlas, in the order they are painted.
std::vector<Picture> Pictures() {
    // Pale versions of three colours tell the groups of talk answers apart. The helpers copy them
    // into their painters, so these locals may end with the call.
    const glm::vec4 emoBg = Light(UI_PINK, 0.55f), emoBg2 = Light(UI_BLUE, 0.55f), emoBg3 = Light(UI_GREEN, 0.5f);
    const glm::vec4 bg = UI_CREAM, grey = UI_GREY;
    return {
        // Currencies.
        {"coin_silver", 96, 96,
         [](Painter& p) {
             // The centre sits 2 pixels above the middle to make room for the shadow, which ends
             // at 46 + 3.2 + 40 + 4 = 93.2 of 96.
             Coin(p, {48, 46}, 40, SILVER, SILVER_DARK, 0);
         }},
        {"coin_gold", 96, 96,
         [](Painter& p) {
             Coin(p, {48, 46}, 40, GOLD, GOLD_DARK, 1);
         }},
        {"coin_moon", 96, 96,
         [](Painter& p) {
             Coin(p, {48, 46}, 40, MOON_NIGHT, Dark(MOON_NIGHT, 0.15f), 2);
         }},

        // Hearts: white (tinted by the heart colour), one per heart level, an empty one and a big one.
        {"heart", 96, 96,
         [](Painter& p) {
             // Painted in white and light grey without ink, gradient or gloss, so that a tint is
             // the one colour in the result. The grey copy, 4 pixels larger, stays visible as a
             // rim.
             Shape h = Painter::Heart({48, 50}, 80);
             p.Fill(Painter::Grow(h, 4), Rgb(200, 200, 200));
             p.Fill(h, WHITE);
         }},
        {"heart_1", 96, 96,
         [](Painter& p) {
             HeartPic(p, {48, 50}, 80, Heart(1));
         }},
        {"heart_2", 96, 96,
         [](Painter& p) {
             HeartPic(p, {48, 50}, 80, Heart(2));
         }},
        {"heart_3", 96, 96,
         [](Painter& p) {
             HeartPic(p, {48, 50}, 80, Heart(3));
         }},
        {"heart_4", 96, 96,
         [](Painter& p) {
             HeartPic(p, {48, 50}, 80, Heart(4));
         }},
        {"heart_5", 96, 96,
         [](Painter& p) {
             HeartPic(p, {48, 50}, 80, Heart(5));
         }},
        {"heart_empty", 96, 96,
         [](Painter& p) {
             HeartPic(p, {48, 50}, 80, UI_GREY);
         }},
        {"heart_big", 192, 192,
         [](Painter& p) {
             HeartPic(p, {96, 100}, 164, Heart(5));
         }},

        // Want balloons over a bunny.
        WantBalloon("balloon_hungry", CARROT, [](Painter& p, V2 c, float s) { Carrot(p, c, s * 0.9f); }),
        WantBalloon("balloon_stroking", UI_PINK, [](Painter& p, V2 c, float s) { Hand(p, c, s * 0.85f); }),
        WantBalloon("balloon_speak", UI_BLUE,
                    [](Painter& p, V2 c, float s) {
                        // Three dots stand 0.28 s apart, centred on the middle one, like a pause
                        // in speech.
                        for (int i = -1; i <= 1; ++i)
                            p.Outlined(Painter::Circle(c + V2(float(i) * 0.28f, 0) * s, s * 0.1f), Painter::Solid(UI_BLUE),
                                       s * 0.04f, INK);
                    }),
        WantBalloon("balloon_present", UI_PINK, [](Painter& p, V2 c, float s) { Gift(p, c, s * 0.85f); }),
        WantBalloon("balloon_joy", UI_YELLOW,
                    [](Painter& p, V2 c, float s) {
                        // The heart goes first and the sparkles overlap its edges. Their sizes
                        // differ so the two don't look like a mirrored pair.
                        HeartPic(p, c, s * 0.7f, Heart(5));
                        Sparkle(p, c + V2(0.36f, -0.28f) * s, s * 0.35f, GOLD);
                        Sparkle(p, c + V2(-0.38f, 0.2f) * s, s * 0.25f, GOLD);
                    }),
        WantBalloon("balloon_happy", UI_YELLOW,
                    [](Painter& p, V2 c, float s) {
                        Face(p, c, s * 0.34f, GOLD, 2);
                        Note(p, c + V2(0.4f, -0.15f) * s, s * 0.4f, UI_PINK);
                    }),
        WantBalloon("balloon_hope", UI_ORANGE, [](Painter& p, V2 c, float s) { QuestionMark(p, c, s * 0.9f, UI_ORANGE); }),
        WantBalloon("balloon_bad", UI_BLUE,
                    [](Painter& p, V2 c, float s) { Face(p, c, s * 0.34f, Light(UI_BLUE, 0.4f), 0); }),
        // The talk balloon, stretchable.
        {"balloon_talk",
         128,
         112,
         [](Painter& p) {
             // The tail spans x = 51 to 77, inside the middle column between the 40 pixel side
             // borders. Its tip and root lie within the bottom border, so a stretched balloon gets
             // a wider tail of the same height.
             Shape b = Balloon(p.Size(), 0.18f);
             p.Shadow(b, {0, 3}, 4, SHADOW);
             p.Outlined(b, Painter::Solid(UI_CREAM), 4, INK);
         },
         {40, 40, 40, 36}},

        // Mood balloons of the bunny details.
        {"usadata_balloon_mood_0", 128, 120,
         [](Painter& p) {
             // The balloon must come first since it fills the picture. The face is centred at 48,
             // near the middle of the body, which runs from 6 to 94.
             BalloonPic(p, UI_BLUE);
             Face(p, {64, 48}, 32, Light(UI_BLUE, 0.45f), 0);
         }},
        {"usadata_balloon_mood_1", 128, 120,
         [](Painter& p) {
             BalloonPic(p, UI_YELLOW);
             Face(p, {64, 48}, 32, Light(GOLD, 0.3f), 1);
         }},
        {"usadata_balloon_mood_2", 128, 120,
         [](Painter& p) {
             BalloonPic(p, UI_PINK);
             Face(p, {64, 48}, 32, Light(UI_PINK, 0.35f), 2);
         }},

        // Talk answers.
        TalkAnswer("carrot", emoBg3, [](Painter& p, V2 c, float s) { Carrot(p, c, s * 0.75f); }),
        TalkAnswer("flower", emoBg3, [](Painter& p, V2 c, float s) { Flower(p, c, s * 0.9f, BLOSSOM); }),
        TalkAnswer("heart", emoBg,
                   [](Painter& p, V2 c, float s) { HeartPic(p, c + V2(0, 0.03f) * s, s * 0.66f, Heart(5)); }),
        TalkAnswer("moon", emoBg2, [](Painter& p, V2 c, float s) { Moon(p, c, s * 0.95f); }),
        TalkAnswer("music", emoBg,
                   [](Painter& p, V2 c, float s) {
                       // The second note is smaller, higher and painted later, so it overlaps the
                       // first where they meet.
                       Note(p, c + V2(-0.12f, 0.02f) * s, s * 0.7f, UI_PINK);
                       Note(p, c + V2(0.2f, -0.08f) * s, s * 0.5f, UI_BLUE);
                   }),
        TalkAnswer("no", emoBg2, [](Painter& p, V2 c, float s) { Cross(p, c, s * 0.9f, UI_RED); }),
        TalkAnswer("question", emoBg2, [](Painter& p, V2 c, float s) { QuestionMark(p, c, s * 0.85f, UI_ORANGE); }),
        TalkAnswer("sleep", emoBg2, [](Painter& p, V2 c, float s) { Zzz(p, c, s * 0.9f); }),
        TalkAnswer("smile", emoBg, [](Painter& p, V2 c, float s) { Face(p, c, s * 0.32f, GOLD, 2); }),
        TalkAnswer("star", emoBg2, [](Painter& p, V2 c, float s) { StarPic(p, c, s * 0.34f, GOLD, s * 0.04f); }),
        TalkAnswer("sun", emoBg3, [](Painter& p, V2 c, float s) { Sun(p, c, s); }),
        TalkAnswer("yes", emoBg3, [](Painter& p, V2 c, float s) { Check(p, c, s * 0.9f, UI_GREEN); }),

        // Missions and achievements.
        {"main_mission_daily_0", 112, 112,
         [](Painter& p) {
             Calendar(p, {56, 58}, 100, UI_MINT);
         }},
        {"main_mission_daily_1", 112, 112,
         [](Painter& p) {
             // A translucent yellow disc behind the calendar and a sparkle at the corner set this
             // version apart from the plain one; the calendar has the same place and size in both,
             // so swapping them causes no jump.
             p.Fill(Painter::Circle({56, 56}, 52), WithAlpha(UI_YELLOW, 0.35f));
             Calendar(p, {56, 58}, 100, UI_ORANGE);
             Sparkle(p, {92, 20}, 30, GOLD);
         }},
        {"main_mission_daily_comp", 112, 112,
         [](Painter& p) {
             // The finished version takes the grey of the palette, so that the red stamp on top
             // stands out.
             Calendar(p, {56, 58}, 100, UI_GREY);
             Stamp(p, {62, 66}, 80);
         }},
        {"main_mission_trophy_0", 112, 112,
         [](Painter& p) {
             Trophy(p, {56, 58}, 100, SILVER);
         }},
        {"main_mission_trophy_1", 112, 112,
         [](Painter& p) {
             p.Fill(Painter::Circle({56, 56}, 52), WithAlpha(UI_YELLOW, 0.35f));
             Trophy(p, {56, 58}, 100, GOLD);
             Sparkle(p, {92, 20}, 30, GOLD);
         }},
        {"main_mission_trophy_comp", 112, 112,
         [](Painter& p) {
             Trophy(p, {56, 58}, 100, UI_GREY);
             Stamp(p, {64, 66}, 80);
         }},
        {"star", 64, 64,
         [](Painter& p) {
             // Like the plain heart, this star has just white and a grey rim of 3 pixels, with no
             // ink, so it can take a tint.
             Shape s = Painter::Star({32, 34}, 5, 28, 13);
             p.Fill(Painter::Grow(s, 3), Rgb(210, 210, 210));
             p.Fill(s, WHITE);
         }},
        {"star_gold", 64, 64,
         [](Painter& p) {
             StarPic(p, {32, 34}, 27, GOLD, 3.5f);
         }},

        // Shop rows.
        {"shop_coin_ad", 128, 128,
         [](Painter& p) {
             // The coin is painted over the lower right corner of the set and ends at about 122 of
             // 128 with its outline.
             Tv(p, {60, 56}, 104);
             Coin(p, {98, 96}, 22, GOLD, GOLD_DARK, 1);
         }},
        {"shop_coin_0", 128, 128, [](Painter& p) { CoinPile(p, 11, false); }},
        {"shop_coin_1", 128, 128, [](Painter& p) { CoinPile(p, 9, false); }},
        {"shop_coin_2", 128, 128, [](Painter& p) { CoinPile(p, 7, false); }},
        {"shop_coin_3", 128, 128, [](Painter& p) { CoinPile(p, 5, false); }},
        {"shop_coin_4", 128, 128, [](Painter& p) { CoinPile(p, 3, false); }},
        {"shop_coin_5", 128, 128, [](Painter& p) { CoinPile(p, 1, false); }},
        {"shop_coin_6", 128, 128, [](Painter& p) { CoinPile(p, 9, true); }},
        {"shop_coin_7", 128, 128, [](Painter& p) { CoinPile(p, 3, true); }},

        // Frames, panels and buttons (9-slice).
        {"frame_dialog",
         128,
         128,
         [](Painter& p) {
             // The frame stops at 116 to leave room below for the shadow: 5 pixels down and 6 of
             // blur end at 127. Corners reach 8 + 30 = 38 pixels in, so the 44 pixel borders hold
             // them whole and stretching doesn't distort them.
             Shape f = Painter::RoundRect({8, 8}, {120, 116}, 30);
             p.Shadow(f, {0, 5}, 6, SHADOW);
             p.Outlined(f, Painter::Vertical(UI_CREAM, UI_PAPER, 0, 128), 5.0f, INK);
             // A thin line follows the frame 9 pixels inside its edge. Growing by a negative
             // amount moves the line inwards while it keeps parallel to the sides.
             p.Stroke(Painter::Grow(f, -9), 3, WithAlpha(CREAM_DARK, 0.9f));
         },
         {44, 44, 44, 44}},
        {"frame_panel",
         96,
         96,
         [](Painter& p) {
             // Corners end at 4 + 18 = 22, well within the 28 pixel borders. The stroke repeats
             // the same shape and straddles its edge, 1.5 pixels to either side.
             p.Fill(Painter::RoundRect({4, 4}, {92, 92}, 18), Painter::Solid(Rgb(250, 232, 200)));
             p.Stroke(Painter::RoundRect({4, 4}, {92, 92}, 18), 3, CREAM_DARK);
         },
         {28, 28, 28, 28}},
        {"frame_title", 160, 72, [](Painter& p) { Pill(p, UI_PINK, 30, 4.5f); }, {40, 36, 40, 32}},
        {"frame_header",
         128,
         64,
         [](Painter& p) {
             // The radius of 29 is half the height of 58, so the ends are half circles. They take
             // up 3 + 29 = 32 pixels, exactly the side borders, and the middle is free to stretch.
             Shape f = Painter::RoundRect({3, 3}, {125, 61}, 29);
             p.Fill(f, WithAlpha(INK, 0.55f));
             p.Stroke(f, 3, WithAlpha(WHITE, 0.7f));
         },
         {32, 32, 32, 32}},
        {"toast_bg",
         128,
         64,
         [](Painter& p) {
             // Same plan as the header, without a rim: 2 + 30 fills the 32 pixel side borders, so
             // the round ends keep their form at any width.
             p.Fill(Painter::RoundRect({2, 2}, {126, 62}, 30), WithAlpha(INK, 0.82f));
         },
         {32, 32, 32, 32}},
        {"button_green", 128, 80, [](Painter& p) { Pill(p, UI_GREEN, 34, 4.5f); }, {40, 40, 40, 36}},
        {"button_orange", 128, 80, [](Painter& p) { Pill(p, UI_ORANGE, 34, 4.5f); }, {40, 40, 40, 36}},
        {"button_pink", 128, 80, [](Painter& p) { Pill(p, UI_PINK, 34, 4.5f); }, {40, 40, 40, 36}},
        {"button_blue", 128, 80, [](Painter& p) { Pill(p, UI_BLUE, 34, 4.5f); }, {40, 40, 40, 36}},
        {"button_gray", 128, 80, [](Painter& p) { Pill(p, UI_GREY, 34, 4.5f); }, {40, 40, 40, 36}},
        {"button_round", 112, 112, [](Painter& p) { RoundBadge(p, UI_CREAM); }},
        {"button_close", 96, 96,
         [](Painter& p) {
             RoundBadge(p, UI_RED);
             // The cross is set in pixels around the middle at 48, from 33 to 63 both ways. Union
             // keeps the ink from crossing the white where the bars meet.
             Shape x = Painter::Union(Painter::Capsule({33, 33}, {63, 63}, 7), Painter::Capsule({63, 33}, {33, 63}, 7));
             p.Outlined(x, Painter::Solid(WHITE), 3, INK);
         }},
        // The photo viewfinder: white corner brackets on a thin rim, the middle clear.
        {"finder_frame",
         96,
         96,
         [](Painter& p) {
             p.Stroke(Painter::RoundRect({6, 6}, {90, 90}, 6), 2.5f, WithAlpha(WHITE, 0.8f));
             // Each entry pairs a corner with the direction towards the middle of the picture. For
             // the top right one, (-1, 1) sends one arm left and the other down.
             const std::vector<std::pair<V2, V2>> corners = {
                 {{8, 8}, {1, 1}}, {{88, 8}, {-1, 1}}, {{8, 88}, {1, -1}}, {{88, 88}, {-1, -1}}};
             for (const auto& [c, d] : corners) {
                 // An arm reaches 8 + 26 pixels, plus 4 of round end and 2 of outline: 40 in all,
                 // just the border. Longer arms would enter the stretched part and be drawn out of
                 // shape.
                 Shape bracket = Painter::Union(Painter::Capsule(c, c + V2(d.x * 26, 0), 4),
                                                Painter::Capsule(c, c + V2(0, d.y * 26), 4));
                 p.Outlined(bracket, Painter::Solid(WHITE), 2, WithAlpha(INK, 0.7f));
             }
         },
         {40, 40, 40, 40}},
        {"tab_on",
         128,
         72,
         [](Painter& p) {
             // The shape goes down to 90 in a picture 72 high, so its lower corners are cut away
             // and the tab ends in straight sides with no line along the foot.
             Shape t = Painter::RoundRect({3, 3}, {125, 90}, 24);
             p.Outlined(Painter::Intersect(t, Painter::RoundRect({0, 0}, {128, 72}, 0)), Painter::Solid(UI_CREAM), 4, INK);
         },
         {32, 8, 32, 32}},
        {"tab_off",
         128,
         72,
         [](Painter& p) {
             // Starts at 10 instead of 3, so this tab stands 7 pixels lower than the other while
             // both share the same foot and borders.
             Shape t = Painter::RoundRect({3, 10}, {125, 90}, 24);
             p.Outlined(Painter::Intersect(t, Painter::RoundRect({0, 0}, {128, 72}, 0)), Painter::Solid(CREAM_DARK), 4, INK);
         },
         {32, 8, 32, 32}},
        {"bar_bg",
         96,
         40,
         [](Painter& p) {
             p.Outlined(Painter::RoundRect({4, 4}, {92, 36}, 16), Painter::Solid(Rgb(120, 96, 84)), 3, INK);
         },
         {20, 20, 20, 20}},
        {"bar_fill",
         96,
         32,
         [](Painter& p) {
             // The ends are half circles of 14 pixels and, with the 2 pixel margin, exactly fill
             // the 16 pixel side borders.
             Shape b = Painter::RoundRect({2, 2}, {94, 30}, 14);
             p.Fill(b, WHITE);
             p.Fill(Painter::RoundRect({10, 6}, {86, 12}, 3), WithAlpha(WHITE, 0.0f));
         },
         {16, 16, 16, 16}},
        {"badge", 48, 48,
         [](Painter& p) {
             // Outlined in white rather than ink, which lifts the red disc off whatever it
             // overlaps. Disc and outline reach 21 of the 24 pixels available. The capsule and the
             // dot form an exclamation mark.
             p.Outlined(Painter::Circle({24, 24}, 18), Painter::Solid(UI_RED), 3, WHITE);
             p.Fill(Painter::Capsule({24, 14}, {24, 25}, 3.2f), WHITE);
             p.Fill(Painter::Circle({24, 32}, 3.2f), WHITE);
         }},
        {"lvup_banner", 320, 112,
         [](Painter& p) {
             // The points at x = 290 and x = 30 lie 20 pixels inside the ends and cut the
             // swallowtail notches. They sit at y = 62, halfway between the edges at 30 and 94.
             Shape ribbon = Painter::Polygon({{10, 30}, {310, 30}, {290, 62}, {310, 94}, {10, 94}, {30, 62}});
             p.Shadow(ribbon, {0, 5}, 5, SHADOW);
             Blob(p, ribbon, UI_PINK, 5);
             for (int i = 0; i < 3; ++i)
                 StarPic(p, {110.0f + 50.0f * float(i), 26.0f - (i == 1 ? 8.0f : 0.0f)}, 20, GOLD, 3);
         }},
        {"lv_badge", 96, 96,
         [](Painter& p) {
             // Eight points with radii of 44 and 36 give a shallow, seal-like edge. The same shape
             // serves for the shadow and the fill, so both follow the teeth.
             Shape s = Painter::Star({48, 50}, 8, 44, 36, -90);
             p.Shadow(s, {0, 3}, 4, SHADOW);
             Blob(p, s, UI_ORANGE, 4);
         }},

        // Main screen icons (each on a round cream button; "_gray" marks the active camera mode).
        ScreenIcon("icon_move", bg, [](Painter& p, V2 c, float s) { MoveCross(p, c, s, UI_BLUE); }),
        ScreenIcon("icon_move_gray", grey, [](Painter& p, V2 c, float s) { MoveCross(p, c, s, Light(UI_GREY, 0.3f)); }),
        ScreenIcon("icon_rotate", bg, [](Painter& p, V2 c, float s) { RotateArrows(p, c, s, UI_GREEN); }),
        ScreenIcon("icon_rotate_gray", grey, [](Painter& p, V2 c, float s) { RotateArrows(p, c, s, Light(UI_GREY, 0.3f)); }),
        ScreenIcon("icon_player_move", bg,
                   [](Painter& p, V2 c, float s) {
                       // The bunny is moved down because its ears reach higher above the centre
                       // than its chin falls below it. The hand comes second, as if about to pick
                       // the bunny up.
                       Bunny(p, c + V2(0, 0.08f) * s, s * 0.7f, COAT_WHITE);
                       Hand(p, c + V2(0.22f, -0.3f) * s, s * 0.4f);
                   }),
        ScreenIcon("icon_player_move_gray", grey,
                   [](Painter& p, V2 c, float s) {
                       // Greys the coat and the hand, while the eyes, nose, cheeks and inner ears
                       // keep the colours fixed inside Bunny. Positions match the coloured
                       // version, so the two can be swapped in place.
                       Bunny(p, c + V2(0, 0.08f) * s, s * 0.7f, Light(UI_GREY, 0.3f));
                       Hand(p, c + V2(0.22f, -0.3f) * s, s * 0.4f, Light(UI_GREY, 0.4f));
                   }),
        ScreenIcon("icon_centering", bg, [](Painter& p, V2 c, float s) { Target(p, c, s, UI_PINK); }),
        ScreenIcon("icon_zoom_out", bg, [](Painter& p, V2 c, float s) { ZoomLens(p, c, s, false); }),
        ScreenIcon("icon_zoom_in", bg, [](Painter& p, V2 c, float s) { ZoomLens(p, c, s, true); }),
        ScreenIcon("icon_hunt", bg,
                   [](Painter& p, V2 c, float s) {
                       // The carrot comes first, so the lens lies over its edge and the
                       // translucent glass lets it show.
                       Carrot(p, c + V2(-0.12f, 0.05f) * s, s * 0.55f);
                       Magnifier(p, c + V2(0.1f, 0.02f) * s, s * 0.7f);
                   }),
        ScreenIcon(
            "icon_hunt_back", Light(UI_GREEN, 0.3f),
            [](Painter& p, V2 c, float s) { Arrow(p, c + V2(0.3f, 0) * s, c + V2(-0.32f, 0) * s, s * 0.12f, UI_CREAM); }),
        ScreenIcon("icon_ui_on", bg, [](Painter& p, V2 c, float s) { Eye(p, c, s * 0.8f, true); }),
        ScreenIcon("icon_ui_off", bg, [](Painter& p, V2 c, float s) { Eye(p, c, s * 0.8f, false); }),
        ScreenIcon("icon_screen_rotate", bg,
                   [](Painter& p, V2 c, float s) {
                       // An upright screen with the arrows circling in front of it; they are drawn
                       // at 1.15 of the size so the ring passes outside the narrow panel.
                       Blob(p, Painter::RoundRect(c + V2(-0.16f, -0.28f) * s, c + V2(0.16f, 0.28f) * s, s * 0.06f), UI_BLUE,
                            s * 0.04f, false);
                       RotateArrows(p, c, s * 1.15f, UI_ORANGE);
                   }),
        ScreenIcon("icon_screen_rotate_x", bg,
                   [](Painter& p, V2 c, float s) {
                       Blob(p, Painter::RoundRect(c + V2(-0.16f, -0.28f) * s, c + V2(0.16f, 0.28f) * s, s * 0.06f), UI_BLUE,
                            s * 0.04f, false);
                       // Same upright screen as in the rotating icon, but with a padlock on its
                       // lower right corner in place of the arrows.
                       Padlock(p, c + V2(0.22f, 0.2f) * s, s * 0.5f);
                   }),
        ScreenIcon("icon_leaderboard", bg,
                   [](Painter& p, V2 c, float s) {
                       // Heights of the three steps from left to right, as shares of s; the
                       // colours below go with them by index, so the lists must stay equally long.
                       const float h[] = {0.3f, 0.5f, 0.2f};
                       const glm::vec4 cols[] = {SILVER, GOLD, WOOD_LIGHT};
                       // The steps stand on a common base at 0.32 and differ in their tops: 0.02,
                       // -0.18 and 0.12. Each is 0.22 wide and starts 0.25 after the last, which
                       // leaves a small gap. The star floats over the tallest.
                       for (int i = 0; i < 3; ++i)
                           Blob(p,
                                Painter::RoundRect(c + V2(-0.36f + 0.25f * float(i), 0.32f - h[i]) * s,
                                                   c + V2(-0.14f + 0.25f * float(i), 0.32f) * s, s * 0.03f),
                                cols[i], s * 0.04f, false);
                       StarPic(p, c + V2(0, -0.32f) * s, s * 0.13f, GOLD, s * 0.03f);
                   }),
        ScreenIcon("icon_clearing", bg,
                   [](Painter& p, V2 c, float s) {
                       // The handle slants from the lower left to the upper right. The metal head
                       // follows and covers its upper end, and the leaf comes last so that it lies
                       // in front.
                       p.Outlined(Painter::Capsule(c + V2(-0.3f, 0.3f) * s, c + V2(0.18f, -0.18f) * s, s * 0.05f),
                                  Painter::Solid(WOOD), s * 0.035f, INK);
                       Blob(p,
                            Painter::Polygon({c + V2(0.02f, -0.36f) * s, c + V2(0.36f, -0.02f) * s, c + V2(0.2f, 0.02f) * s,
                                              c + V2(-0.02f, -0.2f) * s}),
                            STONE_LIGHT, s * 0.04f, false);
                       p.Outlined(Painter::Ellipse(c + V2(-0.22f, 0.0f) * s, V2(0.16f, 0.12f) * s), Painter::Solid(LEAF),
                                  s * 0.03f, INK);
                   }),
        ScreenIcon("icon_tap", bg,
                   [](Painter& p, V2 c, float s) {
                       for (int i = 0; i < 3; ++i) {
                           // Angles of -135, -90 and -45 degrees fan three short strokes out above
                           // the hand, since negative angles point up here. The hand is painted
                           // afterwards and covers any part it meets.
                           float a = -kPi * 0.75f + float(i) * kPi * 0.25f;
                           p.Fill(Painter::Capsule(c + V2(std::cos(a), std::sin(a)) * s * 0.3f,
                                                   c + V2(std::cos(a), std::sin(a)) * s * 0.42f, s * 0.035f),
                                  UI_ORANGE);
                       }
                       Hand(p, c + V2(0.05f, 0.1f) * s, s * 0.6f);
                   }),
        ScreenIcon("icon_chara_list", bg,
                   [](Painter& p, V2 c, float s) {
                       // The tan bunny is painted first and slightly smaller, so it seems to stand
                       // behind the white one.
                       Bunny(p, c + V2(-0.14f, 0.08f) * s, s * 0.5f, COAT_TAN);
                       Bunny(p, c + V2(0.16f, 0.1f) * s, s * 0.55f, COAT_WHITE);
                   }),
        ScreenIcon("icon_shop", bg,
                   [](Painter& p, V2 c, float s) {
                       Blob(p, Painter::RoundRect(c + V2(-0.32f, -0.1f) * s, c + V2(0.32f, 0.36f) * s, s * 0.06f), CREAM,
                            s * 0.04f, false);
                       // The awning reaches down to -0.08, past the top of the shop front at -0.1,
                       // and is wider on both sides. Painted second, it hides the front's upper
                       // edge.
                       Shape awning = Painter::RoundRect(c + V2(-0.4f, -0.34f) * s, c + V2(0.4f, -0.08f) * s, s * 0.08f);
                       Blob(p, awning, UI_RED, s * 0.04f, false);
                       for (int i = 0; i < 2; ++i)
                           p.Fill(Painter::RoundRect(c + V2(-0.22f + 0.3f * float(i), -0.34f) * s,
                                                     c + V2(-0.1f + 0.3f * float(i), -0.08f) * s, 2),
                                  WHITE);
                       Coin(p, c + V2(0, 0.14f) * s, s * 0.14f, GOLD, GOLD_DARK, 1);
                   }),
        ScreenIcon("icon_food", bg,
                   [](Painter& p, V2 c, float s) {
                       // The bowl is the part of a disc below c, cut level at its rim. Its carrot
                       // is painted afterwards and so lies in front of the rim.
                       Blob(p,
                            Painter::Intersect(Painter::Circle(c + V2(0, -0.05f) * s, s * 0.38f),
                                               Painter::RoundRect(c + V2(-s, 0), c + V2(s, s), 0)),
                            WOOD_LIGHT, s * 0.04f, false);
                       Carrot(p, c + V2(0.05f, -0.08f) * s, s * 0.45f);
                   }),
        ScreenIcon("icon_menu", bg,
                   [](Painter& p, V2 c, float s) {
                       for (int i = -1; i <= 1; ++i)
                           p.Outlined(Painter::Capsule(c + V2(-0.26f, float(i) * 0.2f) * s,
                                                       c + V2(0.26f, float(i) * 0.2f) * s, s * 0.05f),
                                      Painter::Solid(UI_PINK), s * 0.035f, INK);
                   }),
        ScreenIcon(
            "icon_open", bg,
            [](Painter& p, V2 c, float s) { Arrow(p, c + V2(0, 0.28f) * s, c + V2(0, -0.32f) * s, s * 0.12f, UI_GREEN); }),
        ScreenIcon(
            "icon_close", bg,
            [](Painter& p, V2 c, float s) { Arrow(p, c + V2(0, -0.28f) * s, c + V2(0, 0.32f) * s, s * 0.12f, UI_ORANGE); }),
        ScreenIcon("icon_box", bg, [](Painter& p, V2 c, float s) { Box(p, c, s); }),
        ScreenIcon("icon_letter", bg, [](Painter& p, V2 c, float s) { Envelope(p, c, s, CREAM, Heart(5)); }),
        ScreenIcon("icon_lv_letter", bg,
                   [](Painter& p, V2 c, float s) {
                       // The clear seal colour tells Envelope to leave out its heart; the star
                       // then takes the same spot, 0.06 s below the centre.
                       Envelope(p, c, s, Light(UI_BLUE, 0.5f), glm::vec4(0.0f));
                       StarPic(p, c + V2(0, 0.06f) * s, s * 0.14f, GOLD, s * 0.03f);
                   }),
        ScreenIcon("icon_star_letter", bg,
                   [](Painter& p, V2 c, float s) {
                       Envelope(p, c, s, Light(UI_YELLOW, 0.4f), glm::vec4(0.0f));
                       StarPic(p, c + V2(0, 0.06f) * s, s * 0.14f, UI_PINK, s * 0.03f);
                   }),
        ScreenIcon("icon_pig", bg,
                   [](Painter& p, V2 c, float s) {
                       Pig(p, c + V2(0, 0.05f) * s, s);
                       // With a radius of 0.12 the coin ends at -0.26, just above the slot, which
                       // starts at -0.25 once the pig's own shift of 0.05 is counted.
                       Coin(p, c + V2(0.0f, -0.38f) * s, s * 0.12f, GOLD, GOLD_DARK, 1);
                   }),
        ScreenIcon("icon_time", bg, [](Painter& p, V2 c, float s) { Clock(p, c, s); }),
        ScreenIcon(
            "icon_hunt_custom", bg,
            [](Painter& p, V2 c, float s) {
                StarPic(p, c + V2(0.12f, 0.05f) * s, s * 0.3f, GOLD, s * 0.035f);
                Blob(p, Painter::Polygon({c + V2(-0.36f, 0.36f) * s, c + V2(-0.14f, 0.36f) * s, c + V2(-0.25f, -0.05f) * s}),
                     FLAME, s * 0.03f, false);
            }),
        ScreenIcon("icon_share", bg,
                   [](Painter& p, V2 c, float s) {
                       // The middle entry is the left dot that both lines start from. Lines are
                       // drawn before the dots, so the discs hide their ends.
                       V2 pts[] = {c + V2(0.22f, -0.26f) * s, c + V2(-0.24f, 0) * s, c + V2(0.22f, 0.26f) * s};
                       p.Fill(Painter::Capsule(pts[0], pts[1], s * 0.04f), INK);
                       p.Fill(Painter::Capsule(pts[1], pts[2], s * 0.04f), INK);
                       for (auto& q : pts) Blob(p, Painter::Circle(q, s * 0.12f), UI_BLUE, s * 0.035f, false);
                   }),
        ScreenIcon("icon_camera", bg, [](Painter& p, V2 c, float s) { Camera(p, c, s); }),
        ScreenIcon("icon_lock", Light(UI_GREY, 0.3f), [](Painter& p, V2 c, float s) { Padlock(p, c, s * 0.85f); }),
        ScreenIcon("icon_fever", Light(UI_ORANGE, 0.3f),
                   [](Painter& p, V2 c, float s) {
                       // Sparkles follow the heart so that they lie over its edge, one on each
                       // side and of unequal size.
                       HeartPic(p, c + V2(0, 0.04f) * s, s * 0.62f, Heart(5));
                       Sparkle(p, c + V2(0.3f, -0.3f) * s, s * 0.3f, GOLD);
                       Sparkle(p, c + V2(-0.32f, -0.2f) * s, s * 0.22f, WHITE);
                   }),
        ScreenIcon("icon_fever_ready", UI_YELLOW,
                   [](Painter& p, V2 c, float s) {
                       StarPic(p, c, s * 0.34f, UI_ORANGE, s * 0.04f);
                       Sparkle(p, c + V2(0.32f, -0.3f) * s, s * 0.28f, WHITE);
                   }),
        ScreenIcon("icon_sound_0", bg, [](Painter& p, V2 c, float s) { Speaker(p, c, s, 3, false); }),
        ScreenIcon("icon_sound_10", bg, [](Painter& p, V2 c, float s) { Speaker(p, c, s, 2, false); }),
        ScreenIcon("icon_sound_20", bg, [](Painter& p, V2 c, float s) { Speaker(p, c, s, 1, false); }),
        ScreenIcon("icon_sound_80", bg, [](Painter& p, V2 c, float s) { Speaker(p, c, s, 0, true); }),
        ScreenIcon("icon_quality_low", bg, [](Painter& p, V2 c, float s) { Sparkle(p, c, s * 0.5f, UI_GREY); }),
        ScreenIcon("icon_quality_high", bg,
                   [](Painter& p, V2 c, float s) {
                       Sparkle(p, c + V2(-0.08f, 0.06f) * s, s * 0.55f, GOLD);
                       Sparkle(p, c + V2(0.26f, -0.24f) * s, s * 0.3f, UI_PINK);
                   }),
        ScreenIcon("icon_showname_on", bg,
                   [](Painter& p, V2 c, float s) {
                       // The corner radius equals half the height of 0.32, which makes the name
                       // plate a pill. Three white dots stand in for the text.
                       Blob(p, Painter::RoundRect(c + V2(-0.38f, -0.16f) * s, c + V2(0.38f, 0.16f) * s, s * 0.16f), UI_PINK,
                            s * 0.04f, false);
                       for (int i = 0; i < 3; ++i)
                           p.Fill(Painter::Circle(c + V2(-0.2f + 0.2f * float(i), 0) * s, s * 0.045f), WHITE);
                   }),
        ScreenIcon("icon_showname_off", bg,
                   [](Painter& p, V2 c, float s) {
                       Blob(p, Painter::RoundRect(c + V2(-0.38f, -0.16f) * s, c + V2(0.38f, 0.16f) * s, s * 0.16f), UI_GREY,
                            s * 0.04f, false);
                       // Painted last, the red cross runs over the plate and past its upper and
                       // lower edges, so it stays readable at small sizes.
                       Cross(p, c, s * 0.6f, UI_RED);
                   }),

        // Bits of the screen.
        {"hand", 112, 112,
         [](Painter& p) {
             Hand(p, {56, 60}, 90);
         }},
        {"finger", 96, 112,
         [](Painter& p) {
             const glm::vec4 skin = Rgb(255, 228, 204);
             // The finger reaches down to 62 and the fist starts at 50, so the two overlap and
             // Union gives them a single outline. Nail, folds and thumb are separate details laid
             // on top.
             Shape f = Painter::Union(Painter::Capsule({38, 14}, {38, 62}, 11), Painter::RoundRect({24, 50}, {80, 102}, 20));
             p.Outlined(f, Painter::Solid(skin), 4, INK);
             p.Fill(Painter::Ellipse({38, 14}, {6, 5}), Shade(skin, 0.5f));
             for (int i = 0; i < 2; ++i)
                 p.Fill(Painter::Capsule({52.0f + 12.0f * float(i), 56}, {52.0f + 12.0f * float(i), 70}, 1.8f),
                        Shade(skin, -0.35f));
             // The thumb comes last, with an outline of its own and a slightly darker skin, so it
             // reads as folded across the fist.
             p.Outlined(Painter::Capsule({30, 78}, {58, 84}, 8), Painter::Solid(Shade(skin, -0.05f)), 3, INK);
         }},
        {"tap_image", 96, 96,
         [](Painter& p) {
             for (int i = 0; i < 8; ++i) {
                 float ang = float(i) * kPi / 4.0f;
                 V2 d(std::cos(ang), std::sin(ang));
                 // Even rays are pink and odd ones gold, so the colours alternate round the
                 // circle; that works out because eight is even. The outer ends reach 42 + 4.5 =
                 // 46.5 pixels from the centre, inside the 48 available.
                 p.Fill(Painter::Capsule(V2(48, 48) + d * 26.0f, V2(48, 48) + d * 42.0f, 4.5f), i % 2 ? GOLD : UI_PINK);
             }
             HeartPic(p, {48, 50}, 44, Heart(5));
         }},
        {"kira", 64, 64,
         [](Painter& p) {
             Sparkle(p, {32, 32}, 60, GOLD);
         }},
        // The login card's stamp: a bunny's head in a double ring, in stamp-pad red.
        {"daily_stamp", 128, 128,
         [](Painter& p) {
             const glm::vec4 ink = WithAlpha(UI_RED, 0.88f);
             p.Fill(Painter::Circle({64, 64}, 54), WithAlpha(CREAM, 0.8f));   // the day's coin is spent
             // The outer ring covers radii from 50.5 to 57.5 and the inner one from 42.75 to
             // 45.25, so a band of about 5 pixels stays free between them.
             p.Stroke(Painter::Circle({64, 64}, 54), 7, ink);
             p.Stroke(Painter::Circle({64, 64}, 44), 2.5f, ink);
             // Head and ears are joined before filling because the ink is translucent. Filled one
             // by one, the overlaps would receive ink twice and come out darker.
             Shape head = Painter::Union(
                 Painter::Ellipse({64, 76}, {24, 20}),
                 Painter::Union(Painter::Capsule({55, 60}, {50, 30}, 7), Painter::Capsule({73, 60}, {78, 30}, 7)));
             p.Fill(head, ink);
             for (int sgn = -1; sgn <= 1; sgn += 2) p.Fill(Painter::Circle({64 + float(sgn) * 9, 74}, 3.2f), WHITE);
         }},
        {"spotlight", 128, 128,
         [](Painter& p) {
             // Sets the ink colour at zero alpha. Blend weights the old colour by its alpha, so
             // none of it mixes into the white glow painted next.
             p.Clear(WithAlpha(INK, 0.0f));
             // Uses the shadow as a soft disc of light: full white within 28 pixels, fading to
             // nothing at 60 (44 ± 16), so the glow ends before the picture does.
             p.Shadow(Painter::Circle({64, 64}, 44), {0, 0}, 16, WithAlpha(WHITE, 1.0f));
         }},
        {"bunny_face", 128, 128,
         [](Painter& p) {
             // The centre is at 76 because the ears reach 68 pixels up and the chin 42 down, from
             // 8 to 118 before outlines.
             Bunny(p, {64, 76}, 100, COAT_WHITE);
         }},
        // The ad helper characters: a puppy in two moods.
        {"ad_dog_0", 160, 160, [](Painter& p) { Puppy(p, 0); }},
        {"ad_dog_1", 160, 160, [](Painter& p) { Puppy(p, 1); }},
        // The play badge over the ad helper on the island.
        {"icon_ad_play", 112, 112,
         [](Painter& p) {
             RoundBadge(p, UI_ORANGE);
             // The triangle's corners average to x = 56.7 and y = 56, so it looks centred on the
             // badge although its box lies to the right.
             p.Outlined(Painter::Polygon({{44, 32}, {44, 80}, {82, 56}}), Painter::Solid(WHITE), 4, INK);
         }},
        // Notification icons: a small white silhouette and a full-colour bunny.
        {"icon_0", 96, 96,
         [](Painter& p) {
             Shape s = Painter::Union(
                 Painter::Ellipse({48, 60}, {30, 26}),
                 Painter::Union(Painter::Ellipse({36, 28}, {9, 22}), Painter::Ellipse({60, 28}, {9, 22})));
             // A flat fill without outline or face: just the transparency carries the shape.
             p.Fill(s, WHITE);
         }},
        {"icon_1", 192, 192,
         [](Painter& p) {
             p.Fill(Painter::RoundRect({4, 4}, {188, 188}, 40), Painter::Vertical(Light(UI_MINT, 0.3f), UI_MINT, 0, 192));
             // At 150 the bunny reaches from y = 10 to y = 175 before outlines, so it stays on the
             // rounded tile.
             Bunny(p, {96, 112}, 150, COAT_WHITE);
         }},
    };
}

void AddAll(AtlasBuilder& a) {
    // The list is built afresh for each call and lives until the loop ends, so the entries may be
    // changed and their painters moved out instead of copied.
    for (Picture& picture : Pictures()) a.Add(picture.name, picture.w, picture.h, std::move(picture.paint), picture.border);
}
}   // namespace

const std::vector<std::string>& UiPictures::TalkPictures() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. These are the bare names, without the prefix that TalkAnswer adds.
    static const std::vector<std::string> names = {"carrot",   "flower", "heart", "moon", "music", "no",
                                                   "question", "sleep",  "smile", "star", "sun",   "yes"};
    return names;
}

std::vector<std::string> UiPictures::Names() {
    // Goes through the same AddAll as Build, so the names can't drift from what the atlas holds.
    // The builder is dropped without packing a page.
    AtlasBuilder b(ATLAS);
    AddAll(b);
    return b.Names();
}

SpriteAtlas UiPictures::Build() {
    AtlasBuilder b(ATLAS);
    AddAll(b);
    return b.Build(1024);
}

void UiPictures::Register() {
    AssetRegistry::RegisterAtlas(ATLAS, [] { return Build(); });
}
