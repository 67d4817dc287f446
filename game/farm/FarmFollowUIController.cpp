/*
 * Builds and drives a screen overlay that tracks one scene object and turns a tap on it into a
 * call on the farm there. Spawn assembles the node tree, SetTarget then binds it to an object and
 * hands the timer widgets to its SelectFarm, and LateUpdate runs Place to position it. The target
 * and its renderer are kept as handles and fetched again at each use. A tap goes to OnClick, where
 * the two mode flags choose between placing, moving and reaping.
 */
#include "game/farm/FarmFollowUIController.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/farm/SelectFarm.h"
#include "game/progress/PlayerData.h"
#include "game/ui/ScreenFollow.h"
#include "game/ui/TapNumText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

FarmFollowUIController* FarmFollowUIController::Spawn(SceneObject* parent) {
    RectTransform* rect = UiKit::Node(NAME, parent, UiKit::BOTTOM_LEFT, UiKit::CENTER, {SIZE, SIZE}, OFF_SCREEN);
    SceneObject* o = rect->GetSceneObject();
    o->SetAsFirstSibling();
    auto* ui = o->AddComponent<FarmFollowUIController>();
    ui->myRectTfm = rect;
    ui->_image = UiKit::Picture(o, "button_round");
    auto* button = o->AddComponent<Button>();
    // The listener keeps a raw pointer to ui, which sits on the same scene object as the button.
    button->onClick.AddListener([ui] { ui->OnClick(); });

    // The timer: a round clock that empties as the next unit grows, and the time left under it.
    RectTransform* bg = UiKit::Node("TimeBg", o, UiKit::TOP, UiKit::BOTTOM, {150, 150}, {0, 0});
    ui->_timeBg = bg->GetSceneObject();
    Image* panel = UiKit::Picture(ui->_timeBg, "frame_panel", true);
    panel->raycastTarget = false;
    RectTransform* fill = UiKit::Node("Timer", ui->_timeBg, UiKit::TOP, UiKit::TOP, {96, 96}, {0, -10});
    ui->_timer = UiKit::Picture(fill->GetSceneObject(), "icon_time");
    ui->_timer->type = Image::Type::Filled;
    ui->_timer->fillMethod = Image::FillMethod::Radial360;
    ui->_timer->raycastTarget = false;
    RectTransform* text = UiKit::Node("TimerText", ui->_timeBg, UiKit::BOTTOM, UiKit::BOTTOM, {140, 40}, {0, 6});
    ui->_timerText = UiKit::Label(text->GetSceneObject(), "00:00", 30, TextAnchor::MiddleCenter);
    // The panel starts hidden; SetTarget passes it to the farm together with the fill and the
    // text.
    ui->_timeBg->SetActive(false);
    return ui;
}

void FarmFollowUIController::Start() {
    // The tap area is as plain as the player set the buttons to be.
    if (_image) _image->color = {1, 1, 1, float(PlayerData::Instance()->ButtonAlpha()) / 255.0f};
}

void FarmFollowUIController::SetTarget(SceneObject* target) {
    _target = target ? target->GetHandle() : Handle<SceneObject>();
    if (!target) return;
    if (auto* farm = target->GetComponent<SelectFarm>()) {
        farm->SetTimerImage(_timer, _timerText, _timeBg);
        farm->SetUiButton(GetSceneObject());
    }
    MeshRenderer* renderer = target->GetComponentInChildren<MeshRenderer>(true);
    _targetRenderer = renderer ? renderer->GetHandle<MeshRenderer>() : Handle<MeshRenderer>();
}

void FarmFollowUIController::SetCreateMode() {
    _offset = glm::vec3(0);
    _createFlg = true;
}

void FarmFollowUIController::SetMovingMode() {
    _offset = glm::vec3(0);
    _movingFlg = true;
}

bool FarmFollowUIController::Place() {
    if (!myRectTfm) return false;
    Camera* camera = Camera::main();
    SceneObject* target = _target.Get();
    const float fov = camera ? camera->fieldOfView : 60.0f;
    float height = 1280.0f;
    if (UIManager* ui = UIManager::InstanceOrNull()) height = ui->GetCanvasSize().y;
    // The narrower the view, the larger the overlay: at height 1280, fov 60 gives -1.5 + 2.5 = 1
    // and fov 40 gives 1.5. At fov 100 the factor reaches 0.
    const float scale = (fov / -40.0f + 2.5f) * (height / 1280.0f);
    if (GetSceneObject()->localScale.x != scale) GetSceneObject()->localScale = glm::vec3(scale);
    if (ScreenFollow::Place(*myRectTfm, target, _targetRenderer.Get(), _offset, _maxVisibleDistance)) return true;
    myRectTfm->anchoredPosition = OFF_SCREEN;
    return false;
}

void FarmFollowUIController::OnClick() {
    SceneObject* target = _target.Get();
    SelectFarm* farm = target ? target->GetComponent<SelectFarm>() : nullptr;
    if (!farm) return;
    // The create flag is tested first, so it wins if both modes are set; in either mode nothing is
    // reaped here.
    if (_createFlg) return farm->OnClick();
    if (_movingFlg) return farm->Moving();
    // Read before Reaping, so the pop-up is worked out from the type the farm had before the reap.
    const int type = farm->_foodType;
    if (const int reaped = farm->Reaping(); reaped > 0) CoinAnimation(type, reaped);
}

void FarmFollowUIController::CoinAnimation(int type, int num) {
    if (type < 0 || type >= Config::FOOD_SIZE || num <= 0 || !myRectTfm) return;
    // Widened to 64 bits before multiplying, so a large count does not overflow an int. Three
    // units of a food with unlock level 2 show 3 * 2 * 10 = 60.
    const int64_t silver = int64_t(num) * Config::FOOD_UNLOCK_LV[size_t(type)] * 10;
    TapNumText* pop = TapNumText::Spawn(GetSceneObject()->GetParent(), *myRectTfm, POP_UP_OFFSET);
    pop->SetText("+" + std::to_string(silver), TapNumText::ImageType::Coin);
}
