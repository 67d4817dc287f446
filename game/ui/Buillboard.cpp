#include "game/ui/Buillboard.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr float SAME_PLACE = 1e-4f;   // closer than this to the camera there is no line of sight

MeshRenderer* NearSideOf(SceneObject* target) {
    if (!target) return nullptr;
    if (SceneObject* capsule = target->FindChild("Capsule"))
        if (auto* r = capsule->GetComponent<MeshRenderer>()) return r;
    std::vector<MeshRenderer*> all;
    target->GetComponentsInChildren<MeshRenderer>(all);
    return all.empty() ? nullptr : all.front();
}
}   // namespace

SceneObject* Buillboard::Eye() const {
    if (SceneObject* eye = _cameraT.Get()) return eye;
    Camera* main = Camera::main();
    return main ? main->GetSceneObject() : nullptr;
}

float Buillboard::GetDistance() const {
    SceneObject* eye = Eye();
    return eye ? glm::distance(GetSceneObject()->GetPosition(), eye->GetPosition()) : 0.0f;
}

void Buillboard::OnClick() {
    if (SceneObject* text = _text.Get()) text->SetActive(true);
    Cancel("NonActive");
    Schedule("NonActive", TEXT_SECONDS, &Buillboard::NonActive);
}

void Buillboard::NonActive() {
    if (SceneObject* text = _text.Get()) text->SetActive(false);
}

void Buillboard::Start() {
    if (Camera* main = Camera::main()) _cameraT = main->GetSceneObject()->GetHandle();
    if (MeshRenderer* r = NearSideOf(_target.Get())) _renderers = r->GetHandle<MeshRenderer>();
    // A label standing where the camera is has no size to take yet; it takes it on the first
    // frame it stands apart.
    const float distance = GetDistance();
    if (_baseScale == INVAILD_BASE_SCALE && distance > SAME_PLACE) _baseScale = GetSceneObject()->localScale.x / distance;
}

void Buillboard::LateUpdate() {
    SceneObject* eye = Eye();
    if (!eye) return;
    SceneObject* self = GetSceneObject();
    float distance = GetDistance();
    if (distance <= SAME_PLACE) return;   // keeps its last facing, size and place
    if (_baseScale == INVAILD_BASE_SCALE) _baseScale = self->localScale.x / distance;

    self->SetRotation(eye->GetRotation());
    if (MeshRenderer* near = _renderers.Get()) {
        // The plane through the target's nearest point, facing the camera; the label slides
        // along the line of sight onto it.
        const glm::vec3 position = self->GetPosition();
        const glm::vec3 f = (position - eye->GetPosition()) / distance, n = -f;
        const glm::vec3 p = near->GetWorldBounds().ClosestPoint(eye->GetPosition());
        self->SetPosition(position + f * ((glm::dot(n, p) - glm::dot(n, position)) / glm::dot(n, f)));
        distance = std::max(GetDistance(), SAME_PLACE);
    }
    // Sized for where it ends the frame, so it keeps its size on screen while it slides.
    self->localScale = glm::vec3(_baseScale * distance);
}
