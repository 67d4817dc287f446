/*
 * Lays out registry models and atlas sprites as labelled cells on one bitmap. Build lists the
 * items, then walks them in order, painting each cell's background and label. Sprites are copied
 * in at once by the CPU, while models are collected and drawn by RenderModels in batches through
 * temporary cameras and render targets, then read back into their cells. Item indices alone decide
 * the positions, so the late model pictures still land in the right place. Render adds writing the
 * sheet as a PNG.
 */
#include "engine/ui/Gallery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/Font.h"

namespace {
constexpr int STAGE_LAYER = 31;
// Limits how many cameras and render targets exist at the same time.
constexpr int BATCH = 24;

// A non-empty model path marks a model; otherwise atlas and sprite are used. The shared pointer
// keeps the atlas alive while the sheet is built.
struct Item {
    std::string label;
    std::string model;                          // a model path, or
    std::shared_ptr<const SpriteAtlas> atlas;   // an atlas sprite
    std::string sprite;
};

// Overwrites pixels, alpha included, and clips to the bitmap, so a rectangle may hang over any
// edge.
void Fill(Bitmap& b, int x0, int y0, int w, int h, glm::u8vec4 c) {
    for (int y = std::max(0, y0); y < std::min(b.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(b.width, x0 + w); ++x) {
            uint8_t* p = b.Pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
}

void BlendPixel(Bitmap& b, int x, int y, glm::vec3 color, float alpha) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height || alpha <= 0) return;
    uint8_t* p = b.Pixel(x, y);
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(float(p[k]) * (1.0f - alpha) + color[k] * 255.0f * alpha));
}

// The labels need Latin letters: the default font's, or none.
Font* LabelFont() {
    Font& font = Font::Default();
    return font.Loaded() && font.HasGlyph(U'A') ? &font : nullptr;
}

// Turns UTF-8 into code points. The lead byte tells how many bytes follow: C3 A9 has one, so 3
// shifted by 6 bits plus 0x29 gives U+00E9. A sequence cut off by the end of the string yields
// what was gathered so far.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + size_t(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// The label, shortened from the front until it fits the cell.
void DrawLabel(Bitmap& sheet, const std::string& text, int x0, int y0, int width) {
    Font* font = LabelFont();
    if (!font) return;
    const int size = 11;
    std::u32string s = Decode(text);
    auto measure = [&](const std::u32string& t) {
        float w = 0;
        for (char32_t c : t) w += font->GetGlyph(c, size).advance;
        return w;
    };
    // The ellipsis counts towards the width only once something has been cut, so a label that just
    // fits stays whole. At least one character is kept.
    bool cut = false;
    while (s.size() > 1 && measure(s) + (cut ? measure(U"…") : 0.0f) > float(width - 6)) s.erase(0, 1), cut = true;
    if (cut) s = std::u32string(U"…") + s;
    // Centres the text, but never starts closer than 3 pixels to the cell's left edge.
    float pen = float(x0) + std::max(3.0f, (float(width) - measure(s)) * 0.5f);
    const int baseline = y0 + 15;
    for (char32_t c : s) {
        Glyph g = font->GetGlyph(c, size);   // a copy: the atlas may move glyphs when it grows
        // Read straight after GetGlyph and before the next call, while the glyph's atlas position
        // still holds.
        const Bitmap& atlas = font->AtlasBitmap();
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                int ax = g.atlasX + gx, ay = g.atlasY + gy;
                if (ax >= atlas.width || ay >= atlas.height) continue;
                float a = float(atlas.Pixel(ax, ay)[3]) / 255.0f;
                // The glyph's top counts upwards from the baseline and sheet rows run down, hence
                // the subtraction.
                BlendPixel(sheet, int(pen) + g.left + gx, baseline - g.top + gy, {0.27f, 0.22f, 0.2f}, a);
            }
        pen += g.advance;
    }
}

// Blends by the picture's alpha and drops what falls past the sheet's right or bottom edge.
void Blit(Bitmap& sheet, const Bitmap& picture, int x0, int y0) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* s = picture.Pixel(x, y);
            if (x0 + x >= sheet.width || y0 + y >= sheet.height) continue;
            BlendPixel(sheet, x0 + x, y0 + y, glm::vec3(s[0], s[1], s[2]) / 255.0f, float(s[3]) / 255.0f);
        }
}

