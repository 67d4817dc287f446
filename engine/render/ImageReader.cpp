#include "engine/render/ImageReader.h"

#include <climits>
#include <cstring>

// The decoder stays private to this file and reads only the two formats pictures come in.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

std::optional<Bitmap> ImageReader::Decode(std::span<const uint8_t> bytes, int maxSide) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    // The size is read from the header first, so a huge picture is never unpacked.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return std::nullopt;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return std::nullopt;
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Bitmap bitmap(w, h);
    std::memcpy(bitmap.rgba.data(), pixels, bitmap.rgba.size());
    stbi_image_free(pixels);
    return bitmap;
}
