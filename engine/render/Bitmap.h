#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows top to bottom.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* Pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    bool Empty() const { return width == 0 || height == 0; }
    // False once a renderer that keeps its own copy has let the pixels go (the size stays).
    bool HasPixels() const { return !Empty() && rgba.size() == size_t(width) * size_t(height) * 4; }
};
