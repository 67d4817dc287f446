/*
 * Turns mouse input into two angles and a distance, then rebuilds the camera's whole pose from
 * them each frame. Start measures the offset once, so a target assigned later uses whatever offset
 * is set then.
 */
#include "game/camera/FollowingCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "game/camera/MouseAxes.h"

void FollowingCamera::Start() {
    if (SceneObject* followed = target.Get()) offset = GetSceneObject()->GetPosition() - followed->GetPosition();
}

glm::vec3 FollowingCamera::LookAtPoint() const {
    SceneObject* followed = target.Get();
    return (followed ? followed->GetPosition() : glm::vec3(0.0f)) + offset;
}

void FollowingCamera::LateUpdate() {
    if (!target.Get()) return;
    if (Input::GetMouseButton(0)) {
        azimuthalAngle = std::fmod(azimuthalAngle - mouseXSensitivity * MouseAxes::X(), 360.0f);
        // fmod keeps the sign of its input, so a negative angle is wrapped here: from 0.5, 10
        // pixels to the right give 0.5 - 5 = -4.5, stored as 355.5.
        if (azimuthalAngle < 0.0f) azimuthalAngle += 360.0f;
        polarAngle = std::clamp(polarAngle + mouseYSensitivity * MouseAxes::Y(), minPolarAngle, maxPolarAngle);
    }
    // With the default sensitivity one notch changes the distance by 5 * 0.1 = 0.5.
    distance = std::clamp(distance - scrollSensitivity * MouseAxes::ScrollWheel(), minDistance, maxDistance);

    const float p = glm::radians(polarAngle), a = glm::radians(azimuthalAngle);
    const glm::vec3 outward(std::sin(p) * std::cos(a), std::cos(p), std::sin(p) * std::sin(a));
    const glm::vec3 lookAt = LookAtPoint();
    SceneObject* self = GetSceneObject();
    self->SetPosition(lookAt + distance * outward);
    // Look along the angles' direction, which stays defined when the distance is zero.
    self->LookAt(self->GetPosition() - outward);
}
