/*
 * Asks the player to confirm either a trade of gold for silver or an ad watched for gold. Build
 * makes the widgets once, Create fills them for an item number, and Exec acts on the number kept
 * in _index. Create and Exec both take the trade's figures from Exchange, so the price shown is
 * the price charged. CloseCallBack brings the shop list back.
 */
#include "game/services/ShopConfirmModal.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/ShopModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

// The outputs are written only when the number is a trade. Callers start them at 0 and read false
// as no price to show or charge.
bool ShopConfirmModal::Exchange(int no, int& gold, int& silver) {
    if (no == SILVER_100000) {
        gold = Config::SILVER_PRICE_100000;
        silver = 100000;
        return true;
    }
    if (no == SILVER_1000) {
        gold = Config::SILVER_PRICE_1000;
        silver = 1000;
        return true;
    }
    return false;
}

ShopConfirmModal* ShopConfirmModal::Build(ShopModal* list) {
    DialogKit::Shell shell = DialogKit::Build(NAME, {600, 640});
    auto* modal = DialogKit::Attach<ShopConfirmModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_list = list;
    modal->_titleText = shell.title;
    modal->_image = Picture(Node("Image", frame, TOP, TOP, {170, 170}, {0, -120})->gameObject(), "shop_coin_ad");
    modal->_titleText2 = Paragraph(Node("TitleText2", frame, TOP, TOP, {520, 64}, {0, -300})->gameObject(), "", 36,
                                   TextAnchor::MiddleCenter);
    SceneObject* pill = Node("PriceBg", frame, TOP, TOP, {240, 72}, {0, -380})->gameObject();
    Picture(pill, "toast_bg", true);
    modal->_priceCoin = Picture(Node("Coin", pill, LEFT, CENTER, {50, 50}, {34, 0})->gameObject(), "coin_gold");
    modal->_priceText = Label(Inset("PriceText", pill, 60, 16, 4, 4)->gameObject(), "", 36, TextAnchor::MiddleCenter);
    // Exec looks this component up to shake the price when the gold falls short.
    modal->_priceText->gameObject()->AddComponent<TextAnimation>();
    SceneObject* ok = TextButton("OkButton", frame, BOTTOM, {130, 80}, {230, 96}, "button_green", "",
                                 [modal] { modal->Exec(); });
    LocalizedText::Bind(CaptionOf(ok), "ok_text");
    SceneObject* cancel = TextButton("CancelButton", frame, BOTTOM, {-130, 80}, {230, 96}, "button_gray", "",
                                     [modal] { modal->Close(); });
    LocalizedText::Bind(CaptionOf(cancel), "ad_cancel");
    return modal;
}

void ShopConfirmModal::Create(int no) {
    _index = no;
    Log::Line("conirm no " + std::to_string(no));
    const bool ad = no == AD;
    // The number is part of the sprite name and of the text key below, so a new item needs both a
    // shop_coin_ sprite and a shop_ text ending in it.
    if (_image) _image->SetSprite(UIManager::ATLAS, ad ? "shop_coin_ad" : "shop_coin_" + std::to_string(no));
    SetText(_titleText, GameManager::GetString(ad ? "ad_confirm" : "buy_confirm2"));
    SetText(_titleText2, GameManager::GetString(ad ? "shop_ad" : "shop_" + std::to_string(no)));
    int gold = 0, silver = 0;
    const bool exchange = Exchange(no, gold, silver);
    SetText(_priceText, exchange ? FormatNumber("{0:#,0}", gold) : "");
    // Hides the text's parent, so the pill and its coin vanish along with the price when the offer
    // is an ad.
    if (_priceText) SetShown(_priceText->GetSceneObject()->GetParent(), exchange);
}

void ShopConfirmModal::Exec() {
    if (!IsShown()) return;   // one answer per showing
    int gold = 0, silver = 0;
    if (Exchange(_index, gold, silver)) {
        PlayerData* record = PlayerData::Instance();
        if (record->GetGold() < gold) {   // spent elsewhere since the shop let it through
            if (auto* shake = _priceText ? _priceText->GetComponent<TextAnimation>() : nullptr) shake->Error();
            // Leaves the dialog open with nothing charged, so the player can still cancel.
            return;
        }
        if (GameManager* game = GameManager::InstanceOrNull()) {
            game->ShowGold(-gold, 1);
            game->ShowSilver(silver, 1);
        } else {
            record->AddGold(-gold);
            record->AddSilver(silver);
        }
        // Comes after both halves of the trade, so the save covers the gold spent and the silver
        // gained.
        record->Save();
    } else if (_index == AD && AdManager::IsLoaded()) {
        // The gold is credited in the callback, not here. With no ad loaded the dialog simply
        // closes and nothing is added.
        AdManager::Show([this] { AddBonus(); });
    }
    // The class's own Close takes no argument and hides the inherited one, so the base has to be
    // named.
    Modal::Close(true);
}

void ShopConfirmModal::AddBonus() {
    PlayerData* record = PlayerData::Instance();
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowGold(ShopModal::AD_GOLD, 1);
    else record->AddGold(ShopModal::AD_GOLD);
    // Saved at once, because Exec's own save belongs to the trade branch and does not cover the
    // bonus.
    record->Save();
}

void ShopConfirmModal::Close() { Modal::Close(false); }

void ShopConfirmModal::CloseCallBack() {
    // The list is optional: a dialog built with a null list closes without showing anything else.
    if (_list) _list->gameObject()->SetActive(true);
}
