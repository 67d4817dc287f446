#pragma once
// A label in the island that faces the camera, keeps its size on screen and sits in front of its
// target: every frame, after the camera has moved, it takes the camera's rotation, scales with
// its distance to the camera, and slides along the line of sight to the depth of the target's
// near side (the box of the target's "Capsule" part, else of its first mesh). A tap shows its
// text for half a second.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Collider;
class MeshRenderer;
class SceneObject;

class Buillboard : public Component {
public:
    // The base scale is not known yet: the first frame takes it from the label's own size.
    static constexpr float INVAILD_BASE_SCALE = std::numeric_limits<float>::lowest();
    static constexpr float TEXT_SECONDS = 0.5f;

    void OnClick();
    void NonActive();
    // Between the label and the main camera; 0 with no main camera.
    float GetDistance() const;

    float _baseScale = INVAILD_BASE_SCALE;   // scale per unit of distance to the camera
    Handle<MeshRenderer> _renderers;         // the target's "Capsule" mesh
    std::vector<Collider*> _colliders;       // the label's own tap area, set by who builds it
    Handle<SceneObject> _cameraT;
    Handle<SceneObject> _target;
    Handle<SceneObject> _text;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    SceneObject* Eye() const;
};
