#pragma once
// A 3×5 pixel font for the labels of contact sheets (upper case, digits, a few signs).
#include <glm/glm.hpp>
#include <string>

#include "engine/render/Bitmap.h"

namespace TinyFont {
void Draw(Bitmap& target, int x, int y, const std::string& text, const glm::vec3& color, int scale = 2);
int Width(const std::string& text, int scale = 2);
}   // namespace TinyFont
