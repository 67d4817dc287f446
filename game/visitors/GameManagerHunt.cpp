// The visitor event's part of the game manager: every frame it keeps the stand's food, makes the
// visitor when it is due and clears the event when the stay is over.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "game/visitors/HuntCharaFollowUIController.h"
#include "game/visitors/NewBunnyModal.h"
#include "game/visitors/PlayerHunt.h"
#include "game/visitors/UpChanceModal.h"

namespace {
using S = GameManager::HuntStatus;
constexpr const char* VISITOR_TAG = "Hunt_0";
constexpr const char* FOOD_TAG = "Food_0";
constexpr glm::vec3 FOOD_DROP{90.3f, 5.0f, 26.97f};

// Relies on the order of HuntStatus: SPEAK and whatever ranks above it count as an attempt under
// way.
bool InAttempt(S status) { return status >= S::SPEAK; }

SceneObject* CreateVisitor(int kind) {
    SceneObject* visitor = ModelSpawner::Spawn(GameManager::GetPlayerModelName(kind));
    if (!visitor) return nullptr;
    // Set up before it wakes: no island bunny behaviour, only the visitor's.
    visitor->SetActive(false);
    visitor->SetPosition(glm::vec3(0.0f));
    visitor->SetRotation(glm::quat(1, 0, 0, 0));
    auto* hunt = visitor->AddComponent<PlayerHunt>();
    UIManager* ui = UIManager::InstanceOrNull();
    // The overlay needs the canvas; without one the visitor still appears, but ExecHunt then finds
    // no _ui on it and does not wait for an attempt to finish.
    if (SceneObject* canvas = ui ? ui->_charaUICanvas : nullptr) {
        HuntCharaFollowUIController* overlay = HuntCharaFollowUIController::Spawn(canvas);
        overlay->SetTarget(visitor, kind);
        hunt->SetUI(overlay);
    }
    // ExecHunt looks the visitor up by this tag each time it runs, so an untagged one would be
    // followed by another on the next run.
    visitor->SetTag(VISITOR_TAG);
    visitor->SetActive(true);
    return visitor;
}
}   // namespace

void GameManager::ExecHunt() {
    PlayerData* record = playerData ? playerData : PlayerData::Instance();
    UIManager* ui = UIManager::InstanceOrNull();
    SceneObject* visitor = SceneObject::FindWithTag(VISITOR_TAG);
    if (record->HaveSpawnChara(0)) {
        const bool badge = cameraState != CameraState::HUNT;
        UiKit::SetShown(_badgeImage, badge);
        UiKit::SetShown(_mainBadgeImage, badge);
        // A food time equal to _huntLeftFoodTime makes no visitor, so one that has gone is not
        // made again for that same food time.
        if (!visitor && _huntLeftFoodTime != record->GetFoodTime(0)) CreateVisitor(record->GetNextSpawnType(0));
    } else if (record->LeavedSpawnChara(0)) {
        // A friendship attempt under way is seen through first; its end clears the event.
        PlayerHunt* hunt = visitor ? visitor->GetComponent<PlayerHunt>() : nullptr;
        // This return also skips the food upkeep at the end of the method.
        if (hunt && hunt->_ui && InAttempt(_huntStatus)) return;
        DestroyFood(0);
        record->ResetFoodTime(0);
        record->SetGift(0, 0);
        record->Save();
        UiKit::SetShown(_badgeImage, false);
        UiKit::SetShown(_mainBadgeImage, false);
        _huntLeftFoodTime = 0;
        if (visitor) {
            if (InAttempt(_huntStatus)) {
                // Taken away in the middle of it anyway: the screen comes back and no request stays open.
                if (auto* request = DialogKit::Find<UpChanceModal>(UpChanceModal::NAME); request && request->IsShown())
                    request->Close(true);
                HuntCharaFollowUIController::RestoreScreen();
            }
            // The status has to drop below SPEAK, or HuntButton::OnClick would keep refusing to
            // leave the stand view.
            _huntStatus = S::ENTRY;
            // The overlay hangs under the canvas and not under the visitor, so it is taken down
            // separately.
            if (hunt) hunt->DestroyUI();
            SceneObject::Destroy(visitor);
        }
    } else {
        UiKit::SetShown(_badgeImage, false);
        UiKit::SetShown(_mainBadgeImage, false);
    }
    // Read after the branches above, because the leaving branch resets it.
    const int foodTime = record->GetFoodTime(0);
    if (foodTime == 0) return;
    if (foodTime > 0 && !record->HaveFood(0)) {
        if (int(_huntStatus) > int(S::EAT)) DestroyFood(0);
        if (ui) ui->TranslucentHuntFoodButton(false);
    } else if (record->HaveFood(0)) {
        if (ui) ui->TranslucentHuntFoodButton(true);
        // One tagged piece left in the scene is enough to stop a new drop; the record decides, so
        // recorded food with no object is made again.
        if (!SceneObject::FindWithTag(FOOD_TAG)) SpawnHuntFood(record->GetHuntFoodType(0), record->GetHuntFoodNum(0));
    }
}

void GameManager::SpawnHuntFood(int no, int num) {
    // One serving or less gives a single piece, more give one extra: 1 makes 1, 2 makes 3, 5 makes
    // 6.
    const int pieces = num <= 1 ? 1 : num + 1;
    for (int i = 0; i < pieces; ++i) {
        SceneObject* food = ModelSpawner::Spawn(GetFoodModelName(no));
        if (!food) return;
        // Pieces start one unit apart in height, at 5, 6, 7 and so on, so they do not all start at
        // one point.
        food->SetPosition(FOOD_DROP + glm::vec3(0.0f, float(i), 0.0f));
        food->SetRotation(glm::quat(1, 0, 0, 0));
        // A model that brings its own Rigidbody keeps its own mass.
        if (!food->GetComponent<Rigidbody>()) food->AddComponent<Rigidbody>()->mass = 0.2f;
        food->SetTag(FOOD_TAG);
    }
}

void GameManager::DestroyFood(int placeNo) {
    // Place 0 gives "Food_0", the same text as FOOD_TAG, so this finds what SpawnHuntFood made.
    const std::string tag = "Food_" + std::to_string(placeNo);
    for (SceneObject* food : SceneObject::FindGameObjectsWithTag(tag)) SceneObject::Destroy(food);
}

void GameManager::ShowNewBunnyModal(int type) {
    auto* card = DialogKit::Find<NewBunnyModal>(NewBunnyModal::NAME);
    if (!card) return;
    card->gameObject()->SetActive(true);
    card->Create(type);
}
