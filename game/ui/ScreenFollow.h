#pragma once
// Puts an overlay over a 3D object on screen: at the screen point of the object (plus an offset)
// while its renderer is seen, it is nearer the camera than a squared distance and the view is
// narrower than maxFov. Answers false, leaving the overlay where it is, when it is not shown.
#include <glm/glm.hpp>

class MeshRenderer;
class RectTransform;
class SceneObject;

namespace ScreenFollow {
constexpr float MAX_FOV = 75.0f;

bool Place(RectTransform& overlay, SceneObject* target, MeshRenderer* renderer, glm::vec3 offset, float maxSquaredDistance,
           float maxFov = MAX_FOV);
}   // namespace ScreenFollow
