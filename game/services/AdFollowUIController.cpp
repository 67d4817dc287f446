/*
 * Keeps an ad badge over a puppy model in the scene and turns a tap on it into the ad offer
 * dialog. Build wires the node, picture, button and puppy; after that LateUpdate moves the node
 * and decides the glow and the picture, and OnClick tests the same offer condition before opening
 * the dialog. The puppy and its renderer are held as handles and looked up at each use.
 */
#include "game/services/AdFollowUIController.h"

#include "assets/models/AdDogModel.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/AdModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/ScreenFollow.h"
#include "game/ui/UiKit.h"

namespace {
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
}   // namespace

glm::vec3 AdFollowUIController::CharacterPosition() {
    return TileManager::TileCenter(TileManager::FRONT_X, TileManager::FRONT_Z) + glm::vec3(1.1f, 0.0f, 0.9f);
}

AdFollowUIController* AdFollowUIController::Build(SceneObject* node) {
    auto* ui = node->AddComponent<AdFollowUIController>();
    ui->_myRectTfm = RectTransform::Of(node);
    // Only the badge takes the tap: while it is hidden the island under it turns and taps as ever.
    RectTransform* play = UiKit::Node("PlayImage", node, UiKit::CENTER, UiKit::CENTER, {76, 76}, {0, 0});
    ui->_playImage = UiKit::Picture(play->GetSceneObject(), "icon_ad_play");
    auto* button = node->AddComponent<Button>();
    button->targetGraphic = ui->_playImage;
    button->onClick.AddListener([ui] { ui->OnClick(); });

    // A puppy already in the scene under this name is reused, so building again adds no second
    // one. If the spawn gives nothing, the badge is still built, with _target and _renderer left
    // empty.
    SceneObject* dog = SceneObject::Find(TARGET_NAME);
    if (!dog) {
        dog = ModelSpawner::Spawn("Scene/AdDog");
        if (dog) {
            dog->SetName(TARGET_NAME);
            dog->SetPosition(CharacterPosition());
            dog->SetRotation(Yaw(200.0f));   // looking out past the door, towards the view
        }
    }
    if (dog) {
        ui->_target = dog->GetHandle();
        if (auto* r = dog->GetComponentInChildren<MeshRenderer>(true)) ui->_renderer = r->GetHandle<MeshRenderer>();
    }
    ui->_offset = {0.0f, AdDogModel::HEIGHT + 1.4f, 0.0f};
    return ui;
}

void AdFollowUIController::Start() {
    if (!_modal) _modal = DialogKit::Find<AdModal>(AdModal::NAME);
}

bool AdFollowUIController::Offered() const {
    const PlayerData* record = PlayerData::Instance();
    return record->IsShowAdMovie() && AdManager::IsLoaded() && record->IsTutorialEnd();
}

void AdFollowUIController::SetGlow(bool on) {
    if (MeshRenderer* r = _renderer.Get()) r->emission = on ? GLOW : glm::vec3(0.0f);
}

void AdFollowUIController::LateUpdate() {
    if (!_myRectTfm) return;
    // When Place refuses, the node is parked off screen and the picture keeps its last shown
    // state; the early return skips the offer test, so the glow has to be put out here.
    if (!ScreenFollow::Place(*_myRectTfm, _target.Get(), _renderer.Get(), _offset, _maxVisibleDistance)) {
        SetGlow(false);
        _myRectTfm->anchoredPosition = OFF_SCREEN;
        return;
    }
    const bool offered = Offered();
    SetGlow(offered);
    if (_playImage) UiKit::SetShown(_playImage, offered);
}

void AdFollowUIController::OnClick() {
    // The picture's state dates from the last LateUpdate that placed the badge, so the offer is
    // tested again at the tap.
    if (!_playImage || !_playImage->GetSceneObject()->ActiveSelf() || !Offered()) return;
    if (!_modal) _modal = DialogKit::Find<AdModal>(AdModal::NAME);
    if (_modal) _modal->Open();
}
