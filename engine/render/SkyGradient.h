#pragma once
// The background of a camera: a vertical blend between two colour keys. Key positions run from 0
// at the top of the picture to 1 at the bottom; with invertDirection false they run from the
// bottom up instead. Put it on the camera's object.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class SkyGradient : public Component {
public:
    struct ColorKey {
        glm::vec4 color{1.0f};
        float time = 0.0f;   // 0..1 of the picture's height
    };

    ColorKey colorKeys[2] = {{{0.369f, 0.831f, 0.965f, 0.0f}, 0.0f}, {{1.0f, 0.957f, 0.851f, 1.0f}, 0.4f}};
    bool invertDirection = true;

    void SetColorKeys(const ColorKey& key0, const ColorKey& key1) {
        colorKeys[0] = key0;
        colorKeys[1] = key1;
        SetDirty();
    }
    // Tells the renderer the keys changed (it reads them every frame anyway).
    void SetDirty() { ++_version; }
    unsigned Version() const { return _version; }

    // The colour at a height: 0 top .. 1 bottom of the picture.
    glm::vec4 EvaluateAtScreen(float fromTop) const { return Evaluate(invertDirection ? fromTop : 1.0f - fromTop); }
    glm::vec4 Evaluate(float t) const {
        const ColorKey& a = colorKeys[0].time <= colorKeys[1].time ? colorKeys[0] : colorKeys[1];
        const ColorKey& b = &a == &colorKeys[0] ? colorKeys[1] : colorKeys[0];
        if (t <= a.time) return a.color;
        if (t >= b.time) return b.color;
        return glm::mix(a.color, b.color, (t - a.time) / (b.time - a.time));
    }

private:
    unsigned _version = 1;
};
