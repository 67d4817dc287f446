/*
 * Drives the game camera: turning about a point, following a bunny, panning over the island and
 * zooming, plus counting taps in a fever time and colouring the sky by the hour. LateUpdate is the
 * hub; it handles the hour and the fever first, then picks one gesture handler by the game's
 * camera state and the number of fingers. targetPos is the point turned about, and
 * _prevCameraState tells a handler whether its state has just been entered. Panning is bounded by
 * a ray through the screen's centre, which must meet an object tagged Floor.
 */
#include "game/camera/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/SkyGradient.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/MouseAxes.h"
#include "game/camera/SCCameraCoverTransparent.h"
#include "game/core/AppUtil.h"
#include "game/core/GameManager.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/services/PlatformInfo.h"

// When true, the mouse wheel is not read and turning uses fingers only.
bool CameraManager::touchControls = PlatformInfo::IsMobile();

namespace {
constexpr glm::vec3 WORLD_UP{0.0f, 1.0f, 0.0f};

// The sky of each part of the day.
struct SkyColors {
    glm::vec4 top, bottom, sun;
    bool night;
};

SkyColors SkyFor(int hour) {
    if (hour >= 5 && hour <= 15) return {Rgb(94, 212, 246, 0), Rgb(255, 244, 217), Rgb(255, 244, 214), false};
    if (hour >= 16 && hour <= 18) return {Rgb(241, 149, 17, 0), Rgb(255, 227, 159), Rgb(224, 143, 28), false};
    // Every hour left over, 19 to 23 and 0 to 4, is night.
    return {Rgb(80, 144, 184, 0), Rgb(105, 69, 150), {0.3882f, 0.2821f, 0.6235f, 1.0f}, true};
}

// Turns an object about an axis through a point, position and rotation together.
void RotateAround(SceneObject* object, const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // A zero-length axis cannot be normalized and would fill the pose with NaN, so it is refused
    // along with a zero angle.
    if (degrees == 0.0f || glm::dot(axis, axis) < 1e-12f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    object->SetPosition(point + q * (object->GetPosition() - point));
    // The turn is applied on the left, so the axis is in world space. Normalizing keeps rounding
    // errors from piling up over many small turns.
    object->SetRotation(glm::normalize(q * object->GetRotation()));
}

bool IsLive(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// Touches neither ended nor cancelled.
int LiveTouchCount() {
    int n = 0;
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (IsLive(Input::GetTouch(i))) ++n;
    return n;
}

// An exact zero vector stands for "no drag start recorded" in the pan's two reference points.
bool IsZero(const glm::vec3& v) { return v == glm::vec3(0.0f); }
}   // namespace

// ------------------------------------------------------------------------------ life cycle

void CameraManager::Awake() { _camera = GetComponent<Camera>(); }

void CameraManager::Start() {
    _camera = GetComponent<Camera>();
    resetCenter();
    // The pitch limits are measured from this angle, not from level.
    _startAngleV = PitchOf(GetSceneObject());
    // The island bound's last good position starts at the pose the scene gave the camera.
    _prevMovePos = GetSceneObject()->GetPosition();
    GameManager* gm = GameManager::InstanceOrNull();
    _prevCameraState = gm ? gm->cameraState : CameraState::ROTATE;
    // LateUpdate repaints the sky only when the hour differs from this one, so Start itself causes
    // no repaint.
    _prevHour = LocalHour();
    // Key 0 (the sky colour) at the top of the picture on every build.
    if (auto* sky = GetComponent<SkyGradient>()) sky->invertDirection = true;
    // The taps of a fever whose result a restart came between.
    if (PlayerData* record = PlayerData::Instance()) _feverTapNum = record->GetFeverResultTaps();
}

Camera* CameraManager::GetCamera() const { return _camera ? _camera : GetComponent<Camera>(); }

float CameraManager::PitchOf(const SceneObject* object) {
    glm::vec3 forward = object->Forward(), up = object->Up();
    return glm::degrees(std::atan2(-forward.y, up.y));
}

int CameraManager::LocalHour() { return CivilTime::FromMs(DeviceClock::NowLocalMs()).hour; }

// ------------------------------------------------------------------------------ every frame

void CameraManager::LateUpdate() {
    GameManager* gm = GameManager::InstanceOrNull();
    PlayerData* record = PlayerData::Instance();
    if (!gm || !record || !_camera) return;
    if (!record->IsTutorialEnd() || !gm->IsDoneLoading()) return;

    // A camera found off the island is put back, and the rest of the frame is skipped with it.
    if (gm->cameraState == CameraState::MOVE && !KeepOnIsland()) return;

    const int hour = LocalHour();
    if (hour != _prevHour) {
        _prevHour = hour;
        ChangeSky();
    }

    // In a fever time touches are counted instead of moving the camera, so no gesture code below
    // runs.
    if (record->IsFeverTime()) {
        CountFeverTaps();
        return;
    }

    // A reference, so the fallback to ROTATE below changes the state for the whole game, not just
    // for this method.
    CameraState& state = gm->cameraState;
    SceneObject* target = gm->_cameraTarget.Get();
    if (state == CameraState::FINDER) return;
    if (state == CameraState::STROKING && target) return;
    // The bunny followed or stroked is gone; without this the camera would stay in a state with
    // nothing to look at.
    if (!target && (state == CameraState::TARGET || state == CameraState::STROKING)) state = CameraState::ROTATE;

    if (state == CameraState::TARGET) {
        SCCameraCoverTransparent* cover = SCCameraCoverTransparent::InstanceOrNull();
        // The first frame in TARGET records the offset and starts the turn towards the bunny.
        // ResetTargetCamera then updates _prevCameraState, so later frames take the other branch.
        if (_prevCameraState != CameraState::TARGET) ResetTargetCamera();
        else if (target && cover && cover->IsEnable()) {
            // Between gestures the camera keeps its offset from the bunny as it hops about.
            targetPos = target->GetPosition();
            GetSceneObject()->SetPosition(targetPos + _offset);
        }
    }

    SceneObject* self = GetSceneObject();
    const int n = LiveTouchCount();
    if (n == 0) _pressOnControl = false;
    if (n > 0) {
        glm::vec2 first = Input::GetTouch(0).position;
        // Decided once, when the leading finger lands, and kept until no finger is left; sliding
        // off a slider therefore does not start turning the camera.
        if (Input::GetTouch(0).phase == TouchPhase::Began) _pressOnControl = UiSystem::IsPointerOverControl(first);
        if (UiSystem::IsPointerOverControl(first)) {
            // While the finger is over a control the pan's start moves along with it, so a pan
            // crossing a button stands still there and goes on without a jump.
            _startMousePos = glm::vec3(first, 0.0f);
            _presentCamPos = self->GetPosition();
        }
    }

    if (_isShowModal) return;
    // Has to come before the touch check, since a wheel turns without any press.
    if (!touchControls) WheelZoom();
    if (AppUtil::GetTouch() == TouchInfo::None) return;

    if (n == 2) {
        // Coming from any state but MOVE, no old pan start may survive the pinch.
        if (_prevCameraState != CameraState::MOVE) {
            _startMousePos = glm::vec3(0.0f);
            _presentCamPos = glm::vec3(0.0f);
        }
        CameraZomeControl();
    } else if (_pressOnControl) {
        // A press that went down on a control (the zoom slider, a button) drives that control.
    } else if (state == CameraState::TARGET) {
        CameraTargetControl();
    } else if (state == CameraState::MOVE) {
        _prevCameraState = CameraState::MOVE;
        CameraMoveControl();
    } else if (state == CameraState::ROTATE) {
        // The island is built after the camera starts: until a centre has been found, look again.
        if (_prevCameraState != CameraState::ROTATE || !_hasCenter) resetCenter();
        _prevCameraState = CameraState::ROTATE;
        CameraRotateControl();
    }
}

// Keeps the screen's centre on the floor: a position that passes becomes the new last good one,
// and one that fails is replaced by the last good one. As a side effect a pass also moves
// targetPos.
bool CameraManager::KeepOnIsland() {
    SceneObject* self = GetSceneObject();
    if (!resetCenter()) {
        self->SetPosition(_prevMovePos);
        return false;
    }
    _prevMovePos = self->GetPosition();
    return true;
}

bool CameraManager::resetCenter() {
    Camera* camera = GetCamera();
    if (!camera) return false;
    glm::vec2 centre(float(camera->PixelWidth()) * 0.5f, float(camera->PixelHeight()) * 0.5f);
    bool found = false;
    // All hits along the ray are looked at, so a tree or bunny in front of the floor does not hide
    // it. With several Floor hits the last one in the list counts; with none, targetPos keeps its
    // old value.
    for (const RaycastHit& hit : Physics::RaycastAll(camera->ScreenPointToRay(centre))) {
        SceneObject* object = hit.gameObject();
        if (object && object->CompareTag("Floor")) {
            targetPos = hit.point;
            found = true;
            _hasCenter = true;
        }
    }
    return found;
}

// ------------------------------------------------------------------------------ gestures

void CameraManager::CameraRotateControl() {
    // Finger movement is in pixels and mouse movement in axis units, hence the two sets of speeds.
    // A finger moving 30 pixels in a frame of 0.02 s turns the camera 30 × 0.02 × 10 = 6 degrees.
    float h = 0.0f, v = 0.0f, speedH = 10.0f, speedV = 10.0f;
    // A desktop with a touch screen turns by finger too.
    if (touchControls || Input::RealTouchCount() > 0) {
        if (LiveTouchCount() == 1) {
            Touch t = Input::GetTouch(0);
            if (t.phase == TouchPhase::Moved) {
                h = t.deltaPosition.x;
                v = t.deltaPosition.y;   // a finger moving down the screen tips the camera down
            }
        }
    } else {
        h = MouseAxes::X();
        v = MouseAxes::Y();
        speedH = 200.0f;
        speedV = -200.0f;
    }
    const float dt = Time::deltaTime;
    const float dv = v * dt * speedV;
    SceneObject* self = GetSceneObject();
    const float a = (PitchOf(self) - _startAngleV) + dv;
    // Only the part of the tilt that stays within the limits is applied. If MAX_PITCH were 20, a
    // camera at 18 asked for 5 more would get a = 23 and c = 20, so it turns 5 - 3 = 2.
    const float c = std::clamp(a, MIN_PITCH, MAX_PITCH);
    RotateAround(self, targetPos, WORLD_UP, h * dt * speedH);
    // The right axis is read after the sideways turn, so the tilt follows the new heading. That
    // first turn is about the world's up and leaves the pitch measured above unchanged.
    RotateAround(self, targetPos, self->Right(), dv - (a - c));
}

void CameraManager::CameraTargetControl() {
    GameManager* gm = GameManager::InstanceOrNull();
    SceneObject* target = gm ? gm->_cameraTarget.Get() : nullptr;
    if (!target) return;
    targetPos = target->GetPosition();
    CameraRotateControl();
    // Turning moves the camera, so the offset is taken again; otherwise the next frame's follow
    // step would put it back where it was.
    _offset = GetSceneObject()->GetPosition() - targetPos;
}

void CameraManager::CameraMoveControl() {
    SceneObject* self = GetSceneObject();
    const Touch pointer = Input::GetTouch(0);
    const glm::vec3 at(pointer.position, 0.0f);
    // A new press, or another finger now leading, starts the drag afresh where it is.
    if (pointer.phase == TouchPhase::Began || pointer.fingerId != _panFingerId) {
        _startMousePos = at;
        _presentCamPos = self->GetPosition();
        _panFingerId = pointer.fingerId;
    }
    // Zero start points mean a pinch has ended the pan, which then waits for a new press or
    // another leading finger.
    if (!IsLive(pointer) || IsZero(_startMousePos) || IsZero(_presentCamPos)) return;
    // Pixels to world units; the screen's y runs down, the camera's up.
    glm::vec3 d((_startMousePos.x - at.x) / PAN_PIXELS_PER_UNIT, (at.y - _startMousePos.y) / PAN_PIXELS_PER_UNIT, 0.0f);
    // Worked out from the press's start, not from the last frame, so errors do not add up.
    // Dragging right moves the camera left, and the ground seems to follow the finger.
    glm::vec3 position = _presentCamPos + self->GetRotation() * d;
    // The camera is tilted, so its up direction also has a height part; dropping it keeps the pan
    // level. At 30° down, half of an up or down drag remains as travel.
    position.y = _presentCamPos.y;
    self->SetPosition(position);
    KeepOnIsland();
}

void CameraManager::CameraZomeControl() {
    const Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    const float d = glm::distance(t0.position, t1.position);
    // The reference distance comes from the first two-finger frame handled, also when the
    // second finger came down while gestures were held back (a dialog, a fever time).
    const bool continuing = _pinchFrame == Time::frameCount - 1;
    _pinchFrame = Time::frameCount;
    if (!continuing || t1.phase == TouchPhase::Began) _backDist = d;
    // _backDist is left alone here, so a change made while one finger rests is counted in the next
    // frame in which both move.
    if (t0.phase != TouchPhase::Moved || t1.phase != TouchPhase::Moved) return;
    const float step = (d - _backDist) / PINCH_PIXELS_PER_STEP;
    _backDist = d;
    _scale = step;
    // Spreading the fingers by three PINCH_PIXELS_PER_STEP in a frame narrows the view by 3
    // degrees; a step of 1 or less leaves it alone.
    if (std::fabs(step) > 1.0f) {
        SetFieldOfView(_camera->fieldOfView - step);
        // The finger left after a pinch must not resume the old pan, which would make the camera
        // jump.
        _startMousePos = glm::vec3(0.0f);
        _presentCamPos = glm::vec3(0.0f);
    }
}

void CameraManager::WheelZoom() {
    const float notches = Input::MouseScrollDelta();
    if (notches != 0.0f) SetFieldOfView(_camera->fieldOfView - notches * WHEEL_FOV_STEP);
}

// Pinch and wheel both come through here, so neither can leave the range.
void CameraManager::SetFieldOfView(float fov) {
    fov = std::clamp(fov, MIN_FOV, MAX_FOV);
    if (fov != _camera->fieldOfView) _camera->fieldOfView = fov;
}

void CameraManager::ResetTargetCamera() {
    GameManager* gm = GameManager::InstanceOrNull();
    SceneObject* target = gm ? gm->_cameraTarget.Get() : nullptr;
    if (!target) return;
    SceneObject* self = GetSceneObject();
    const glm::vec3 at = target->GetPosition();
    _offset = self->GetPosition() - at;
    // Looks at a fixed height above the bunny's spot rather than at its own height. Only the view
    // turns; the position stays at the recorded offset.
    Tweens::LookAt(self, {at.x, TARGET_LOOK_HEIGHT, at.z}, TARGET_LOOK_TIME);
    _prevCameraState = gm->cameraState;
}

void CameraManager::SetStartPose() {
    SceneObject* self = GetSceneObject();
    // A LookAt still running would go on turning the camera away from the start pose.
    Tweens::Kill(self);
    self->SetPosition(START_POSITION);
    self->SetEulerAngles(START_EULER);
}

// ------------------------------------------------------------------------------ fever taps

void CameraManager::CountFeverTaps() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // Counts fingers landing, not held ones: two landing in the same frame add 2, and neither
        // adds more until it is lifted and set down again.
        if (t.phase != TouchPhase::Began) continue;
        AudioManager::PlaySe("heart", -1);
        ++_feverTapNum;
        SpawnTapImage(t.position);
    }
    // The total is handed over every frame of the fever, so the record is current when a restart
    // comes and Start reads the taps back.
    if (PlayerData* record = PlayerData::Instance()) record->KeepFeverTaps(_feverTapNum);
}

