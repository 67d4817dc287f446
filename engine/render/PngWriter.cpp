/*
 * Encodes a bitmap to PNG in memory, then writes the finished bytes to disk. Write goes through
 * Encode first, so an empty bitmap returns false before an existing file is truncated.
 */
#include "engine/render/PngWriter.h"

#include <filesystem>
#include <fstream>

// The encoder stays private to this file, so another one elsewhere cannot clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {
// The encoder hands its output here; context is the vector that Encode passed in.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}   // namespace

std::vector<uint8_t> PngWriter::Encode(const Bitmap& bitmap) {
    std::vector<uint8_t> out;
    if (bitmap.Empty()) return out;
    // Four channels, with rows packed without padding: a width of 10 gives a stride of 40 bytes.
    stbi_write_png_to_func(Append, &out, bitmap.width, bitmap.height, 4, bitmap.rgba.data(), bitmap.width * 4);
    return out;
}

bool PngWriter::Write(const std::string& path, const Bitmap& bitmap) {
    std::vector<uint8_t> bytes = Encode(bitmap);
    if (bytes.empty()) return false;
    std::error_code ec;
    std::filesystem::path p(path);
    // The error code is not checked; a folder that could not be made shows up as a failed open
    // below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}
