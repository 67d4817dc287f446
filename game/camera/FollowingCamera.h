#pragma once
// An orbit camera that follows a chosen object, driven by the mouse: while the button is held
// the mouse turns it around the object (azimuth) and up or down (polar angle); the wheel brings
// it closer or farther. Every frame, after all updates, it stands at
//   target position + offset + distance · (sin p · cos a, cos p, sin p · sin a)
// and looks at target position + offset (p the polar angle, a the azimuth, in degrees).
// At zero distance it looks the way it would from any distance along those angles.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class FollowingCamera : public Component {
public:
    Handle<SceneObject> target;
    glm::vec3 offset{0.0f};   // set at start: own position minus the target's
    float distance = 0.0f;
    float polarAngle = 38.0f;      // degrees from straight above
    float azimuthalAngle = 0.5f;   // degrees, 0..360
    float minDistance = 0.0f;
    float maxDistance = 7.0f;
    float minPolarAngle = 5.0f;
    float maxPolarAngle = 75.0f;
    float mouseXSensitivity = 5.0f;
    float mouseYSensitivity = 5.0f;
    float scrollSensitivity = 5.0f;

    // The point looked at: the target's position plus the offset.
    glm::vec3 LookAtPoint() const;

protected:
    void Start() override;
    void LateUpdate() override;
};