Canvas* CameraManager::TapCanvas() {
    if (_canvas) return _canvas;
    // Made at the first tap that needs it and reused; if that canvas has been destroyed, the
    // handle is empty and a new one is made.
    if (!_ownTapCanvas) _ownTapCanvas = Canvas::Create("FeverTapCanvas", 15)->GetHandle<Canvas>();
    return _ownTapCanvas.Get();
}

void CameraManager::SpawnTapImage(glm::vec2 screenPos) {
    Canvas* canvas = TapCanvas();
    SceneObject* parent = canvas->GetSceneObject();
    RectTransform* root = RectTransform::Of(parent);
    // Before its first layout the canvas has no usable rectangle to convert the touch into.
    if (!root->IsLaidOut()) UiSystem::UpdateLayout();
    const glm::vec4 rect = root->GetRect();
    // The image is anchored at the canvas's middle, so the middle is subtracted. In a rectangle
    // from (0, 0) of 1080 × 1920, the local point (540, 1160) becomes (0, 200).
    const glm::vec2 at = root->ScreenToLocalPoint(screenPos) - glm::vec2(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);

    // A spawned model gets only its place from here; the rise, fade and timed removal below belong
    // to the heart built in code.
    if (ModelSpawner::Exists("TapImage")) {
        if (SceneObject* made = ModelSpawner::Spawn("TapImage", parent)) {
            RectTransform* rt = RectTransform::Of(made);
            rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
            rt->anchoredPosition = at;
        }
        return;
    }
    // A heart that floats up and fades.
    RectTransform* rt = RectTransform::Create("TapImage", parent);
    rt->Place({0.5f, 0.5f}, {96.0f, 96.0f}, at);
    Image* image = rt->GetSceneObject()->AddComponent<Image>();
    image->raycastTarget = false;
    // Without the sprite the plain image is tinted pink, so a tap still shows.
    if (!image->SetSprite("SpriteAtlas", "tap_image")) image->color = Rgb(255, 140, 170);
    Tweens::AnchorPos(rt, at + glm::vec2(0.0f, 90.0f), 0.6f).SetEase(Ease::OutQuad);
    Tweens::Fade(image, 0.0f, 0.6f).SetEase(Ease::InQuad);
    // The delay equals the length of both tweens, so the heart goes just as it has faded out.
    SceneObject::Destroy(rt->GetSceneObject(), 0.6f);
}

// ------------------------------------------------------------------------------ sky

void CameraManager::ChangeSky() {
    PlayerData* record = PlayerData::Instance();
    // A fever changes only the light; the sky, tiles and fire stay as they are until a call after
    // it.
    if (record && record->IsFeverTime()) {
        if (_light) {
            _light->color = Rgb(255, 168, 168);
            _light->intensity = 1.7f;
        }
        return;
    }
    // Takes back the fever's 1.7.
    if (_light) _light->intensity = 1.0f;
    // Until the tutorial is done it is noon whatever the clock says, so the player starts in
    // daylight.
    const int hour = record && record->IsTutorialEnd() ? LocalHour() : 12;
    const SkyColors colors = SkyFor(hour);
    if (auto* sky = GetComponent<SkyGradient>()) sky->SetColorKeys({colors.top, 0.0f}, {colors.bottom, 0.4f});
    if (_light) _light->color = colors.sun;
    if (TileManager* tiles = TileManager::InstanceOrNull()) {
        if (colors.night) tiles->EmmissionOn();
        else tiles->EmmissionOff();
    }
    if (_fire) _fire->SetActive(colors.night);
}
