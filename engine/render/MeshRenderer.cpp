/*
 * Gives a renderer its world-space box and tests that box against a camera's frustum.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/StaticBatcher.h"

MeshRenderer::~MeshRenderer() { StaticBatcher::Forget(this); }

Bounds MeshRenderer::GetWorldBounds() const {
    // Without a mesh the box shrinks to a point at the object's position.
    if (!mesh) return {GetSceneObject()->GetPosition(), GetSceneObject()->GetPosition()};
    return Bounds{mesh->boundsMin, mesh->boundsMax}.Transformed(GetSceneObject()->WorldMatrix());
}

// The cheap checks come first, so a hidden renderer never computes its box.
bool MeshRenderer::IsVisibleFrom(const Camera& camera) const {
    if (!mesh || !IsActiveAndEnabled() || !camera.DrawsLayer(GetSceneObject()->GetLayer())) return false;
    return camera.GetFrustum().Intersects(GetWorldBounds());
}

bool MeshRenderer::IsVisible() const {
    const Camera* camera = Camera::main();
    return camera && IsVisibleFrom(*camera);
}
