#pragma once
// A picture from a sprite atlas (AssetRegistry::GetAtlas), or a plain coloured rectangle when
// it has no sprite.
//   Simple: the sprite stretched over the rectangle (preserveAspect fits it inside instead).
//   Sliced: nine-slice with the sprite's border; corners keep their size (scaled down when the
//     rectangle is smaller than the borders).
//   Filled: only fillAmount (0..1) of it is drawn, horizontally (from the left or the right),
//     vertically (from the bottom or the top) or radially (a full turn from fillOrigin,
//     clockwise by default, like a clock hand sweeping).
#include <memory>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    enum FillOrigin { ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1, ORIGIN_BOTTOM = 0, ORIGIN_TOP = 1 };
    enum RadialOrigin { RADIAL_BOTTOM = 0, RADIAL_RIGHT = 1, RADIAL_TOP = 2, RADIAL_LEFT = 3 };

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool fillCenter = true;   // sliced: draw the middle piece
    bool preserveAspect = false;

    // Picks a sprite by atlas and sprite name; false (and no sprite) when either is unknown.
    bool SetSprite(const std::string& atlasName, const std::string& spriteName);
    bool SetSprite(std::shared_ptr<const SpriteAtlas> atlas, const std::string& spriteName);
    void ClearSprite();
    bool HasSprite() const { return _hasSprite; }
    const Sprite* GetSprite() const { return _hasSprite ? &_sprite : nullptr; }
    const std::string& SpriteName() const { return _sprite.name; }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(UiPainter& painter, const RectTransform& rt) override;

private:
    void DrawSimple(UiPainter& p, glm::vec4 r, glm::vec4 uv, int tex);
    void DrawSliced(UiPainter& p, glm::vec4 r, int tex);
    void DrawFilled(UiPainter& p, glm::vec4 r, glm::vec4 uv, int tex);
    glm::vec4 SpriteUv() const;   // u0, v at the bottom, u1, v at the top

    std::shared_ptr<const SpriteAtlas> _atlas;
    Sprite _sprite;
    bool _hasSprite = false;
};
