/*
 * On each late frame, it projects a fixed world point through the main camera and moves its own
 * rect there, or parks the rect off screen if a camera is missing or the views differ.
 */
#include "game/visitors/HuntFood.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/RectTransform.h"

void HuntFood::LateUpdate() {
    auto* rect = GetSceneObject()->GetComponent<RectTransform>();
    if (!rect) return;
    Camera* camera = Camera::main();
    VirtualCamera* shot = _subVCamera.Get();
    if (camera && shot) {
        const glm::vec3 offset = camera->GetSceneObject()->GetPosition() - shot->GetSceneObject()->GetPosition();
        // Squared lengths are compared, sparing a square root: the limit is 0.01 * 0.01 = 0.0001.
        if (glm::dot(offset, offset) < SETTLED * SETTLED) {
            const glm::vec3 screen = camera->WorldToScreenPoint(FOOD_SPOT);
            if (screen.z > 0) {
                rect->SetScreenPosition({screen.x, screen.y});
                return;
            }
        }
    }
    rect->anchoredPosition = OFF_SCREEN;
}
