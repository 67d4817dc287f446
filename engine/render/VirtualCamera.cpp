/*
 * Places each virtual camera by its targets and picks the live one by priority, then by latest
 * activation. Enabling a camera stamps it from a shared counter and makes sure the brain's hook
 * exists.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/render/CameraBrain.h"

namespace {
uint64_t g_stamp = 0;
}   // namespace

void VirtualCamera::OnEnable() {
    _stamp = ++g_stamp;
    CameraBrain::EnsureHook();
}

void VirtualCamera::SetFollow(SceneObject* target, bool keepOffset) {
    _follow = target ? target->GetHandle() : Handle<SceneObject>();
    // Both objects must already stand where the shot wants them, as the offset is measured now.
    if (target && keepOffset) followOffset = GetSceneObject()->GetPosition() - target->GetPosition();
}

void VirtualCamera::SetLookAt(SceneObject* target) { _lookAt = target ? target->GetHandle() : Handle<SceneObject>(); }

CameraPose VirtualCamera::UpdatePose() {
    SceneObject* o = GetSceneObject();
    // Move before turning: LookAt aims from the object's current position.
    if (SceneObject* f = _follow.Get()) o->SetPosition(f->GetPosition() + followOffset);
    if (SceneObject* l = _lookAt.Get()) o->LookAt(l->GetPosition() + lookAtOffset);
    return Pose();
}

CameraPose VirtualCamera::Pose() const {
    const SceneObject* o = GetSceneObject();
    return {o->GetPosition(), o->GetRotation(), fieldOfView};
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : All()) {
        if (!v->IsActiveAndEnabled()) continue;
        // Priorities 10, 20, 20 with stamps 3, 1, 2 choose the third camera.
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->_stamp > best->_stamp)) best = v;
    }
    return best;
}

bool VirtualCamera::IsLive() const { return Live() == this; }
