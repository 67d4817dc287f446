/*
 * Keeps an on-screen button with a speech balloon over a character in the 3D scene, and moves the
 * tutorial on when it is tapped at the right step. Spawn builds the node off screen, SetTarget
 * chooses whom it follows, and each call of Place projects the target to the screen again or parks
 * the node out of view.
 */
#include "game/core/TutorialCharaFollowUIController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/PlayerData.h"
#include "game/ui/UiKit.h"

namespace {
// Hiding means moving the node here; it stays active.
constexpr glm::vec2 OFF_SCREEN{-2000.0f, 0.0f};
}

TutorialCharaFollowUIController* TutorialCharaFollowUIController::Spawn(SceneObject* parent) {
    RectTransform* rect = UiKit::Node(NAME, parent, UiKit::BOTTOM_LEFT, UiKit::CENTER, {SIZE, SIZE}, OFF_SCREEN);
    SceneObject* o = rect->GetSceneObject();
    o->SetAsLastSibling();
    auto* ui = o->AddComponent<TutorialCharaFollowUIController>();
    ui->myRectTfm = rect;
    ui->_image = o->AddComponent<Image>();
    o->AddComponent<Button>()->onClick.AddListener([ui] { ui->OnEnter(); });
    ui->_balloonImage = UiKit::Node("Balloon", o, UiKit::TOP, UiKit::BOTTOM, {120, 120}, {40, -10})->GetSceneObject();
    // The balloon takes no touches itself; the button sits on the parent node.
    UiKit::Picture(ui->_balloonImage, ui->_speakSprite)->raycastTarget = false;
    return ui;
}

void TutorialCharaFollowUIController::Start() {
    _camera = Camera::main();
    if (_image) _image->color = {1, 1, 1, 0};
    if (_balloonImage) _balloonImage->SetActive(true);   // the speech balloon, painted when spawned
}

// Null clears both handles, and the next Place then parks the node.
void TutorialCharaFollowUIController::SetTarget(SceneObject* obj) {
    _target = obj ? obj->GetHandle() : Handle<SceneObject>();
    if (!myRectTfm) myRectTfm = RectTransform::Of(GetSceneObject());
    MeshRenderer* renderer = obj ? obj->GetComponentInChildren<MeshRenderer>(true) : nullptr;
    _targetRenderer = renderer ? renderer->GetHandle<MeshRenderer>() : Handle<MeshRenderer>();
}

bool TutorialCharaFollowUIController::Place() {
    if (!myRectTfm) return false;
    if (!_camera) _camera = Camera::main();
    SceneObject* target = _target.Get();
    MeshRenderer* renderer = _targetRenderer.Get();
    if (_camera && target && renderer && renderer->IsVisibleFrom(*_camera) && _camera->fieldOfView < 75.0f) {
        const glm::vec3 fromCamera = target->GetPosition() - _camera->GetSceneObject()->GetPosition();
        // The dot product is a squared distance, so the limit is in squared units too: a value of
        // 400 would reach 20 units.
        if (glm::dot(fromCamera, fromCamera) < _maxVisibleDistance) {
            SceneObject* balloon = target->FindChild("Empty/balloon");
            // The offset applies only to a target without a balloon anchor of its own.
            const glm::vec3 at = balloon ? balloon->GetPosition() : target->GetPosition() + offset;
            const glm::vec3 screen = _camera->WorldToScreenPoint(at);
            // A point behind the camera can still project to screen coordinates, so a depth of
            // zero or less counts as out of view.
            if (screen.z > 0) {
                // CanvasScale turns LOWERED from canvas units into screen pixels, which keeps the
                // shift in proportion at any resolution.
                myRectTfm->SetScreenPosition({screen.x, screen.y + LOWERED * myRectTfm->CanvasScale()});
                return true;
            }
        }
    }
    myRectTfm->anchoredPosition = OFF_SCREEN;
    return false;
}

void TutorialCharaFollowUIController::OnEnter() {
    Log::Line("TutorialCharaFollowUIController onenter");
    PlayerData* record = PlayerData::Instance();
    // Read before the step may advance, so both tests below judge the step at which the tap
    // arrived. The equality lets only a tap at TAP_STEP advance the tutorial; taps at later steps
    // just hide the balloon.
    const int step = record->GetTutorialState();
    if (step == TAP_STEP) record->AddTutorialState();
    // Before the tutorial points at the bunny a stray tap leaves the balloon up.
    if (step >= TAP_STEP && _balloonImage) _balloonImage->SetActive(false);
}
