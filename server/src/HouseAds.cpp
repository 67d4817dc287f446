/*
 * Builds the catalog of house ads, either from a JSON map with PNG files beside it or from two
 * cards painted in memory. LoadAds walks the map in order, checks each name, reads the picture
 * through ReadPicture and checks the Android link; the first bad entry throws, so a caller gets a
 * whole catalog or none. BuiltInAds touches no files: two picture functions paint shapes on a
 * Canvas from back to front, since later shapes cover earlier ones, and Png encodes the result.
 * Either way the PNG bytes live inside the HouseAd.
 */
#include "server/src/HouseAds.h"

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hopisle::server {

namespace {

constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
// The literal holds no zero byte, so its length comes out as all eight bytes; the P is not a hex
// digit and so ends the \x89 escape.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Plain ASCII ranges keep the answer independent of the locale. A name of 64 characters passes, 65
// or none fails, and slashes, dots and spaces are refused.
bool ValidAdName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The test is case-sensitive and fails on an empty string, which is what makes androidurl a
// required key in LoadAds.
bool StoreLink(const std::string& url) { return url.starts_with("https://") || url.starts_with("market://"); }

struct Rgb {
    float r, g, b;
};

// t = 0 gives a and t = 1 gives b. Nothing is clamped here, so callers keep t within 0 to 1.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A small painter: soft-edged ellipses over a vertical gradient, enough for a cheerful card.
class Canvas {
public:
    static constexpr int kSize = 256;

    explicit Canvas(Rgb top, Rgb bottom) : _pixels(kSize * kSize) {
        // Pixels are stored row by row. Dividing by 255 rather than 256 makes the last row exactly
        // the bottom colour.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) _pixels[y * kSize + x] = Mix(top, bottom, y / float(kSize - 1));
    }

    void Ellipse(float cx, float cy, float rx, float ry, Rgb color, float opacity = 1.0f) {
        // The box has two pixels of margin for the soft edge and is cut to the canvas, so a shape
        // may lie partly or wholly outside it.
        const int x0 = std::max(0, int(cx - rx - 2)), x1 = std::min(kSize - 1, int(cx + rx + 2));
        const int y0 = std::max(0, int(cy - ry - 2)), y1 = std::min(kSize - 1, int(cy + ry + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Distances are taken from the pixel's centre and measured in radii, so 1 lies on
                // the outline; both radii must be above zero.
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                // Scaling by the smaller radius turns the distance back into pixels, exactly for
                // circles and roughly for ellipses. With r = 10, a pixel centre 9.5 from the
                // middle is fully covered, 10 is half covered and 10.5 is not covered.
                const float edge = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
                const float cover = std::clamp(0.5f - edge, 0.0f, 1.0f) * opacity;
                if (cover > 0) _pixels[y * kSize + x] = Mix(_pixels[y * kSize + x], color, cover);
            }
    }
    void Circle(float cx, float cy, float r, Rgb color, float opacity = 1.0f) { Ellipse(cx, cy, r, r, color, opacity); }

    std::string Png() const {
        std::vector<std::uint8_t> rgb;
        rgb.reserve(_pixels.size() * 3);
        // Adding 0.5 before the cast rounds to the nearest value: 0.62 becomes 158.6 and is stored
        // as 158.
        for (const Rgb& p : _pixels)
            for (float v : {p.r, p.g, p.b}) rgb.push_back(static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f));
        std::string out;
        // The encoder hands its output to the callback before it returns, and the callback appends
        // it to out, so out is complete on the next line.
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
            },
            &out, kSize, kSize, 3, rgb.data(), kSize * 3);
        return out;
    }

private:
    std::vector<Rgb> _pixels;
};

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};
constexpr Rgb kPink{1.0f, 0.62f, 0.7f};
constexpr Rgb kInk{0.2f, 0.16f, 0.18f};

// A round white bunny sitting, facing right; (x, y) is the middle of its body.
void Bunny(Canvas& c, float x, float y, float s) {
    // Offsets and radii all scale with s, so the figure keeps its shape at any size. The ears come
    // before the head, which then hides their lower ends.
    c.Ellipse(x - 2 * s, y - 44 * s, 7 * s, 22 * s, kWhite);   // ears
    c.Ellipse(x + 12 * s, y - 46 * s, 7 * s, 22 * s, kWhite);
    c.Ellipse(x - 2 * s, y - 44 * s, 3 * s, 15 * s, kPink);
    c.Ellipse(x + 12 * s, y - 46 * s, 3 * s, 15 * s, kPink);
    c.Ellipse(x, y, 30 * s, 24 * s, kWhite);                // body
    c.Circle(x - 28 * s, y + 4 * s, 8 * s, kWhite);         // tail
    c.Circle(x + 14 * s, y - 18 * s, 19 * s, kWhite);       // head
    c.Circle(x + 21 * s, y - 21 * s, 3 * s, kInk);          // eye
    c.Circle(x + 31 * s, y - 13 * s, 3 * s, kPink);         // nose
    c.Circle(x + 12 * s, y - 9 * s, 5 * s, kPink, 0.45f);   // cheek
}

