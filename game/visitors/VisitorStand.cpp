/*
 * Builds the stand's scenery, camera and dialogs, then ties them to the main screen and the food
 * dialog. Build has to run first: it makes the camera that BindButtons hands to the hunt and food
 * buttons, and the dialogs that BindButtons and the press handlers later look up by name. The
 * camera waits in a file-wide handle between the two calls. A button or dialog that is not there
 * is passed over, so a press meant for it does nothing.
 */
#include "game/visitors/VisitorStand.h"

#include "engine/content/ModelSpawner.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bunnies/FoodListSnapModal.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "game/visitors/GiftModal.h"
#include "game/visitors/HuntButton.h"
#include "game/visitors/HuntCustomConfirmModal.h"
#include "game/visitors/HuntFood.h"
#include "game/visitors/NewBunnyModal.h"
#include "game/visitors/ReducedTimeModal.h"
#include "game/visitors/UpChanceModal.h"

using namespace UiKit;

namespace {
Handle<VirtualCamera> standCamera;

// The mark starts hidden, and whoever holds the returned object shows it. A null button gives
// null, so the badge fields of the game manager may be null too.
SceneObject* Badge(SceneObject* button) {
    if (!button) return nullptr;
    SceneObject* mark = Node("badgeImage", button, TOP_RIGHT, CENTER, {36, 36}, {-10, -10})->gameObject();
    // The mark sits over the button's corner, so it must not catch presses meant for the button.
    Picture(mark, "badge")->raycastTarget = false;
    mark->SetActive(false);
    return mark;
}
}   // namespace

void VisitorStand::Build() {
    // The islet is drawn where it stands; the stand itself comes with the island.
    if (SceneObject* islet = ModelSpawner::Spawn("Scene/HuntIslet")) islet->SetLayer(Layers::NameToLayer("Env"));
    standCamera = HuntButton::BuildStandCamera()->GetHandle<VirtualCamera>();

    UpChanceModal::Build();
    NewBunnyModal::Build();
    GiftModal::Build();
    ReducedTimeModal::Build();
    HuntCustomConfirmModal::Build();

    // The hooks look the game manager up at each call instead of capturing it, so they can be set
    // before it exists and do nothing while there is none.
    FoodListSnapModal::destroyStandFood = [](int no) {
        if (GameManager* game = GameManager::InstanceOrNull()) game->DestroyFood(no);
    };
    FoodListSnapModal::spawnStandFood = [](int type, int num) {
        if (GameManager* game = GameManager::InstanceOrNull()) game->SpawnHuntFood(type, num);
    };
    FoodListSnapModal::giftWaiting = [] { return PlayerData::Instance()->CanReceiveGift(0); };
    FoodListSnapModal::openGift = [] { OpenGift(); };
}

void VisitorStand::BindButtons(UIManager& ui, GameManager& gm) {
    if (ui._huntButton) {
        auto* hunt = ui._huntButton->AddComponent<HuntButton>();
        hunt->_mainVCamera = gm._mainVCamera;
        // The handle is resolved here, so a camera made after this call would not reach the hunt
        // button.
        hunt->_subVCamera = standCamera.Get();
    }
    if (ui._huntFoodButton) ui._huntFoodButton->AddComponent<HuntFood>()->_subVCamera = standCamera;
    gm._badgeImage = Badge(ui._huntButton);
    gm._mainBadgeImage = Badge(ui._openCharaButton);
    if (auto* request = DialogKit::Find<UpChanceModal>(UpChanceModal::NAME)) ui._upChanceModal = request->gameObject();
    if (auto* gift = DialogKit::Find<GiftModal>(GiftModal::NAME)) gift->_button = ui._pigButton;
}

void VisitorStand::OnClickHunt() {
    if (HuntButton* hunt = HuntButton::InstanceOrNull()) hunt->OnClick();
}

void VisitorStand::OnClickHuntFood() {
    if (auto* foods = DialogKit::Find<FoodListSnapModal>(FoodListSnapModal::NAME)) foods->Open();
}

void VisitorStand::OpenGift() {
    if (auto* gift = DialogKit::Find<GiftModal>(GiftModal::NAME)) gift->Open();
}

void VisitorStand::OpenHuntCustom() {
    if (auto* custom = DialogKit::Find<HuntCustomConfirmModal>(HuntCustomConfirmModal::NAME)) custom->Open();
}

void VisitorStand::OpenReducedTime() {
    if (auto* offer = DialogKit::Find<ReducedTimeModal>(ReducedTimeModal::NAME)) offer->Open();
}
