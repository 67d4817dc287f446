#pragma once
// Turns its object around the vertical axis, Speed turns a second, from a random start angle.
#include "engine/core/Component.h"

class Spinner : public Component {
public:
    float Speed = 0.25f;    // turns per second
    float m_angle = 0.0f;   // degrees, kept within 0..360

protected:
    void OnEnable() override;
    void Update() override;
};
