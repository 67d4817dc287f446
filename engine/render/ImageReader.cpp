#include "engine/render/ImageReader.h"

#include <climits>
#include <cstring>

// The decoder stays private to this file and reads PNG alone: its other readers do not stand up to
// hostile bytes.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {
// The decoder sizes its buffer from each picture-data chunk's stated length before reading it,
// and copies a first chunk of no bytes into a buffer it has not made yet. A PNG whose chunks
// run past its end, or with an empty data chunk, is refused before it gets there; no encoder
// writes either.
bool PngChunksAreSound(std::span<const uint8_t> bytes) {
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0) return true;   // not a PNG
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                                uint32_t(bytes[at + 3]);
        const bool data = std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
        if (length > bytes.size() - at - 12) return false;
        if (data && length == 0) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;   // no end
}
}   // namespace

std::optional<Bitmap> ImageReader::Decode(std::span<const uint8_t> bytes, int maxSide) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return std::nullopt;
    if (!PngChunksAreSound(bytes)) return std::nullopt;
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
