/*
 * Rasterises glyphs with FreeType when they are first asked for and packs them in rows into one
 * growing atlas. GetGlyph drives the work: FaceFor picks a face, SetSize prepares it, Place finds
 * room, and the coverage is copied in. When the largest atlas is full, Clear empties bitmap and
 * glyph map together and raises the generation, so positions handed out earlier go stale. Texture
 * registers the atlas on request, and later pixel changes are marked in the TextureStore.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/TextureStore.h"

namespace {
constexpr int ATLAS_WIDTH = 1024;
constexpr int ATLAS_START_HEIGHT = 256;
constexpr int ATLAS_MAX_HEIGHT = 4096;
// A blank column and row after each glyph, so that filtered sampling does not pick up a neighbour.
constexpr int PADDING = 1;

FT_Face Face_(void* f) { return static_cast<FT_Face>(f); }

std::vector<std::string>& DefaultFiles() {
    static std::vector<std::string> paths;
    return paths;
}
}   // namespace

// Matters only before the first Default() call, because that font is built once from the list as
// it stands then.
void Font::SetDefaultFiles(std::vector<std::string> paths) { DefaultFiles() = std::move(paths); }

Font& Font::Default() {
    static Font font(DefaultFiles());
    return font;
}

Font::Font(const std::vector<std::string>& paths) : _atlas(std::make_shared<Bitmap>(ATLAS_WIDTH, ATLAS_START_HEIGHT)) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Line("Font: FreeType did not start");
        return;
    }
    _library = lib;
    for (const std::string& path : paths) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
            Log::Line("Font: cannot open " + path);
            // A file that does not open is skipped; the others keep their relative order, which
            // FaceFor relies on.
            continue;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        _faces.push_back({face, 0});
    }
}

Font::~Font() {
    // Faces go before the library, since FT_Done_FreeType frees the faces it still owns.
    for (Face& f : _faces) FT_Done_Face(Face_(f.face));
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

bool Font::SetSize(Face& face, int pixelSize) {
    if (face.size == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(Face_(face.face), 0, FT_UInt(pixelSize)) != 0) return false;
    // Recorded only on success, so a failed size is tried again next time.
    face.size = pixelSize;
    return true;
}

Font::Face* Font::FaceFor(char32_t codepoint, unsigned& glyphIndex) {
    glyphIndex = 0;
    if (_faces.empty()) return nullptr;
    // Letters and everyday punctuation: the last face first (the Latin face).
    bool latin = codepoint < 0x2000;
    size_t n = _faces.size();
    for (size_t k = 0; k < n; ++k) {
        Face& f = _faces[latin ? n - 1 - k : k];
        // FreeType answers 0 when the face has no glyph for the character.
        glyphIndex = FT_Get_Char_Index(Face_(f.face), FT_ULong(codepoint));
        if (glyphIndex != 0) return &f;
    }
    return &_faces[0];   // nobody has it: the first face's missing-glyph box
}

bool Font::HasGlyph(char32_t codepoint) const {
    for (const Face& f : _faces)
        if (FT_Get_Char_Index(Face_(f.face), FT_ULong(codepoint)) != 0) return true;
    return false;
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    if (auto it = _metrics.find(pixelSize); it != _metrics.end()) return it->second;
    FontMetrics m;
    // Room for the tallest face, so mixed lines never overlap.
    for (Face& f : _faces) {
        if (!SetSize(f, pixelSize)) continue;
        // FreeType gives these in 1/64 pixel: 704 means 11 pixels.
        const FT_Size_Metrics& sm = Face_(f.face)->size->metrics;
        m.ascender = std::max(m.ascender, float(sm.ascender) / 64.0f);
        m.descender = std::max(m.descender, float(-sm.descender) / 64.0f);
        m.lineHeight = std::max(m.lineHeight, float(sm.height) / 64.0f);
    }
    // With no usable face the metrics are made up from the size: 20 pixels gives 16 above, 4 below
    // and a line of 20.
    if (m.lineHeight <= 0) {
        m.ascender = float(pixelSize) * 0.8f;
        m.descender = float(pixelSize) * 0.2f;
        m.lineHeight = float(pixelSize);
    }
    _metrics[pixelSize] = m;
    return m;
}

// Reuses the same Bitmap object, so the texture id stays valid while its content starts over.
void Font::Clear() {
    _glyphs.clear();
    _atlas->height = ATLAS_START_HEIGHT;
    _atlas->rgba.assign(size_t(_atlas->width) * size_t(_atlas->height) * 4, 0);
    _penX = _penY = _rowHeight = 0;
    ++_generation;
    if (_texture) TextureStore::MarkChanged(_texture);
}

// Finds the top left corner for a w × h glyph at the pen, opening a new row when the current one
// is too narrow. A row is as high as its tallest glyph plus padding.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + PADDING > _atlas->width) return false;
    if (_penX + w + PADDING > _atlas->width) {
        _penX = 0;
        _penY += _rowHeight;
        _rowHeight = 0;
    }
    // Doubles from 256 up to 4096, as often as the glyph needs; a false from here makes GetGlyph
    // clear the atlas.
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
    // The clamped size is at most 256 and fits the low 16 bits, so keys cannot collide: 'A' (0x41)
    // at 11 pixels is 0x41000B.
    uint64_t key = (uint64_t(codepoint) << 16) | uint64_t(pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph g;
    unsigned index = 0;
    Face* face = FaceFor(codepoint, index);
    if (face && SetSize(*face, pixelSize) && FT_Load_Glyph(Face_(face->face), index, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = Face_(face->face)->glyph;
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
                // Rows are pitch bytes apart, which can differ from the glyph's width.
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
    // Failed loads are stored too, as empty glyphs, and not retried until a Clear. The reference
    // survives further insertions but not a Clear, which a later GetGlyph may cause.
    return _glyphs.emplace(key, g).first->second;
}

int Font::Texture() {
    const TextureStore::Entry* e = TextureStore::Get(_texture);
    if (!e || e->bitmap != _atlas) _texture = TextureStore::Add(_atlas, true);
    return _texture;
}
