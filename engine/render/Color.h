#pragma once
// Colours written the way artists pick them: 0..255 channels, alpha included, turned into the
// 0..1 floats the renderer works in.
#include <glm/glm.hpp>

constexpr glm::vec4 Rgb(int r, int g, int b, int a = 255) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}