std::string CarrotPatchPicture() {
    Canvas c({0.48f, 0.78f, 1.0f}, {0.86f, 0.95f, 1.0f});
    c.Circle(205, 52, 42, {1.0f, 0.93f, 0.55f}, 0.35f);   // sun and its glow
    c.Circle(205, 52, 28, {1.0f, 0.86f, 0.3f});
    c.Ellipse(60, 60, 34, 14, kWhite, 0.9f);   // a cloud
    c.Ellipse(84, 52, 24, 14, kWhite, 0.9f);
    // The centre lies below the canvas, so only the top shows, from y = 170 downwards.
    c.Ellipse(128, 300, 220, 130, {0.45f, 0.78f, 0.36f});   // hill
    c.Ellipse(128, 320, 200, 120, {0.38f, 0.7f, 0.3f});
    for (int i = 0; i < 3; ++i) {
        // The carrots stand at x = 60, 105 and 150, the middle one 8 pixels higher.
        const float x = 60.0f + i * 45.0f, y = 215.0f - (i == 1 ? 8.0f : 0.0f);
        c.Ellipse(x - 6, y - 26, 5, 14, {0.3f, 0.66f, 0.25f});   // leaves
        c.Ellipse(x + 6, y - 26, 5, 14, {0.3f, 0.66f, 0.25f});
        c.Ellipse(x, y, 11, 22, {1.0f, 0.55f, 0.15f});   // carrot
    }
    Bunny(c, 190, 190, 1.0f);
    return c.Png();
}

std::string MoonHopPicture() {
    Canvas c({0.1f, 0.12f, 0.32f}, {0.36f, 0.27f, 0.55f});
    // The fixed seed and wrapping unsigned arithmetic give the same stars on every run.
    std::uint32_t seed = 7;
    for (int i = 0; i < 40; ++i) {   // a fixed sprinkle of stars
        seed = seed * 1664525u + 1013904223u;
        // The shift binds tighter than the mask, so this takes bits 8 to 15, a value from 0 to
        // 255. The same bits times 0.7 keep y at 178.5 or less, above the meadow.
        const float x = float(seed >> 8 & 255);
        seed = seed * 1664525u + 1013904223u;
        const float y = float(seed >> 8 & 255) * 0.7f;
        c.Circle(x, y, 1.2f + (seed >> 20 & 1), {1.0f, 0.97f, 0.8f}, 0.9f);
    }
    c.Circle(140, 110, 78, {1.0f, 0.95f, 0.7f}, 0.25f);   // moon, glow and craters
    c.Circle(140, 110, 64, {1.0f, 0.94f, 0.66f});
    c.Circle(118, 92, 12, {0.93f, 0.85f, 0.55f});
    c.Circle(165, 128, 16, {0.93f, 0.85f, 0.55f});
    c.Circle(150, 78, 7, {0.93f, 0.85f, 0.55f});
    c.Ellipse(128, 290, 210, 80, {0.24f, 0.42f, 0.4f});   // night meadow
    Bunny(c, 118, 150, 0.9f);                             // hopping across the moon
    return c.Png();
}

std::string ReadPicture(const std::filesystem::path& path, const std::string& name) {
    std::error_code ec;
    // Asking for the size first keeps an oversized file out of memory, and the error_code form
    // lets the message name the ad.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("ad " + name + ": cannot read the picture " + path.string());
    if (size > kMaxPictureBytes) throw std::runtime_error("ad " + name + ": the picture is over 2 MiB");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string png = bytes.str();
    // A file that would not open ends here too, as does an empty one. Only the signature is
    // compared; the picture is not decoded.
    if (!in || !png.starts_with(kPngSignature))
        throw std::runtime_error("ad " + name + ": " + path.string() + " is not a PNG picture");
    return png;
}

}   // namespace

// The pointer leads into ads, so it holds only while that vector is neither changed nor destroyed.
// An unknown name gives null.
const HouseAd* AdCatalog::Find(const std::string& name) const {
    for (const HouseAd& ad : ads)
        if (ad.name == name) return &ad;
    return nullptr;
}

AdCatalog LoadAds(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the ads file " + file);
    nlohmann::ordered_json map;
    try {
        map = nlohmann::ordered_json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error("the ads file " + file + " is not JSON: " + e.what());
    }
    if (!map.is_object()) throw std::runtime_error("the ads file " + file + " must hold one JSON object");
    // For a bare file name this is empty, and pictures are then looked up from the working
    // directory.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    AdCatalog catalog;
    for (const auto& item : map.items()) {
        const std::string name = item.key();
        const auto& entry = item.value();
        if (!ValidAdName(name)) throw std::runtime_error("ad name \"" + name + "\": use letters, digits, _ and -");
        // Looking up a missing key in a const object is not allowed, so contains must come before
        // the lookup.
        if (!entry.is_object() || !entry.contains("picture") || !entry["picture"].is_string())
            throw std::runtime_error("ad " + name + ": needs \"picture\"");
        // A missing key reads as empty text, while a present key of another type is an error.
        const auto text = [&](const char* key) {
            if (!entry.contains(key)) return std::string();
            if (!entry[key].is_string()) throw std::runtime_error("ad " + name + ": \"" + key + "\" must be text");
            return entry[key].get<std::string>();
        };
        HouseAd ad{.name = name,
                   .png = ReadPicture(folder / entry["picture"].get<std::string>(), name),
                   .androidurl = text("androidurl"),
                   .iosurl = text("iosurl"),
                   .urlschemes = text("urlschemes")};
        if (!StoreLink(ad.androidurl))
            throw std::runtime_error("ad " + name + ": \"androidurl\" must be an https:// or market:// link");
        catalog.ads.push_back(std::move(ad));
    }
    return catalog;
}

AdCatalog BuiltInAds() {
    AdCatalog catalog;
    catalog.ads.push_back({.name = "carrotpatch",
                           .png = CarrotPatchPicture(),
                           .androidurl = "https://play.google.com/store/apps/details?id=jp.hopisle.carrotpatch",
                           .iosurl = "",
                           .urlschemes = ""});
    catalog.ads.push_back({.name = "moonhop",
                           .png = MoonHopPicture(),
                           .androidurl = "https://play.google.com/store/apps/details?id=jp.hopisle.moonhop",
                           .iosurl = "",
                           .urlschemes = ""});
    return catalog;
}

}   // namespace hopisle::server
