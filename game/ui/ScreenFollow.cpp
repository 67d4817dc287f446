/*
 * Moves an overlay to a target's place on the screen, or returns false and leaves it where it was,
 * so the caller has to act on the result.
 */
#include "game/ui/ScreenFollow.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

bool ScreenFollow::Place(RectTransform& overlay, SceneObject* target, MeshRenderer* renderer, glm::vec3 offset,
                         float maxSquaredDistance, float maxFov) {
    Camera* camera = Camera::main();
    if (!camera || !target || !renderer || camera->fieldOfView >= maxFov) return false;
    const glm::vec3 at = target->GetPosition();
    const glm::vec3 fromCamera = at - camera->GetSceneObject()->GetPosition();
    // Squared lengths spare the root: a limit of 100 means 10 units. The offset plays no part
    // here.
    if (!renderer->IsVisibleFrom(*camera) || glm::dot(fromCamera, fromCamera) >= maxSquaredDistance) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(at + offset);
    // A point behind the camera has no usable screen position.
    if (screen.z <= 0) return false;
    overlay.SetScreenPosition({screen.x, screen.y});
    return true;
}
