#include "engine/ui/RawImage.h"

#include "engine/render/TextureStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

void RawImage::Populate(UiPainter& p, const RectTransform& rt) {
    glm::vec4 r = rt.GetRect();
    // Bitmaps are stored top row first (v = 0 at the top); render targets bottom row first,
    // as the GPU draws them (v = 0 at the bottom).
    const TextureStore::Entry* e = TextureStore::Get(texture);
    int tex = e ? texture : 0;
    bool bottomUp = e && e->renderTarget;
    float v0 = uvRect.y, v1 = uvRect.y + uvRect.w;   // bottom and top of the shown part, upright
    glm::vec2 uvMin{uvRect.x, bottomUp ? v0 : 1.0f - v0};
    glm::vec2 uvMax{uvRect.x + uvRect.z, bottomUp ? v1 : 1.0f - v1};
    p.Quad({r.x, r.y}, {r.x + r.z, r.y + r.w}, uvMin, uvMax, color, tex);
}
