/*
 * Defines named vec4 constants, each a single inline object shared by the sources that include it,
 * and small helpers that derive or choose a colour. The helpers return new values and leave the
 * constants alone, so their calls can be nested. Each constant is a literal of its own: editing a
 * base colour does not move its light or dark partner.
 */
#pragma once
// The island's colours. Every model and picture takes its colours from here, so the whole game
// reads as one soft, sunny place: warm greens, soft browns, cream, pastel coats and fruit colours
// that are bright without being loud.
#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace Palette {

using ::Rgb;
// The same colour made lighter (t > 0, towards white) or darker (t < 0, towards a warm brown).
inline glm::vec4 Shade(const glm::vec4& c, float t) {
    // The two ends are a warm off-white and a brown, not pure white and black, so shading shifts
    // the hue as well. Blue at 1.0 falls to 0.97 for t = 0.5, and blue at 0 rises to 0.045 for t =
    // -0.5.
    const glm::vec3 toward = t >= 0.0f ? glm::vec3(1.0f, 0.98f, 0.94f) : glm::vec3(0.18f, 0.11f, 0.09f);
    float k = t >= 0.0f ? t : -t;
    // glm::mix does not clamp, so t has to stay within -1 to 1 or the result runs past the end
    // colour. Red 0.6 becomes 0.7 at t = 0.25 (0.6 * 0.75 + 1.0 * 0.25) and 0.39 at t = -0.5 (0.6
    // * 0.5 + 0.18 * 0.5). Alpha is carried over unmixed.
    return glm::vec4(glm::mix(glm::vec3(c), toward, k), c.a);
}
// Replaces the alpha instead of scaling it: 0.5 gives 0.5 even for a colour that was already
// translucent. To fade such a colour further, pass its own alpha times the fade.
inline glm::vec4 WithAlpha(const glm::vec4& c, float a) { return glm::vec4(glm::vec3(c), a); }

// Ground and plants.
inline const glm::vec4 GRASS = Rgb(142, 201, 98);
// Not a result of Shade: red rises by 28 from GRASS, green and blue by 17 each. A change to GRASS
// has to be carried to its partners by hand.
inline const glm::vec4 GRASS_LIGHT = Rgb(170, 218, 115);
inline const glm::vec4 GRASS_DARK = Rgb(104, 170, 82);
inline const glm::vec4 LEAF = Rgb(96, 178, 92);
inline const glm::vec4 LEAF_LIGHT = Rgb(138, 204, 104);
inline const glm::vec4 LEAF_DARK = Rgb(66, 140, 86);
inline const glm::vec4 PINE = Rgb(58, 132, 98);
inline const glm::vec4 BLOSSOM = Rgb(250, 186, 204);
inline const glm::vec4 AUTUMN = Rgb(240, 160, 74);
inline const glm::vec4 SOIL = Rgb(156, 108, 74);
inline const glm::vec4 SOIL_DARK = Rgb(120, 80, 58);
inline const glm::vec4 SOIL_LIGHT = Rgb(190, 142, 98);
inline const glm::vec4 SAND = Rgb(240, 222, 170);
inline const glm::vec4 WATER = Rgb(120, 200, 222);
inline const glm::vec4 WATER_DEEP = Rgb(84, 164, 204);

// Wood and stone.
inline const glm::vec4 BARK = Rgb(140, 96, 66);
inline const glm::vec4 BARK_DARK = Rgb(108, 72, 52);
inline const glm::vec4 WOOD = Rgb(206, 152, 98);
inline const glm::vec4 WOOD_LIGHT = Rgb(232, 190, 130);
// Dark only within its own family: it is still lighter than BARK in every channel.
inline const glm::vec4 WOOD_DARK = Rgb(164, 112, 72);
inline const glm::vec4 STONE = Rgb(178, 176, 170);
inline const glm::vec4 STONE_LIGHT = Rgb(208, 204, 194);
inline const glm::vec4 STONE_DARK = Rgb(138, 136, 134);
inline const glm::vec4 STONE_WARM = Rgb(196, 182, 160);
inline const glm::vec4 MOSS = Rgb(128, 176, 96);

// Buildings.
inline const glm::vec4 CREAM = Rgb(255, 244, 220);
inline const glm::vec4 CREAM_DARK = Rgb(238, 220, 186);
inline const glm::vec4 ROOF = Rgb(226, 110, 96);
inline const glm::vec4 ROOF_DARK = Rgb(188, 84, 80);
inline const glm::vec4 DOOR = Rgb(170, 112, 78);
inline const glm::vec4 WINDOW = Rgb(150, 210, 236);
inline const glm::vec4 WINDOW_WARM = Rgb(255, 226, 140);
inline const glm::vec4 WHITE = Rgb(255, 255, 255);

