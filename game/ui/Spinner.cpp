#include "game/ui/Spinner.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void Spinner::OnEnable() { m_angle = Random::Range(0.0f, 360.0f); }

void Spinner::Update() {
    // Wrapped, so that a spinner left running for days keeps its float precision.
    m_angle = std::fmod(m_angle + Speed * 360.0f * Time::deltaTime, 360.0f);
    if (m_angle < 0.0f) m_angle += 360.0f;
    GetSceneObject()->SetEulerAngles({0.0f, -m_angle, 0.0f});
}
