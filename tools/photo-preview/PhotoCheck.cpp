// photo-check: looks at a photo the game wrote from a window of the given size.
//   photo-check PHOTO.png WINDOW_WIDTH WINDOW_HEIGHT
// The photo is the viewfinder's block at the window's canvas scale, and along its bottom edge,
// centred, it holds the game's logo (its ribbon, painted again here without the name, matches
// where it is opaque); the rest of the photo is the island, not the ribbon. Exit 0 when it is right.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "game/ui/PhotoFinder.h"
#include "game/ui/PhotoWatermark.h"

namespace {
// The share of the logo's opaque pixels whose colour the photo has at that place.
float Matching(const unsigned char* px, int w, const Bitmap& logo, glm::ivec2 at) {
    int opaque = 0, same = 0;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x) {
            const uint8_t* l = logo.Pixel(x, y);
            if (l[3] < 255) continue;
            ++opaque;
            const unsigned char* p = px + (size_t(at.y + y) * size_t(w) + size_t(at.x + x)) * 4;
            if (std::abs(int(p[0]) - l[0]) + std::abs(int(p[1]) - l[1]) + std::abs(int(p[2]) - l[2]) < 30) ++same;
        }
    return opaque ? float(same) / float(opaque) : 0.0f;
}
}   // namespace

int main(int argc, char** argv) {
    if (argc != 4) return std::fprintf(stderr, "usage: photo-check PHOTO.png WINDOW_WIDTH WINDOW_HEIGHT\n"), 2;
    const glm::vec2 window{float(std::atof(argv[2])), float(std::atof(argv[3]))};
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) return std::printf("FAILED: %s is not a picture\n", argv[1]), 1;
    // The canvas's reference (720 x 1280, turned with the window) fitted inside the window.
    const glm::vec2 reference = window.x <= window.y ? glm::vec2(720, 1280) : glm::vec2(1280, 720);
    const float s = std::min(window.x / reference.x, window.y / reference.y);
    const int ew = int(Finder::WIDTH * s), eh = int(Finder::HEIGHT * s);
    int status = 0;
    if (w != ew || h != eh) {
        std::printf("FAILED: the photo is %dx%d, the frame at scale %.3f is %dx%d\n", w, h, s, ew, eh);
        status = 1;
    } else {
        const Bitmap logo = PhotoWatermark::PaintLogo(s, "");
        const glm::ivec4 r = PhotoWatermark::LogoRect({w, h}, {logo.width, logo.height});
        const float along = Matching(px, w, logo, {r.x, r.y});
        const float top = Matching(px, w, logo, {r.x, 0});   // the same place at the top: island
        std::printf("photo %dx%d at scale %.3f; logo matches %.0f%% at the bottom, %.0f%% at the top\n", w, h, s,
                    along * 100.0f, top * 100.0f);
        if (along < 0.8f || top > 0.5f) {
            std::printf("FAILED: the logo is not along the bottom edge\n");
            status = 1;
        }
    }
    stbi_image_free(px);
    return status;
}
