#pragma once
// A sheet over its rectangle with a hole in it: it darkens (tints) everything outside the hole
// and catches the touches there, while a touch inside the hole passes to whatever lies below.
// The hole is the ellipse inscribed in another control's rectangle (its anchors, position,
// size, scale and rotation place it); with no hole control, or one that is hidden, the sheet is
// whole. The hole is cut with the stencil: the draw list first marks the ellipse, then fills
// the sheet outside the mark, so the picture and the hit test agree to the pixel.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

class RectTransform;

class Spotlight : public Graphic {
public:
    int holeSegments = 48;   // sides of the polygon the ellipse is drawn as

    void SetHole(RectTransform* hole);
    RectTransform* Hole() const { return _hole.Get(); }
    // A hole control is set, alive, shown and laid out.
    bool HasHole() const;
    // Whether a screen point (pixels, y down) lies inside the hole.
    bool InHole(glm::vec2 screen) const;
    // The hole's centre on the screen (pixels, y down); (0, 0) without a hole.
    glm::vec2 HoleScreenCenter() const;

    void Populate(UiPainter& painter, const RectTransform& rt) override;
    bool HitLocal(glm::vec2 local, const RectTransform& rt) const override;

private:
    Handle<RectTransform> _hole;
    std::vector<glm::vec2> _points, _uvs;   // kept from frame to frame
};
