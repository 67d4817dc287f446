#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/StaticBatcher.h"

namespace {
std::vector<MeshRenderer*>& Renderers() {
    // Never freed: objects torn down at exit still find it.
    static auto* renderers = new std::vector<MeshRenderer*>();
    return *renderers;
}
}  // namespace

MeshRenderer::MeshRenderer() { Renderers().push_back(this); }

MeshRenderer::~MeshRenderer() {
    std::erase(Renderers(), this);
    StaticBatcher::Forget(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }

Bounds MeshRenderer::GetWorldBounds() const {
    if (!mesh) return {GetSceneObject()->GetPosition(), GetSceneObject()->GetPosition()};
    return Bounds{mesh->boundsMin, mesh->boundsMax}.Transformed(GetSceneObject()->WorldMatrix());
}

bool MeshRenderer::IsVisibleFrom(const Camera& camera) const {
    if (!mesh || !IsActiveAndEnabled() || !camera.DrawsLayer(GetSceneObject()->GetLayer())) return false;
    return camera.GetFrustum().Intersects(GetWorldBounds());
}

bool MeshRenderer::IsVisible() const {
    const Camera* camera = Camera::main();
    return camera && IsVisibleFrom(*camera);
}
