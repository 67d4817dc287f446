#pragma once
// The photo's pieces that are plain pictures: the block of the screen the viewfinder frames,
// the game's logo painted for a given scale and language, and the logo stamped along the
// bottom edge of the block.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace PhotoWatermark {
// The logo's size in canvas units; painted at the canvas scale, so it keeps its size on the
// screen whatever the resolution.
constexpr glm::vec2 LOGO_SIZE{220.0f, 60.0f};

// Whole pixels of a rectangle (x, y, width, height; y down) kept inside a width x height
// screen; empty (zero size) when nothing of it is on the screen.
glm::ivec4 ClampToScreen(glm::vec4 rect, int width, int height);

// The pixels of rect (already clamped) out of the captured screen.
Bitmap Crop(const Bitmap& screen, glm::ivec4 rect);

// The logo, LOGO_SIZE x scale pixels: a cream ribbon with a bunny and the game's name in the
// given text ("Hop Isle" in the player's language).
Bitmap PaintLogo(float scale, const std::string& name);

// Where the logo goes on a block: its lower edge on the block's, centred across (the half pixel
// of an odd difference dropped); the logo is clipped to the block when it is the larger.
glm::ivec4 LogoRect(glm::ivec2 block, glm::ivec2 logo);

// Blends the logo onto the block at LogoRect: each covered pixel moves from the block's colour to
// the logo's by the logo's alpha. The block stays opaque.
void Stamp(Bitmap& block, const Bitmap& logo);
}   // namespace PhotoWatermark
