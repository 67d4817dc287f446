#include "engine/ui/RawImage.h"

#include "engine/render/TextureStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

void RawImage::Populate(UiPainter& p, const RectTransform& rt) {
    glm::vec4 r = rt.GetRect();
    // Every texture holds its rows top first (render targets are drawn that way too): v = 0 is
    // the top of the picture.
    int tex = TextureStore::Get(texture) ? texture : 0;
    glm::vec2 uvMin{uvRect.x, 1.0f - uvRect.y};   // bottom left of the shown part
    glm::vec2 uvMax{uvRect.x + uvRect.z, 1.0f - (uvRect.y + uvRect.w)};
    p.Quad({r.x, r.y}, {r.x + r.z, r.y + r.w}, uvMin, uvMax, color, tex);
}
