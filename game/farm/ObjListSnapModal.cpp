/*
 * Runs the object dialog: it follows the carousel's centred object, shows its name, price and
 * stock, and sells or places it. Enabling switches the preview set on and forgets the object last
 * shown; LateUpdate then notices the centred kind and fills in the texts and buttons. Both buttons
 * end in GoPlace, which closes the dialog and hands the kind to the placement banner.
 */
#include "game/farm/ObjListSnapModal.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/ObjList.h"
#include "game/farm/ObjListItemModal.h"
#include "game/farm/ObjSelectModal.h"
#include "game/progress/PlayerData.h"
#include "game/ui/Carousel.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"

using UiKit::SetShown;
using UiKit::SetText;

namespace {
bool ValidKind(int k) { return k >= 0 && k < Config::OBJ_SIZE; }
// Reads the table unchecked, so callers here test the kind with ValidKind or CurrentObj first;
// Locked relies on the same.
int UnlockLv(int k) { return Config::OBJ_UNLOCK_LV[size_t(k)]; }
bool Locked(int k) { return PlayerData::Instance()->_lv < UnlockLv(k); }
}   // namespace

// All refusals come before the first change, so a failed purchase alters neither coins nor stock.
// Having exactly the price is enough.
bool ObjListSnapModal::Buy(int k) {
    if (!ValidKind(k) || Locked(k)) return false;
    PlayerData* record = PlayerData::Instance();
    const int price = GameManager::GetObjPrice(k);
    if (record->GetMoonCoin() < price) return false;
    // One branch or the other runs, so the price is taken once, with or without a GameManager.
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowMoonCoin(-price, 1.0f);
    else record->AddMoonCoin(-price);
    record->AddObjNum(k);   // saved with the placement that follows
    return true;
}

void ObjListSnapModal::Open() { gameObject()->SetActive(true); }

int ObjListSnapModal::CurrentObj() const {
    const int k = _loopListView ? _loopListView->GetNearestItemIndex() : -1;
    return ValidKind(k) ? k : -1;
}

void ObjListSnapModal::Start() {
    // The list is filled if it is still empty, so a count set earlier is kept.
    if (_loopListView && _loopListView->ItemCount() == 0) _loopListView->SetListItemCount(Config::OBJ_SIZE);
    ShowButton(0);
}

void ObjListSnapModal::OnEnable() {
    Modal::OnEnable();
    // Switched on before the cards are refreshed, so they draw from a running set.
    ObjList::Show(true);
    _objList = ObjList::InstanceOrNull();
    SetText(_button0Text, GameManager::GetString("obj_buy_button"));
    SetShown(_shopTab, DialogKit::Find(_shopModal) != nullptr);
    if (_loopListView) _loopListView->RefreshAllShownItems();   // the level may have risen
    // Makes the next LateUpdate write every text again, even if the same object is still centred.
    _shownObj = -1;
}

void ObjListSnapModal::OnDisable() {
    Modal::OnDisable();
    ObjList::Show(false);
}

void ObjListSnapModal::LateUpdate() {
    // Scaling comes before the early return because cards change size while scrolling, even when
    // the centred kind stays the same.
    Carousel::ScaleShownItems<ObjListItemModal>(_loopListView);
    const int k = CurrentObj();
    if (k < 0 || k == _shownObj) return;
    _shownObj = k;
    SetText(_nameText, GameManager::GetString("obj_" + std::to_string(k)));
    // Groups thousands: 12500 shows as 12,500.
    SetText(_priceText, FormatNumber("{0:#,0}", GameManager::GetObjPrice(k)));
    ShowButton(k);
}

void ObjListSnapModal::ShowNum(int k) { SetText(_numText, "x " + std::to_string(PlayerData::Instance()->GetObjNum(k))); }

// A locked kind shows the level it needs in place of both buttons. An unlocked one shows both,
// with placing greyed out at zero stock.
void ObjListSnapModal::ShowButton(int k) {
    if (!ValidKind(k)) return;
    ShowNum(k);
    const bool locked = Locked(k);
    SetShown(_deployButton, !locked);
    SetShown(_buyButton, !locked);
    SetShown(_lockText, locked);
    if (locked) {
        std::string unlock = GameManager::GetString("unlock_farm");
        // Puts the level in place of the first "%d": "Level %d" with 7 becomes "Level 7". A text
        // without the mark is shown unchanged.
        if (size_t at = unlock.find("%d"); at != std::string::npos) unlock.replace(at, 2, std::to_string(UnlockLv(k)));
        SetText(_lockText, unlock);
        return;
    }
    if (auto* button = _deployButton ? _deployButton->GetComponent<Button>() : nullptr)
        button->interactable = PlayerData::Instance()->GetObjNum(k) > 0;
}

void ObjListSnapModal::GoPlace(int k) {
    Close(false);
    if (!_selectModal) return;
    _selectModal->Create(k);
}

void ObjListSnapModal::OnClickDeploy() {
    const int k = CurrentObj();
    if (k < 0 || Locked(k)) return;
    ShowNum(k);
    // The stock is tested again here, so placing does not depend on the button's state alone.
    if (PlayerData::Instance()->GetObjNum(k) > 0) GoPlace(k);
}

void ObjListSnapModal::OnClickBuy() {
    const int k = CurrentObj();
    if (k < 0 || Locked(k)) return;
    // Range and lock were ruled out above, so a refusal here means too few coins, and the price
    // shakes.
    if (!Buy(k)) {
        if (auto* shake = _priceText ? _priceText->GetComponent<TextAnimation>() : nullptr) shake->Error();
        return;
    }
    ShowNum(k);
    // A bought object goes straight to placing; closing the banner instead keeps it in stock.
    GoPlace(k);
}

void ObjListSnapModal::OnClickShopTab() {
    Close(false);
    DialogKit::Open(_shopModal);
}
