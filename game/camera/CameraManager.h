#pragma once
// The island camera, on the main camera's object. Once a frame, after every other update, it
// applies the gestures of the camera mode (GameManager::cameraState):
//   ROTATE       one finger (the mouse on the desktop) orbits around the ground point under the
//                screen centre; the pitch stays within -26..+40 degrees of the starting pitch
//   MOVE         one finger pans over the island; a move that takes the screen centre off the
//                island is undone in the same frame
//   TARGET       follows GameManager::_cameraTarget and orbits around it
//   every mode but FINDER (and STROKING with a target): two fingers pinch the field of view
//                (20..90 degrees); on the desktop the wheel does the same
// It also sets the sky, the sun and the night lamps by the local hour, counts the taps of a
// fever time, and leaves everything alone while a dialog is open (_isShowModal).
//
// Screen positions are pixels from the top left, y down (Input's convention); "up" for a drag
// means towards the top of the screen.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/SingletonComponent.h"
#include "game/camera/CameraState.h"

class Camera;
class Canvas;
class GameManager;
class Light;
class SceneObject;

class CameraManager : public SingletonComponent<CameraManager> {
public:
    // The overview pose the scene starts with and the centring button returns to.
    static constexpr glm::vec3 START_POSITION{29.0f, 17.8f, 19.2f};
    static constexpr glm::vec3 START_EULER{58.7f, -4.0f, -0.8f};
    static constexpr float START_FOV = 55.0f;   // just under 60, where the bunnies' names and wishes show

    static constexpr float MIN_FOV = 20.0f;
    static constexpr float MAX_FOV = 90.0f;
    static constexpr float MIN_PITCH = -26.0f;   // relative to the starting pitch
    static constexpr float MAX_PITCH = 40.0f;
    static constexpr float PAN_PIXELS_PER_UNIT = 40.0f;
    static constexpr float PINCH_PIXELS_PER_STEP = 10.0f;
    static constexpr float WHEEL_FOV_STEP = 5.0f;   // degrees per wheel notch (desktop)
    static constexpr float TARGET_LOOK_TIME = 0.3f;
    static constexpr float TARGET_LOOK_HEIGHT = 2.0f;

    // True where the fingers drive the camera (phones): a dragged finger orbits, the zoom
    // slider is hidden. False on the desktop, where the mouse axes orbit while the button is
    // held (a finger on a touch screen turns it as on a phone) and the wheel zooms. Phones
    // build with __ANDROID__ defined (PlatformInfo).
    static bool touchControls;

    // Sky gradient, sun and night lamps for the local hour (the day sky during the tutorial),
    // or the warm sun of a fever time.
    void ChangeSky();
    void SetIsShowModal(bool show) { _isShowModal = show; }
    void ResetFeverTapNum() { _feverTapNum = 0; }
    int GetFeverTapNum() const { return _feverTapNum; }
    // Casts a ray from the screen centre; when it meets floor pieces (tag "Floor"), targetPos
    // becomes the point on the last of them and the answer is true.
    bool resetCenter();
    // Starts following GameManager::_cameraTarget: keeps the present offset and turns to look
    // at the target (at height 2) in 0.3 s.
    void ResetTargetCamera();
    // Puts the camera at the overview pose (START_POSITION, START_EULER), stopping a turn in
    // progress.
    void SetStartPose();

    // Its own camera (found at start; the object's camera before that).
    Camera* GetCamera() const;

    // Scene references.
    Canvas* _canvas = nullptr;      // where the fever tap pictures go (a canvas of its own when unset)
    Light* _light = nullptr;        // the sun
    SceneObject* _fire = nullptr;   // shown at night only

    // True while a dialog is open: no gestures.
    bool _isShowModal = false;
    // The orbit centre: the ground point under the screen centre, or the followed target.
    glm::vec3 targetPos{0.0f};

    // Read access for the game's tools and tests.
    CameraState PrevCameraState() const { return _prevCameraState; }
    float StartAngleV() const { return _startAngleV; }
    glm::vec3 PrevMovePos() const { return _prevMovePos; }
    glm::vec3 Offset() const { return _offset; }
    float BackDist() const { return _backDist; }
    float LastPinchStep() const { return _scale; }
    int PrevHour() const { return _prevHour; }

    // The pitch of an object in degrees (positive looking down), measured without the fold at
    // the vertical that Euler angles have, so that limits hold on both sides of it.
    static float PitchOf(const SceneObject* object);
    // The local hour of the device clock, 0..23.
    static int LocalHour();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void CameraRotateControl();
    void CameraTargetControl();
    void CameraMoveControl();
    void CameraZomeControl();
    void WheelZoom();
    void SetFieldOfView(float fov);
    // MOVE's island bound: back to the last good position when the screen centre has left
    // the island. False when the camera had to be put back.
    bool KeepOnIsland();
    void CountFeverTaps();
    void SpawnTapImage(glm::vec2 screenPos);
    Canvas* TapCanvas();

    Camera* _camera = nullptr;
    glm::vec3 _prevMovePos{0.0f};
    CameraState _prevCameraState = CameraState::ROTATE;
    float _backDist = 0.0f;
    int _feverTapNum = 0;
    glm::vec3 _startMousePos{0.0f};
    glm::vec3 _presentCamPos{0.0f};
    int _panFingerId = 0;           // the finger whose press started the pan
    bool _pressOnControl = false;   // the touch held now went down on a screen control
    glm::vec3 _offset{0.0f};
    float _startAngleV = 0.0f;
    float _scale = 0.0f;
    int _prevHour = -1;
    bool _hasCenter = false;    // resetCenter has found the island once
    int64_t _pinchFrame = -2;   // the last frame a pinch was handled
    Handle<Canvas> _ownTapCanvas;
};
