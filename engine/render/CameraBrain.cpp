#include "engine/render/CameraBrain.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {
bool g_hooked = false;

float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }
}   // namespace

CameraBrain::CameraBrain() { EnsureHook(); }

void CameraBrain::EnsureHook() {
    if (g_hooked) return;
    g_hooked = true;
    // With the renderer installed, its hook runs the brains right before drawing.
    Engine::AddHook(Engine::Phase::AfterLateUpdate, [] {
        if (!Renderer::IsInstalled()) UpdateAll();
    });
}

void CameraBrain::UpdateAll() {
    for (CameraBrain* b : InstanceList<CameraBrain>::All())
        if (b->IsActiveAndEnabled()) b->ManualUpdate(Time::deltaTime);
}

float CameraBrain::BlendProgress() const {
    return _blending && _duration > 0 ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
}

void CameraBrain::ManualUpdate(float dt) {
    SceneObject* self = GetSceneObject();
    Camera* camera = GetComponent<Camera>();
    VirtualCamera* best = VirtualCamera::Live();
    if (best != _live.Get() || (!best && _hadLive)) {
        bool fromFree = !_live.Get() && !_hadLive;
        _live = best ? best->GetHandle<VirtualCamera>() : Handle<VirtualCamera>();
        _hadLive = best != nullptr;
        if (!best) {
            _blending = false;   // the camera stays where the last shot left it
            return;
        }
        // Blend from where the camera is now, which also covers a change in the middle of a blend.
        _from = {self->GetPosition(), self->GetRotation(), camera ? camera->fieldOfView : best->fieldOfView};
        _duration = (fromFree && !blendFromFreeCamera) ? 0.0f : std::max(0.0f, defaultBlend);
        _elapsed = 0.0f;
        _blending = _duration > 0.0f;
    }
    if (!best) return;
    CameraPose target = best->UpdatePose();
    CameraPose pose = target;
    if (_blending) {
        _elapsed += dt;
        if (_elapsed >= _duration) {
            _blending = false;   // exactly the target, no rounding left over
        } else {
            float t = EaseInOut(_elapsed / _duration);
            pose.position = glm::mix(_from.position, target.position, t);
            pose.rotation = glm::slerp(_from.rotation, target.rotation, t);
            pose.fieldOfView = glm::mix(_from.fieldOfView, target.fieldOfView, t);
        }
    }
    self->SetPosition(pose.position);
    self->SetRotation(pose.rotation);
    if (camera) camera->fieldOfView = pose.fieldOfView;
}
