#pragma once
// A little heart that flies up off a bunny's overlay and fades, a few of them at once when a
// heart level is reached.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class RectTransform;

class TapImage : public Component {
public:
    static constexpr const char* NAME = "TapImage";
    static constexpr float SIZE = 72.0f;
    static constexpr float RISE = 300.0f;     // canvas units
    static constexpr float SPREAD = 100.0f;   // drifts sideways up to this far either way
    static constexpr float LIFETIME = 1.0f;   // seconds

    // One under parent, placed like the control `like` (same anchors), `offset` canvas units from it.
    static TapImage* Spawn(SceneObject* parent, const RectTransform& like, glm::vec2 offset);

protected:
    void Start() override;
};
