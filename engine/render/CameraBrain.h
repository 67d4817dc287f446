#pragma once
// Put on the main camera: each frame, after every late update, it moves the camera to the live
// virtual camera, blending over defaultBlend seconds (ease in and out) whenever the live one
// changes. A blend ends exactly on the live camera's pose. With no active virtual camera the brain
// lets the camera be; the first one to become live blends in from wherever the camera stands.
#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"
#include "engine/render/VirtualCamera.h"

class CameraBrain : public Component {
public:
    CameraBrain();

    float defaultBlend = 2.0f;   // seconds; 0 cuts
    bool blendFromFreeCamera = true;

    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    float BlendProgress() const;   // 0..1, 1 when not blending

    void ManualUpdate(float deltaSeconds);

    // Runs every brain; called once a frame after the late updates, just before drawing.
    static void UpdateAll();
    static void EnsureHook();

private:
    Handle<VirtualCamera> _live;
    bool _hadLive = false;
    bool _blending = false;
    float _elapsed = 0.0f;
    float _duration = 0.0f;
    CameraPose _from;
    InstanceList<CameraBrain>::Entry _listed{this};
};