// Bunny coats and faces.
inline const glm::vec4 COAT_WHITE = Rgb(252, 250, 246);
inline const glm::vec4 COAT_SNOW = Rgb(246, 248, 255);
inline const glm::vec4 COAT_CREAM = Rgb(250, 234, 206);
inline const glm::vec4 COAT_KINAKO = Rgb(230, 198, 146);
inline const glm::vec4 COAT_WHEAT = Rgb(240, 204, 130);
inline const glm::vec4 COAT_TAN = Rgb(214, 160, 112);
inline const glm::vec4 COAT_BROWN = Rgb(170, 116, 82);
inline const glm::vec4 COAT_OOLONG = Rgb(150, 104, 74);
inline const glm::vec4 COAT_COCOA = Rgb(118, 80, 62);
inline const glm::vec4 COAT_GREY = Rgb(176, 176, 186);
inline const glm::vec4 COAT_SILVER = Rgb(214, 218, 230);
inline const glm::vec4 COAT_SLATE = Rgb(128, 130, 146);
// Stops short of true black, with channels from 70 to 78, which leaves EYE (40 to 52) darker than
// this coat.
inline const glm::vec4 COAT_BLACK = Rgb(74, 70, 78);
inline const glm::vec4 COAT_PINK = Rgb(250, 206, 216);
inline const glm::vec4 COAT_LAVENDER = Rgb(206, 192, 236);
inline const glm::vec4 COAT_MINT = Rgb(196, 234, 220);
inline const glm::vec4 COAT_SKY = Rgb(196, 222, 246);
inline const glm::vec4 EAR_INNER = Rgb(250, 176, 186);
inline const glm::vec4 NOSE = Rgb(240, 130, 150);
inline const glm::vec4 EYE = Rgb(52, 40, 44);
inline const glm::vec4 EYE_RUBY = Rgb(196, 64, 84);
inline const glm::vec4 CHEEK = Rgb(255, 170, 170);

// Fruit and vegetables.
inline const glm::vec4 CARROT = Rgb(250, 140, 60);
inline const glm::vec4 CABBAGE = Rgb(176, 222, 128);
inline const glm::vec4 LETTUCE = Rgb(150, 214, 96);
inline const glm::vec4 TURNIP = Rgb(246, 240, 236);
inline const glm::vec4 TURNIP_TOP = Rgb(204, 138, 196);
inline const glm::vec4 PUMPKIN = Rgb(246, 156, 64);
inline const glm::vec4 APPLE = Rgb(232, 74, 74);
inline const glm::vec4 ORANGE = Rgb(252, 168, 50);
inline const glm::vec4 BLUEBERRY = Rgb(96, 110, 196);
inline const glm::vec4 GRAPE = Rgb(150, 96, 190);
inline const glm::vec4 CORN = Rgb(252, 212, 74);
inline const glm::vec4 STRAWBERRY = Rgb(240, 70, 90);
inline const glm::vec4 RASPBERRY = Rgb(226, 70, 130);
inline const glm::vec4 KIWI = Rgb(150, 112, 72);
inline const glm::vec4 KIWI_FLESH = Rgb(150, 206, 72);
inline const glm::vec4 PEACH = Rgb(255, 178, 160);
inline const glm::vec4 BANANA = Rgb(252, 224, 96);
inline const glm::vec4 MELON_RIND = Rgb(70, 160, 86);
inline const glm::vec4 MELON_FLESH = Rgb(246, 92, 100);
inline const glm::vec4 PINEAPPLE = Rgb(240, 186, 72);
inline const glm::vec4 CHERRY = Rgb(214, 40, 70);
inline const glm::vec4 MANGO = Rgb(255, 180, 64);
inline const glm::vec4 STEM = Rgb(110, 160, 70);
inline const glm::vec4 SEED = Rgb(60, 44, 40);

// Fire, gold and magic.
inline const glm::vec4 FLAME = Rgb(255, 176, 64);
inline const glm::vec4 FLAME_CORE = Rgb(255, 232, 120);
inline const glm::vec4 GOLD = Rgb(255, 204, 64);
inline const glm::vec4 GOLD_DARK = Rgb(222, 154, 40);
// Differs from COAT_SILVER by 2 in green alone, but is a separate entry, so tuning one leaves the
// other as it was.
inline const glm::vec4 SILVER = Rgb(214, 220, 230);
inline const glm::vec4 SILVER_DARK = Rgb(150, 160, 178);
inline const glm::vec4 MOON = Rgb(255, 236, 150);
inline const glm::vec4 MOON_NIGHT = Rgb(112, 104, 186);

// Screen controls.
inline const glm::vec4 UI_INK = Rgb(108, 78, 64);   // outlines and text on cream
inline const glm::vec4 UI_CREAM = Rgb(255, 250, 236);
inline const glm::vec4 UI_PAPER = Rgb(255, 240, 214);
inline const glm::vec4 UI_GREEN = Rgb(120, 200, 120);
inline const glm::vec4 UI_MINT = Rgb(108, 201, 185);   // progress bars
inline const glm::vec4 UI_YELLOW = Rgb(254, 227, 0);   // claimable bars
inline const glm::vec4 UI_ORANGE = Rgb(255, 160, 80);
inline const glm::vec4 UI_PINK = Rgb(255, 140, 160);
inline const glm::vec4 UI_BLUE = Rgb(110, 170, 230);
inline const glm::vec4 UI_GREY = Rgb(180, 176, 172);
inline const glm::vec4 UI_RED = Rgb(240, 96, 96);
// The only constant here that gives Rgb a fourth argument. Shade keeps a colour's alpha, while
// WithAlpha overwrites it.
inline const glm::vec4 UI_SHADOW = Rgb(80, 50, 40, 70);

// Heart levels 1..5, as the bunny heart gauge shows them.
inline glm::vec4 Heart(int level) {
    switch (level) {
        case 1: return Rgb(132, 177, 198);
        case 2: return Rgb(132, 208, 177);
        case 3: return Rgb(255, 189, 86);
        case 4: return Rgb(255, 131, 102);
        // Level 5 has no case of its own and lands here with every value outside 1 to 4, so 0 or 6
        // gives the same red and no error.
        default: return Rgb(255, 91, 91);
    }
}

}   // namespace Palette
