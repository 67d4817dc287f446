#pragma once
// A FreeType font (one or more faces) with its glyphs rasterised on demand into one atlas bitmap in the
// TextureStore (white, coverage in alpha). The atlas grows downwards when it fills (its texture
// is marked changed; placed glyphs keep their pixel positions, so texture coordinates must be
// computed from the current AtlasSize) and starts over when it reaches its largest size;
// Generation() counts the restarts, so cached text layouts know when to rebuild. Works without
// a window.
//
// A glyph comes from the first face that has it; Latin, Greek and Cyrillic letters and the
// common punctuation ask the faces in reverse order, so a Latin face listed after a CJK face
// draws the English text and the CJK face keeps its full-width punctuation.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

struct Glyph {
    float advance = 0.0f;         // pixels to the next pen position
    int left = 0, top = 0;        // bitmap offset from the pen position (top is up from the baseline)
    int width = 0, height = 0;    // bitmap size in pixels
    int atlasX = 0, atlasY = 0;   // bitmap position in the atlas (y down)
};

struct FontMetrics {
    float ascender = 0.0f;     // above the baseline, pixels
    float descender = 0.0f;    // below the baseline, pixels (positive)
    float lineHeight = 0.0f;   // baseline to baseline
};

class Font {
public:
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 256;

    // The program's font, made on first use from the files set before (none set: no faces).
    static Font& Default();
    static void SetDefaultFiles(std::vector<std::string> paths);

    explicit Font(const std::vector<std::string>& paths);
    explicit Font(const std::string& path) : Font(std::vector<std::string>{path}) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Loaded() const { return !_faces.empty(); }
    bool HasGlyph(char32_t codepoint) const;
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    FontMetrics Metrics(int pixelSize);

    // TextureStore id of the atlas (registered again if the store was reset).
    int Texture();
    glm::ivec2 AtlasSize() const { return {_atlas->width, _atlas->height}; }
    const Bitmap& AtlasBitmap() const { return *_atlas; }
    uint64_t Generation() const { return _generation; }

private:
    struct Face {
        void* face = nullptr;   // FT_Face
        int size = 0;
    };
    bool SetSize(Face& face, int pixelSize);
    Face* FaceFor(char32_t codepoint, unsigned& glyphIndex);
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    void* _library = nullptr;   // FT_Library
    std::vector<Face> _faces;
    std::shared_ptr<Bitmap> _atlas;
    int _texture = 0;
    uint64_t _generation = 1;
    int _penX = 0, _penY = 0, _rowHeight = 0;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::unordered_map<int, FontMetrics> _metrics;
};
