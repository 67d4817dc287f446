#pragma once
// Pulses the alpha of the picture or label on its object between 0 and 1, a pulse every
// 2π / (5 × speed) seconds.
#include "engine/core/Component.h"

class Graphic;

class Blink : public Component {
public:
    enum class Mode { IMAGE, TEXT_MESH_PRO, TEXT };

    float speed = 1.0f;

    void Start() override;
    void Update() override;

    Mode GetMode() const { return _mode; }
    float Phase() const { return _time; }   // radians, within one pulse

private:
    Mode _mode = Mode::IMAGE;
    Graphic* _target = nullptr;
    float _time = 0;
};
