#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/render/CameraBrain.h"

namespace {
std::vector<VirtualCamera*>& Cameras() {
    // Never freed: objects torn down at exit still find it.
    static auto* cameras = new std::vector<VirtualCamera*>();
    return *cameras;
}
uint64_t g_stamp = 0;
}  // namespace

VirtualCamera::VirtualCamera() { Cameras().push_back(this); }
VirtualCamera::~VirtualCamera() { std::erase(Cameras(), this); }
const std::vector<VirtualCamera*>& VirtualCamera::All() { return Cameras(); }

void VirtualCamera::OnEnable() {
    _stamp = ++g_stamp;
    CameraBrain::EnsureHook();
}

void VirtualCamera::SetFollow(SceneObject* target, bool keepOffset) {
    _follow = target ? target->GetHandle() : Handle<SceneObject>();
    if (target && keepOffset) followOffset = GetSceneObject()->GetPosition() - target->GetPosition();
}

void VirtualCamera::SetLookAt(SceneObject* target) { _lookAt = target ? target->GetHandle() : Handle<SceneObject>(); }

CameraPose VirtualCamera::UpdatePose() {
    SceneObject* o = GetSceneObject();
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
    for (VirtualCamera* v : Cameras()) {
        if (!v->IsActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->_stamp > best->_stamp)) best = v;
    }
    return best;
}

bool VirtualCamera::IsLive() const { return Live() == this; }
