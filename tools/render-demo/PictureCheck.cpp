// picture-check FILE WIDTH HEIGHT: checks a captured frame of the island. The picture must have
// the expected size, not be one flat colour, show sky at the top (bright, bluish or warm, and
// smooth) and ground in the lower middle (different from the sky, greener or darker).
// With --island after the size it checks the game's island view instead (see below).
// picture-check FILE --like OTHER MAX: the share of pixels that differ clearly between the two
// pictures (same size) is at most MAX (0..1): a later frame of a scene that should stay put.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {
struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb Average(const unsigned char* px, int w, int x0, int y0, int x1, int y1) {
    Rgb s;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 4;
            s.r += p[0], s.g += p[1], s.b += p[2];
            ++n;
        }
    if (n) s.r /= n, s.g /= n, s.b /= n;
    return s;
}

double Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}
}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture-check FILE [WIDTH HEIGHT [--island]] | FILE --like OTHER MAX\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "picture-check: cannot read %s\n", argv[1]);
        return 1;
    }
    if (argc >= 5 && std::string(argv[2]) == "--like") {
        int ow = 0, oh = 0, on = 0;
        unsigned char* other = stbi_load(argv[3], &ow, &oh, &on, 4);
        if (!other || ow != w || oh != h) {
            std::fprintf(stderr, "picture-check: %s cannot be read or has another size\n", argv[3]);
            stbi_image_free(px);
            stbi_image_free(other);
            return 1;
        }
        size_t differing = 0, count = size_t(w) * size_t(h);
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* a = px + i * 4;
            const unsigned char* b = other + i * 4;
            if (Distance({double(a[0]), double(a[1]), double(a[2])}, {double(b[0]), double(b[1]), double(b[2])}) > 40)
                ++differing;
        }
        const double share = double(differing) / double(count), most = std::atof(argv[4]);
        std::printf("picture-check: %.1f%% of the pixels differ from %s (at most %.1f%%): %s\n", share * 100.0, argv[3],
                    most * 100.0, share <= most ? "ok" : "FAILED");
        stbi_image_free(px);
        stbi_image_free(other);
        return share <= most ? 0 : 1;
    }
    int failures = 0;
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "picture-check: %s\n", why.c_str());
        ++failures;
    };
    if (argc >= 4 && (w != std::atoi(argv[2]) || h != std::atoi(argv[3])))
        fail("size " + std::to_string(w) + "x" + std::to_string(h) + ", expected " + argv[2] + "x" + argv[3]);

    // Not blank: the pixels vary.
    Rgb all = Average(px, w, 0, 0, w, h);
    double spread = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 4;
            spread += Distance({double(p[0]), double(p[1]), double(p[2])}, all);
        }
    spread /= double((h / 4 + 1) * (w / 4 + 1));
    if (spread < 8.0) fail("the picture is almost one colour");

    // The game's island view looks down on the land: grass fills the middle, the header and the
    // buttons sit over it at the top and the bottom, and no sky shows.
    if (argc >= 5 && std::string(argv[4]) == "--island") {
        Rgb land = Average(px, w, w * 2 / 10, h * 35 / 100, w * 8 / 10, h * 75 / 100);
        if (!(land.g > land.r + 10 && land.g > land.b + 10)) fail("the middle of the island is not green land");
        Rgb bottom = Average(px, w, w / 10, h * 90 / 100, w * 9 / 10, h);
        if (Distance(bottom, land) < 25) fail("no buttons along the bottom");
        std::printf("picture-check: %dx%d land (%d,%d,%d) spread %.1f: %s\n", w, h, int(land.r), int(land.g), int(land.b),
                    spread, failures ? "FAILED" : "ok");
        stbi_image_free(px);
        return failures ? 1 : 0;
    }

    // Sky: a band below the screen controls at the top, bright, and smooth across.
    int skyTop = h * 12 / 100, skyBottom = h * 18 / 100;
    Rgb skyLeft = Average(px, w, w / 10, skyTop, w * 3 / 10, skyBottom);
    Rgb skyRight = Average(px, w, w * 7 / 10, skyTop, w * 9 / 10, skyBottom);
    Rgb sky = Average(px, w, w / 10, skyTop, w * 9 / 10, skyBottom);
    double skyBrightness = (sky.r + sky.g + sky.b) / 3.0;
    if (skyBrightness < 110) fail("no bright sky at the top (brightness " + std::to_string(int(skyBrightness)) + ")");
    if (Distance(skyLeft, skyRight) > 30) fail("the top band is not an even sky");

    // Ground: the lower middle differs from the sky and leans green or earthy, not sky-blue.
    Rgb ground = Average(px, w, w * 3 / 10, h * 55 / 100, w * 7 / 10, h * 70 / 100);
    if (Distance(ground, sky) < 40) fail("the lower middle looks like the sky");
    if (ground.b > ground.g + 10) fail("the lower middle is bluer than green: no ground there");

    std::printf("picture-check: %dx%d sky (%d,%d,%d) ground (%d,%d,%d) spread %.1f: %s\n", w, h, int(sky.r), int(sky.g),
                int(sky.b), int(ground.r), int(ground.g), int(ground.b), spread, failures ? "FAILED" : "ok");
    stbi_image_free(px);
    return failures ? 1 : 0;
}
