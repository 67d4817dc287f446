#pragma once
// A contact sheet: every model of the asset registry rendered in its own cell, then every sprite
// of every atlas, each with its name underneath. Works through whichever renderer backend is
// set (headless cells show only their background).
#include <string>

#include "engine/render/Bitmap.h"

class Gallery {
public:
    static constexpr int CELL = 176;
    static constexpr int LABEL = 26;
    static constexpr int COLUMNS = 8;

    static bool Build(Bitmap& sheet);
    static bool Render(const std::string& pngPath);
};

inline bool RenderGallery(const std::string& pngPath) { return Gallery::Render(pngPath); }
