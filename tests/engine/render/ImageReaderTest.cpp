// Pictures from outside bytes: a whole PNG decodes; what the decoder would trip over is refused
// before it reads (an empty first data chunk, a chunk longer than the file, a huge picture).
#include "engine/render/ImageReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/PngWriter.h"

namespace {
std::vector<uint8_t> Png(int w, int h) {
    Bitmap bitmap(w, h);
    for (size_t i = 0; i < bitmap.rgba.size(); ++i) bitmap.rgba[i] = uint8_t(i * 7);
    return PngWriter::Encode(bitmap);
}

// The PNG with a chunk of `length` bytes stated (and none given) of the type put before its IEND.
std::vector<uint8_t> WithChunkBeforeEnd(std::vector<uint8_t> png, const char* type, uint32_t length) {
    const size_t end = png.size() - 12;   // IEND: length, type, CRC
    const uint8_t chunk[12] = {uint8_t(length >> 24),
                               uint8_t(length >> 16),
                               uint8_t(length >> 8),
                               uint8_t(length),
                               uint8_t(type[0]),
                               uint8_t(type[1]),
                               uint8_t(type[2]),
                               uint8_t(type[3]),
                               0,
                               0,
                               0,
                               0};
    png.insert(png.begin() + long(end), chunk, chunk + 12);
    return png;
}

TEST(ImageReader, AWholePngDecodesAndWhatTheDecoderWouldTripOverIsRefused) {
    const std::vector<uint8_t> good = Png(6, 4);
    const auto picture = ImageReader::Decode(good);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 6);
    EXPECT_EQ(picture->height, 4);
    EXPECT_EQ(picture->rgba[5], uint8_t(5 * 7));

    // An empty data chunk before the real one: the decoder would copy into a buffer it has not made.
    std::vector<uint8_t> emptyFirst = good;
    const uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    const auto idat = std::search(emptyFirst.begin(), emptyFirst.end(), empty + 4, empty + 8) - 4;
    emptyFirst.insert(idat, empty, empty + 12);
    EXPECT_FALSE(ImageReader::Decode(emptyFirst).has_value());

    // A data chunk that says it holds a gigabyte: the decoder would make room for it first.
    EXPECT_FALSE(ImageReader::Decode(WithChunkBeforeEnd(good, "IDAT", 1u << 30)).has_value());
    EXPECT_FALSE(ImageReader::Decode(std::vector<uint8_t>(good.begin(), good.end() - 12)).has_value()) << "no end";
    EXPECT_FALSE(ImageReader::Decode(Png(64, 8), 32).has_value()) << "wider than allowed";
    const uint8_t jpegStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    EXPECT_FALSE(ImageReader::Decode(jpegStart).has_value());
    EXPECT_FALSE(ImageReader::Decode({}).has_value());
}
}   // namespace
