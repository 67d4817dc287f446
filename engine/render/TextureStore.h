#pragma once
// Textures by id, shared by the renderer and the screen canvas. A texture is either a bitmap
// (uploaded by the renderer on first use and again when its version changes) or a render target
// that a camera draws into. Headless runs keep the bitmaps and never upload.
#include <memory>
#include <vector>

#include "engine/render/Bitmap.h"

class TextureStore {
public:
    struct Entry {
        std::shared_ptr<Bitmap> bitmap;   // null for render targets
        int width = 0, height = 0;
        bool renderTarget = false;
        bool withDepth = false;
        bool linearFilter = true;
        // False: once uploaded, the renderer may let the bitmap's pixels go (pictures that never
        // change, such as atlas pages); the bitmap keeps its size.
        bool keepPixels = true;
        uint32_t version = 1;
    };

    // Id 0 is "no texture" (plain white).
    static int Add(std::shared_ptr<Bitmap> bitmap, bool linearFilter = true, bool keepPixels = true);
    static int AddRenderTarget(int width, int height, bool withDepth);
    static void MarkChanged(int id);   // the bitmap's pixels changed
    static void Remove(int id);
    static const Entry* Get(int id);
    static size_t Count();
    static void Reset();
};
