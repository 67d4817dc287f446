#pragma once
// The overlay over the tutorial's bunny at the visitor stand: an invisible tap area that follows
// the bunny on screen, with a speech balloon. Its tap is the tutorial's first step the player
// takes.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Camera;
class Image;
class MeshRenderer;
class RectTransform;

class TutorialCharaFollowUIController : public Component {
public:
    static constexpr const char* NAME = "TutorialCharaFollowUIController";
    static constexpr float SIZE = 170.0f;   // canvas units
    static constexpr float LOWERED = 75.0f;
    static constexpr int TAP_STEP = 3;

    // A new overlay (tap area and balloon) as the last child of parent.
    static TutorialCharaFollowUIController* Spawn(SceneObject* parent);

    void SetTarget(SceneObject* obj);
    // The tap: at step 3 it moves the tutorial on; from step 3 on the balloon goes.
    void OnEnter();
    // Where the overlay goes this frame; false when it is kept off screen.
    bool Place();

    Handle<SceneObject> _target;
    Camera* _camera = nullptr;
    glm::vec3 offset{0.0f, 2.5f, 0.0f};
    float _maxVisibleDistance = 3025.0f;   // squared
    SceneObject* _balloonImage = nullptr;
    const char* _speakSprite = "balloon_speak";
    Handle<MeshRenderer> _targetRenderer;
    RectTransform* myRectTfm = nullptr;
    Image* _image = nullptr;

protected:
    void Start() override;
    void LateUpdate() override { Place(); }
};
