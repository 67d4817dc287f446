/*
 * Builds and runs the card that hands over a visitor's gift. Build lays out the widgets once, and
 * Open fills them from the player record and shows the visitor's picture through CharaList. The
 * sign of the recorded price picks the currency, both for what Open displays and for what OnClick
 * pays. CharaList is switched on while the card is enabled and off again by the close callback.
 */
#include "game/visitors/GiftModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaList.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

GiftModal* GiftModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {600, 920});
    auto* modal = DialogKit::Attach<GiftModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_textTitle = shell.title;
    modal->_textDetail = Paragraph(Node("TextDetail", frame, TOP, TOP, {520, 80}, {0, -100})->gameObject(), "", 30,
                                   TextAnchor::MiddleCenter);
    SceneObject* picture = Node("Picture", frame, TOP, TOP, {240, 360}, {-120, -190})->gameObject();
    modal->_rawimage = picture->AddComponent<RawImage>();
    modal->_rawimage->raycastTarget = false;
    // The visitor's note on a little board beside its picture.
    SceneObject* board = Node("Board", frame, TOP, TOP, {250, 300}, {135, -220})->gameObject();
    Picture(board, "frame_panel", true)->raycastTarget = false;
    modal->_boardText = Paragraph(Inset("BoardText", board, 20, 20, 20, 20)->gameObject(), "", 26, TextAnchor::MiddleCenter);
    SceneObject* price = Node("PriceBg", frame, TOP, TOP, {260, 80}, {0, -600})->gameObject();
    Picture(price, "toast_bg", true)->raycastTarget = false;
    // Silver is just the starting sprite; Open sets the coin that fits the gift.
    modal->_priceBg = Picture(Node("Coin", price, LEFT, CENTER, {64, 64}, {40, 0})->gameObject(), modal->_silverImage);
    modal->_priceBg->raycastTarget = false;
    modal->_priceText = Label(Node("PriceText", price, RIGHT, RIGHT, {170, 70}, {-20, 0})->gameObject(), "", 40,
                              TextAnchor::MiddleRight);
    SceneObject* ok = TextButton("OkButton", frame, BOTTOM, {0, 80}, {260, 90}, "button_green", "",
                                 [modal] { modal->OnClick(); });
    LocalizedText::Bind(CaptionOf(ok), "ok_text");
    return modal;
}

void GiftModal::Open() {
    PlayerData* record = PlayerData::Instance();
    SetText(_textTitle, GameManager::GetString("gift_title"));
    SetText(_textDetail, GameManager::GetString("gift_text"));
    SetText(_boardText, GameManager::GetString("gift_letter_" + std::to_string(Random::Range(0, 3))));
    const int p = record->GetGiftPrice(0);
    // A negative price stands for the fixed gold gift and its size is ignored: -1 shows 30 with
    // the gold coin, while 120 shows 120 with the silver one.
    SetText(_priceText, p < 0 ? std::to_string(GOLD_GIFT) : std::to_string(p));
    if (_priceBg) _priceBg->SetSprite(UIManager::ATLAS, p < 0 ? _goldImage : _silverImage);
    // OnEnable switches CharaList on, so the card is activated before the list is fetched and told
    // what to show.
    gameObject()->SetActive(true);
    // The same record entry from which ExecHunt takes the kind when it creates the visitor.
    const int k = record->GetNextSpawnType(0);
    // Raises only a status of 0, so a kind that is already at 2, a friend, is not set back.
    if (record->GetCharaStatus(k) == 0) record->SetCharaStatus(k, 1);
    Log::Line("Log type " + std::to_string(k));
    _charaList = CharaList::InstanceOrNull();
    if (_rawimage) _rawimage->texture = _charaList ? _charaList->GetTexture(k) : 0;
    if (_charaList) {
        // Clears what the list was showing before this one kind is put up.
        _charaList->KillAll();
        _charaList->ShowDetail(k);
    }
}

void GiftModal::OnEnable() {
    Modal::OnEnable();
    CharaList::Show(true);
}

void GiftModal::OnClick() {
    PlayerData* record = PlayerData::Instance();
    // The record is asked again at the click; when there is nothing to receive, the card just
    // closes without paying.
    if (record->CanReceiveGift(0)) {
        // The price is read again here and must follow the same sign rule as Open, or the player
        // would be paid something other than what was shown.
        const int p = record->GetGiftPrice(0);
        if (GameManager* game = GameManager::InstanceOrNull()) {
            if (p < 0) game->ShowGold(GOLD_GIFT, 1);
            else game->ShowSilver(p, 1);
        }
        record->SetGift(0, 1);
        record->Save();   // taken once, even if the game stops now
        if (UIManager* ui = UIManager::InstanceOrNull()) ui->DeleteInfoButton(_button);
    }
    Close(false);
    AudioManager::PlaySe("click", -1);
}

// Undoes the Show(true) of OnEnable.
void GiftModal::CloseCallBack() { CharaList::Show(false); }
