/*
 * Turns the first finger's touch into a long press that chooses a select cube. Each frame the
 * touch phase leads to a begin, hold or end step: begin decides whether the press counts and marks
 * the tile, hold adds up time and acts once, and end puts the scale back. The steps share the
 * target tile, the clock and the two flags, so a hold does nothing unless a begin has accepted the
 * press first.
 */
#include "game/farm/ClickedObjectPicker.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/farm/SelectCube.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/Modal.h"
#include "game/ui/TextAnimation.h"

namespace {
// The fixed step adds up to a hair over half a second after exactly half a second.
constexpr double HOLD_SLACK = 0.001;
}   // namespace

SelectCube* ClickedObjectPicker::CubeAt(glm::vec2 screen) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(screen), hit)) return nullptr;
    SceneObject* o = hit.gameObject();
    if (!o || !o->CompareTag("SelectCube")) return nullptr;
    return o->GetComponent<SelectCube>();
}

bool ClickedObjectPicker::IsChoosing() const { return _selectModal && _selectModal->IsShown(); }

void ClickedObjectPicker::Update() {
    if (Input::TouchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began: Begin(touch.position); break;
        case TouchPhase::Moved: _time = 0; break;   // sliding restarts the hold
        case TouchPhase::Stationary: Hold(touch.position); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: End(); break;
    }
}

void ClickedObjectPicker::Begin(glm::vec2 screen) {
    // Ends a press whose own end was not seen, while the old target is still stored; otherwise
    // that tile would keep its pressed scale.
    End();
    _time = 0;
    _done = false;
    if (!IsChoosing() || UiSystem::IsPointerOverControl(screen)) return;
    SelectCube* cube = CubeAt(screen);
    if (!cube) return;
    if (!PlayerData::Instance()->IsTutorialEnd() && (cube->x != TUTORIAL_X || cube->z != TUTORIAL_Z)) return;
    _pressing = true;
    _targetX = cube->x;
    _targetZ = cube->z;
    ScaleTarget(SelectCube::PRESSED_SCALE);
}

void ClickedObjectPicker::Hold(glm::vec2 screen) {
    if (!_pressing || _done) return;
    _time += Time::deltaTime;
    // The clock must pass 0.501 s. At 0.02 s a frame, 25 frames make about 0.5 and do nothing; the
    // 26th, at 0.52, chooses.
    if (!IsChoosing() || double(_time) <= HOLD_SECONDS + HOLD_SLACK) return;
    SelectCube* cube = CubeAt(screen);
    if (!cube || cube->x != _targetX || cube->z != _targetZ) return;
    // Set before the outcome is known, so holding on neither clicks twice nor keeps shaking the
    // count.
    _done = true;
    TileManager* tiles = TileManager::InstanceOrNull();
    const int limit = PlayerData::GetMaxClearingSize(PlayerData::Instance()->GetLevel());
    // With a limit of 5, 4 cleared tiles let the click through and 5 shake the count. A missing
    // tile manager counts as a refusal too.
    if (tiles && tiles->GetClearingSize() < limit) cube->OnClick();
    else if (_numText) _numText->Error();
}

void ClickedObjectPicker::End() {
    if (_pressing) ScaleTarget(SelectCube::NORMAL_SCALE);
    _pressing = false;
}

void ClickedObjectPicker::ScaleTarget(glm::vec3 scale) const {
    // Matches by tile, so wall pieces carrying the same coordinates change scale along with the
    // cube.
    for (const char* tag : {"SelectCube", "Wall"})
        for (SceneObject* o : SceneObject::FindGameObjectsWithTag(tag))
            if (auto* cube = o->GetComponent<SelectCube>(); cube && cube->x == _targetX && cube->z == _targetZ)
                o->localScale = scale;
}
