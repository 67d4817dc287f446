#pragma once
// The hunt button: into the stand view (camera mode HUNT, the view blends over to the stand) and
// back to where the camera was. The back key in the stand view presses it too.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SingletonComponent.h"
#include "game/camera/CameraState.h"

class VirtualCamera;

class HuntButton : public SingletonComponent<HuntButton> {
public:
    // The stand view: where its camera stands and what it looks at.
    // From high in front, so that the visitor eating behind the stand is seen over it.
    static constexpr glm::vec3 VIEW_POSITION{89.8f, 11.0f, 16.5f};
    static constexpr glm::vec3 VIEW_LOOK_AT{89.0f, 0.6f, 30.5f};
    static constexpr int VIEW_PRIORITY = 9;   // over the main one once that drops to 8, under it at 11
    static constexpr int TUTORIAL_ENTER_STEP = 64, TUTORIAL_LEAVE_STEP = 94, TUTORIAL_FIRST_STEP = 11;

    // Makes the stand's virtual camera (inactive until the view is entered).
    static VirtualCamera* BuildStandCamera();

    void OnClick();

    VirtualCamera* _mainVCamera = nullptr;
    VirtualCamera* _subVCamera = nullptr;
    CameraState _prevCameraState = CameraState::ROTATE;
    glm::vec3 _prevPos{0.0f};
    glm::quat _prevRotation{1, 0, 0, 0};

private:
    void Leave(float delay);
    void MainCameraOn();
    void DelayEnabled();
    void SetInteractable(bool on);
};
