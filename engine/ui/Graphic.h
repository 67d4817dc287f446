#pragma once
// Base of everything a canvas draws (Image, RawImage, Text). Visibility and touch are separate:
// a picture with alpha 0 still catches touches when raycastTarget is set, and a visible one
// with raycastTarget off lets them through.
#include <glm/glm.hpp>

#include "engine/ui/UiBehaviour.h"

class UiPainter;

class Graphic : public UiBehaviour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    void SetAlpha(float a) { color.a = a; }
    float GetAlpha() const { return color.a; }
    // A second colour multiplied in when drawing, set by a button to show its state.
    void SetTint(glm::vec4 tint) { _tint = tint; }
    glm::vec4 GetTint() const { return _tint; }

    void Awake() override;

    // Draws the picture for the control's current rectangle.
    virtual void Populate(UiPainter& painter, const RectTransform& rt) = 0;
    // Whether a point in local units hits the picture (by default: inside the rectangle).
    virtual bool HitLocal(glm::vec2 local, const RectTransform& rt) const;

private:
    glm::vec4 _tint{1.0f};
};
