#pragma once
// Shows a whole texture from the TextureStore, for example the render target a camera films a
// character into. uvRect (x, y, width, height) picks the part shown, (0, 0, 1, 1) the whole picture
// upright. Texture 0 draws the colour alone.
#include "engine/ui/Graphic.h"

class RawImage : public Graphic {
public:
    int texture = 0;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiPainter& painter, const RectTransform& rt) override;
};