void DrawSprite(Bitmap& sheet, const SpriteAtlas& atlas, const Sprite& sprite, int x0, int y0, int cell) {
    if (!atlas.page || sprite.width <= 0 || sprite.height <= 0) return;
    // A page the renderer already holds may have let its pixels go: read them back from it.
    Bitmap readBack;
    const Bitmap* page = atlas.page.get();
    if (!page->HasPixels()) {
        if (!Renderer::ReadTexture(atlas.texture, readBack) || !readBack.HasPixels()) return;
        page = &readBack;
    }
    // Leaves 8 pixels free on each side of the fitted direction. Small sprites are enlarged too:
    // 32 × 64 in a 176 cell has room for 160, so the scale is 2.5 and the result 80 × 160.
    const int room = cell - 16;
    float scale = std::min(float(room) / float(sprite.width), float(room) / float(sprite.height));
    int w = std::max(1, int(float(sprite.width) * scale)), h = std::max(1, int(float(sprite.height) * scale));
    int ox = x0 + (cell - w) / 2, oy = y0 + (cell - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Nearest-pixel sampling from the centre of each target pixel; the min keeps rounding
            // from reaching into the next sprite on the page.
            int sx = sprite.x + std::min(sprite.width - 1, int((float(x) + 0.5f) / scale));
            int sy = sprite.y + std::min(sprite.height - 1, int((float(y) + 0.5f) / scale));
            if (sx < 0 || sy < 0 || sx >= page->width || sy >= page->height) continue;
            const uint8_t* s = page->Pixel(sx, sy);
            BlendPixel(sheet, ox + x, oy + y, glm::vec3(s[0], s[1], s[2]) / 255.0f, float(s[3]) / 255.0f);
        }
}

// Renders up to BATCH models at once, each on a far-away stage with its own camera.
void RenderModels(Bitmap& sheet, const std::vector<Item>& items, const std::vector<size_t>& cells, const int cell) {
    // All stages of a batch are built first, one Render call draws them, and only then are the
    // targets read. The cells hold indices into items.
    SceneObject* stage = SceneObject::Create("GalleryStage");
    stage->localPosition = {0.0f, -30000.0f, 0.0f};
    std::vector<int> targets;
    for (size_t k = 0; k < cells.size(); ++k) {
        SceneObject* holder = SceneObject::Create("Item", stage);
        // Items stand 300 units apart along x, each with its own camera.
        holder->localPosition = {float(k) * 300.0f, 0.0f, 0.0f};
        ModelSpawner::Spawn(items[cells[k]].model, holder);
        // Runs after the spawn so that the model's objects get the layer too; the cameras below
        // draw nothing else.
        holder->SetLayerRecursively(STAGE_LAYER);
        std::vector<MeshRenderer*> renderers;
        holder->GetComponentsInChildren<MeshRenderer>(renderers, false);
        // Starts as a point at the holder, which is what a model without meshes keeps. The first
        // mesh replaces it, so the holder's origin does not widen the box.
        Bounds box{holder->GetPosition(), holder->GetPosition()};
        bool first = true;
        for (MeshRenderer* r : renderers) {
            if (!r->mesh) continue;
            Bounds b = r->GetWorldBounds();
            if (first) box = b, first = false;
            else box.Encapsulate(b);
        }
        SceneObject* camObject = SceneObject::Create("GalleryCamera", stage);
        auto* cam = camObject->AddComponent<Camera>();
        int target = TextureStore::AddRenderTarget(cell, cell, true);
        targets.push_back(target);
        cam->targetTexture = target;
        // Unsigned, because layer 31 is the top bit of the mask.
        cam->cullingMask = 1u << STAGE_LAYER;
        cam->clearFlags = Camera::ClearFlags::SolidColor;
        cam->backgroundColor = {0.95f, 0.93f, 0.88f, 1.0f};
        cam->fieldOfView = 30.0f;
        cam->nearClipPlane = 0.05f;
        cam->farClipPlane = 2000.0f;
        // From the front (+z), a little to the right and above.
        float radius = std::max(0.1f, glm::length(box.Extents()));
        // Distance at which a sphere around the box touches the edges of the view, plus 2 percent:
        // radius 1 at a half angle of 15 degrees gives about 3.94. The target is square, so height
        // and width fit alike.
        float distance = radius / std::sin(glm::radians(cam->fieldOfView * 0.5f)) * 1.02f;
        glm::vec3 dir = glm::normalize(glm::vec3(0.4f, 0.45f, 1.0f));
        camObject->SetPosition(box.Center() + dir * distance);
        camObject->LookAt(box.Center());
    }
    Renderer::Render();
    for (size_t k = 0; k < cells.size(); ++k) {
        Bitmap picture;
        size_t index = cells[k];
        // Must match the layout in Build: index 10 is column 2 of row 1, so x0 = 352 and y0 = 202.
        int x0 = int(index % size_t(Gallery::COLUMNS)) * cell,
            y0 = int(index / size_t(Gallery::COLUMNS)) * (cell + Gallery::LABEL);
        // When the target cannot be read the cell keeps its plain background.
        if (Renderer::ReadTexture(targets[k], picture)) Blit(sheet, picture, x0, y0);
        TextureStore::Remove(targets[k]);
    }
    // The stage takes its models and cameras with it, and the flush follows at once so they do not
    // pile up over the batches.
    SceneObject::Destroy(stage);
    Engine::FlushDestroyed();
}
}   // namespace

