#pragma once
// Pictures from bytes that came from outside (a download, a cache file): PNG decoded to RGBA.
// Anything else, a damaged file, or a picture over the size limit gives nothing, so the caller
// never shows half a picture or spends memory on a huge one.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/Bitmap.h"

class ImageReader {
public:
    static constexpr int DEFAULT_MAX_SIDE = 2048;

    // The picture, or nothing when the bytes are not a whole PNG of at most maxSide
    // pixels on either side.
    static std::optional<Bitmap> Decode(std::span<const uint8_t> bytes, int maxSide = DEFAULT_MAX_SIDE);
};
