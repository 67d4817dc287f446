#pragma once
// A shot the main camera can take: a pose (its object's placement, optionally following a target
// and looking at another) and a field of view. Of the active virtual cameras the one with the
// highest priority is live; on a tie the one activated most recently wins. The CameraBrain on the
// main camera blends to the live one.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

class VirtualCamera : public Component {
public:
    int priority = 10;
    float fieldOfView = 60.0f;
    glm::vec3 followOffset{0.0f};   // world offset from the follow target
    glm::vec3 lookAtOffset{0.0f};   // world offset added to the look-at target

    // Follows a target keeping a world offset; keepOffset takes the present offset.
    void SetFollow(SceneObject* target, bool keepOffset = true);
    void SetLookAt(SceneObject* target);
    SceneObject* Follow() const { return _follow.Get(); }
    SceneObject* LookAt() const { return _lookAt.Get(); }

    // Moves the object after its targets and answers the shot.
    CameraPose UpdatePose();
    CameraPose Pose() const;
    uint64_t ActivationStamp() const { return _stamp; }
    bool IsLive() const;

    // The live one of the active virtual cameras, or null.
    static VirtualCamera* Live();
    static const std::vector<VirtualCamera*>& All() { return InstanceList<VirtualCamera>::All(); }

protected:
    void OnEnable() override;

private:
    Handle<SceneObject> _follow;
    Handle<SceneObject> _lookAt;
    uint64_t _stamp = 0;
    InstanceList<VirtualCamera>::Entry _listed{this};
};
