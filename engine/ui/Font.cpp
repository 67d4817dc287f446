#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/TextureStore.h"

namespace {
constexpr int ATLAS_WIDTH = 1024;
constexpr int ATLAS_START_HEIGHT = 256;
constexpr int ATLAS_MAX_HEIGHT = 4096;
constexpr int PADDING = 1;

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }
}  // namespace

Font& Font::Default() {
    static Font font([] {
        std::string path = StoragePaths::AssetPath("fonts/DroidSansFallbackFull.ttf");
        std::error_code ec;
        // A build that has not copied its assets yet can still use the system copy.
        if (!std::filesystem::exists(path, ec)) path = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
        return path;
    }());
    return font;
}

Font::Font(const std::string& path) : _atlas(std::make_shared<Bitmap>(ATLAS_WIDTH, ATLAS_START_HEIGHT)) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Line("Font: FreeType did not start");
        return;
    }
    _library = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        Log::Line("Font: cannot open " + path);
        return;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    _face = face;
}

Font::~Font() {
    if (_face) FT_Done_Face(Face(_face));
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

bool Font::SetSize(int pixelSize) {
    if (!_face) return false;
    if (_currentSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(Face(_face), 0, FT_UInt(pixelSize)) != 0) return false;
    _currentSize = pixelSize;
    return true;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return _face && FT_Get_Char_Index(Face(_face), FT_ULong(codepoint)) != 0;
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    if (auto it = _metrics.find(pixelSize); it != _metrics.end()) return it->second;
    FontMetrics m;
    if (SetSize(pixelSize)) {
        const FT_Size_Metrics& sm = Face(_face)->size->metrics;
        m.ascender = float(sm.ascender) / 64.0f;
        m.descender = float(-sm.descender) / 64.0f;
        m.lineHeight = float(sm.height) / 64.0f;
    } else {
        m.ascender = float(pixelSize) * 0.8f;
        m.descender = float(pixelSize) * 0.2f;
        m.lineHeight = float(pixelSize);
    }
    _metrics[pixelSize] = m;
    return m;
}

void Font::Clear() {
    _glyphs.clear();
    _atlas->height = ATLAS_START_HEIGHT;
    _atlas->rgba.assign(size_t(_atlas->width) * size_t(_atlas->height) * 4, 0);
    _penX = _penY = _rowHeight = 0;
    ++_generation;
    if (_texture) TextureStore::MarkChanged(_texture);
}

bool Font::Place(int w, int h, int& x, int& y) {
    if (w + PADDING > _atlas->width) return false;
    if (_penX + w + PADDING > _atlas->width) {
        _penX = 0;
        _penY += _rowHeight;
        _rowHeight = 0;
    }
    while (_penY + h + PADDING > _atlas->height) {
        if (_atlas->height >= ATLAS_MAX_HEIGHT) return false;
        // Rows run top to bottom, so growing downwards keeps every placed glyph where it is.
        _atlas->height *= 2;
        _atlas->rgba.resize(size_t(_atlas->width) * size_t(_atlas->height) * 4, 0);
        if (_texture) TextureStore::MarkChanged(_texture);
    }
    x = _penX;
    y = _penY;
    _penX += w + PADDING;
    _rowHeight = std::max(_rowHeight, h + PADDING);
    return true;
}

const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    uint64_t key = (uint64_t(codepoint) << 16) | uint64_t(pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph g;
    if (SetSize(pixelSize) && FT_Load_Char(Face(_face), FT_ULong(codepoint), FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = Face(_face)->glyph;
        g.advance = float(slot->advance.x) / 64.0f;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(slot->bitmap.width);
        g.height = int(slot->bitmap.rows);
        if (g.width > 0 && g.height > 0) {
            int x = 0, y = 0;
            if (!Place(g.width, g.height, x, y)) {
                // Full at its largest: start over; texts lay themselves out again.
                Clear();
                if (!Place(g.width, g.height, x, y)) g.width = g.height = 0;
            }
            g.atlasX = x;
            g.atlasY = y;
            const FT_Bitmap& bm = slot->bitmap;
            for (int row = 0; row < g.height; ++row) {
                const unsigned char* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
                for (int col = 0; col < g.width; ++col) {
                    uint8_t* px = _atlas->Pixel(x + col, y + row);
                    px[0] = px[1] = px[2] = 255;
                    px[3] = src[col];
                }
            }
            if (_texture) TextureStore::MarkChanged(_texture);
        }
    }
    return _glyphs.emplace(key, g).first->second;
}

int Font::Texture() {
    const TextureStore::Entry* e = TextureStore::Get(_texture);
    if (!e || e->bitmap != _atlas) _texture = TextureStore::Add(_atlas, true);
    return _texture;
}