bool Gallery::Build(Bitmap& sheet) {
    std::vector<Item> items;
    for (const std::string& path : AssetRegistry::ModelPaths()) items.push_back({path, path, nullptr, {}});
    for (const std::string& name : AssetRegistry::AtlasNames()) {
        auto atlas = AssetRegistry::GetAtlas(name);
        if (!atlas) continue;
        for (const auto& [spriteName, _] : atlas->sprites) items.push_back({name + ":" + spriteName, {}, atlas, spriteName});
    }
    // The caller's sheet is left as it was when there is nothing to show.
    if (items.empty()) return false;
    // Rounds up: 17 items in 8 columns take 3 rows.
    const int rows = int((items.size() + size_t(COLUMNS) - 1) / size_t(COLUMNS));
    sheet = Bitmap(COLUMNS * CELL, rows * (CELL + LABEL));
    Fill(sheet, 0, 0, sheet.width, sheet.height, {250, 247, 240, 255});

    // A sun for the models when the scene has none.
    SceneObject* sunObject = nullptr;
    // Has to stand before the first batch is rendered, and is removed after the last one.
    if (!Light::Sun()) {
        sunObject = SceneObject::Create("GallerySun");
        sunObject->SetEulerAngles({50.0f, -30.0f, 0.0f});
        auto* sun = sunObject->AddComponent<Light>();
        sun->color = {1.0f, 0.96f, 0.88f, 1.0f};
    }
    std::vector<size_t> batch;
    for (size_t i = 0; i < items.size(); ++i) {
        int x0 = int(i % size_t(COLUMNS)) * CELL, y0 = int(i / size_t(COLUMNS)) * (CELL + LABEL);
        // Adding the row makes a checkerboard; with 8 columns the index alone would give vertical
        // stripes.
        bool odd = ((i / size_t(COLUMNS)) + i) % 2 == 1;
        // Painted before the item joins a batch, because RenderModels blends its picture over this
        // background.
        Fill(sheet, x0, y0, CELL, CELL, odd ? glm::u8vec4{238, 234, 226, 255} : glm::u8vec4{244, 240, 232, 255});
        DrawLabel(sheet, items[i].label, x0, y0 + CELL, CELL);
        if (!items[i].model.empty()) {
            batch.push_back(i);
            if (batch.size() == size_t(BATCH)) RenderModels(sheet, items, batch, CELL), batch.clear();
        } else if (const Sprite* s = items[i].atlas->Find(items[i].sprite)) {
            DrawSprite(sheet, *items[i].atlas, *s, x0, y0, CELL);
        }
    }
    // Draws the models left over from the last, partly filled batch.
    if (!batch.empty()) RenderModels(sheet, items, batch, CELL);
    if (sunObject) {
        SceneObject::Destroy(sunObject);
        Engine::FlushDestroyed();
    }
    return true;
}

bool Gallery::Render(const std::string& pngPath) {
    Bitmap sheet;
    return Build(sheet) && PngWriter::Write(pngPath, sheet);
}
