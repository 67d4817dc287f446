/*
 * Stateless front that turns a Bitmap into PNG bytes, in memory or at a path.
 */
#pragma once
// PNG files from bitmaps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

class PngWriter {
public:
    static bool Write(const std::string& path, const Bitmap& bitmap);
    static std::vector<uint8_t> Encode(const Bitmap& bitmap);
};
