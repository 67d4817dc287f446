/*
 * Sells the two stand extras, a camp fire and then a new stand, for silver. Each step asks the
 * record which one is on offer, so the card keeps no choice of its own: OnEnable shows the offer
 * and Execute looks it up again before charging. In the stand view the food button is hidden while
 * the card is open, and the close callback brings it back.
 */
#include "game/visitors/HuntCustomConfirmModal.h"

#include "engine/content/ModelSpawner.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

HuntCustomConfirmModal* HuntCustomConfirmModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {600, 720});
    auto* modal = DialogKit::Attach<HuntCustomConfirmModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_titleText = shell.title;
    modal->_image = Picture(Node("Image", frame, TOP, TOP, {180, 180}, {0, -110})->gameObject(), modal->_sprite0);
    modal->_image->raycastTarget = false;
    modal->_detailText = Paragraph(Node("DetailText", frame, TOP, TOP, {520, 130}, {0, -300})->gameObject(), "", 28,
                                   TextAnchor::MiddleCenter);
    SceneObject* buy = TextButton("ExecuteButton", frame, TOP, {0, -480}, {360, 100}, "button_orange", "",
                                  [modal] { modal->Execute(); });
    // The coin and the price label take the place of the button's own caption.
    if (Text* caption = CaptionOf(buy)) caption->GetSceneObject()->SetActive(false);
    Decal("Coin", buy, LEFT, {60, 0}, 60, "coin_silver");
    modal->_priceText = Label(Node("PriceText", buy, CENTER, CENTER, {220, 80}, {30, 0})->gameObject(), "", 40,
                              TextAnchor::MiddleCenter);
    // Execute fetches this component to shake the price when the silver is short.
    modal->_priceText->gameObject()->AddComponent<TextAnimation>();
    SceneObject* cancel = TextButton("CancelButton", frame, TOP, {0, -610}, {260, 80}, "button_gray", "",
                                     [modal] { modal->Cancel(); });
    LocalizedText::Bind(CaptionOf(cancel), "upchance_cancel");
    return modal;
}

// Gives the lowest extra that can still be made, so 0 comes before 1 when both are possible, and
// -1 when there is none.
int HuntCustomConfirmModal::Offered() {
    PlayerData* record = PlayerData::Instance();
    for (int i = 0; i < 2; ++i)
        if (record->CanCreateHuntCustom(i)) return i;
    return -1;
}

void HuntCustomConfirmModal::Open() { gameObject()->SetActive(true); }

void HuntCustomConfirmModal::OnEnable() {
    SetText(_titleText, GameManager::GetString("hunt_custom_title"));
    const int offered = Offered();
    // Filled on each opening, because the offer changes after a purchase; with no offer the texts
    // stay as they were.
    if (offered >= 0) {
        SetText(_priceText, FormatNumber("{0:#,0}", offered == 0 ? PRICE_0 : PRICE_1));
        SetText(_detailText, GameManager::GetString(offered == 0 ? "hunt_custom_detail_0" : "hunt_custom_detail_1"));
        if (_image) _image->SetSprite(UIManager::ATLAS, offered == 0 ? _sprite0 : _sprite1);
    }
    // Looked up on first use and then kept for CloseCallBack.
    if (!_huntFoodButton)
        if (UIManager* ui = UIManager::InstanceOrNull()) _huntFoodButton = ui->_huntFoodButton;
    GameManager* game = GameManager::InstanceOrNull();
    if (game && game->cameraState == CameraState::HUNT) SetShown(_huntFoodButton, false);
    Modal::OnEnable();
}

void HuntCustomConfirmModal::CloseCallBack() {
    // The stand's food button comes back unless a visitor stands there.
    GameManager* game = GameManager::InstanceOrNull();
    // "Hunt_0" is the tag CreateVisitor gives the visitor.
    if (game && game->cameraState == CameraState::HUNT && !SceneObject::FindWithTag("Hunt_0"))
        SetShown(_huntFoodButton, true);
}

void HuntCustomConfirmModal::Execute() {
    PlayerData* record = PlayerData::Instance();
    GameManager* game = GameManager::InstanceOrNull();
    const int offered = Offered();
    if (offered >= 0) {
        const int price = offered == 0 ? PRICE_0 : PRICE_1;
        // Silver equal to the price is enough. With less, the price shakes and the card stays open
        // with nothing changed.
        if (record->GetSilver() < price) {
            if (auto* shake = _priceText ? _priceText->GetComponent<TextAnimation>() : nullptr) shake->Error();
            return;
        }
        // The old stand has to go before the new one gets the same tag, or this loop would remove
        // the new one too.
        if (offered == 1)
            for (SceneObject* stand : SceneObject::FindGameObjectsWithTag("HuntStand")) SceneObject::Destroy(stand);
        // A negative amount takes silver away; GiftModal pays out through the same call with a
        // positive one.
        if (game) game->ShowSilver(-price, 1);
        record->CreateHuntCustom(offered);
        // The purchase is saved before the model is made, so it does not depend on the spawn
        // succeeding.
        record->Save();
        SceneObject* made = ModelSpawner::Spawn(offered == 0 ? "SM_Env_CampFire_01" : "Prefabs/SM_UI_Star_01");
        if (made) made->SetPosition(offered == 0 ? FIRE_POS : STAND_POS);
        // Tagged like the stand it replaces, so that a lookup for "HuntStand" finds it.
        if (made && offered == 1) made->SetTag("HuntStand");
    }
    // Also reached when nothing is on offer, in which case the button just closes the card.
    Close(false);
}

void HuntCustomConfirmModal::Cancel() { Close(false); }
