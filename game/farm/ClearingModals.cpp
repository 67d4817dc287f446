/*
 * Leads the player through clearing land: one dialog for choosing a tile, one that confirms the
 * price, and one that asks whether to go on. The selection dialog switches the main buttons off,
 * and the close callbacks switch them on again. A purchase leads from the confirm dialog to the
 * continue dialog, while cancelling leads back to the confirm dialog's parent. The links between
 * dialogs are pointers set elsewhere, and an unset one ends the chain there.
 */
#include "game/farm/ClearingModals.h"

#include "engine/core/Log.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/ModalLinks.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace {
using UiKit::SetShown;
using UiKit::SetText;

void ButtonsOn() {
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
}

void RebuildWalls() {
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->CreateWall();
}
}   // namespace

void ClearingSelectModal::OnEnable() {
    Modal::OnEnable();
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->ShowOutline();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    // The island can still be turned and zoomed while choosing.
    ModalLinks::SetShowModal(false);
    SetText(_selectText, GameManager::GetString("select_land"));
    SetText(_warningText, GameManager::GetString("warning_clearing"));
    const TileManager* tiles = TileManager::InstanceOrNull();
    // Without a tile manager the count reads 0; otherwise the text ends in cleared tiles over the
    // level's limit, such as 3/10.
    const int cleared = tiles ? tiles->GetClearingSize() : 0;
    const int limit = PlayerData::GetMaxClearingSize(PlayerData::Instance()->GetLevel());
    SetText(_numText,
            GameManager::GetString("clearing_range") + " " + std::to_string(cleared) + "/" + std::to_string(limit));
}

void ClearingSelectModal::CloseCallBack() {
    RebuildWalls();
    ButtonsOn();
}

// The tile is stored before the dialog is shown, as ExecuteClearing buys whatever _x and _z hold
// at the press. Picking another tile while the dialog is open just replaces them.
void ClearingConfirmModal::Open(int x, int z) {
    _x = x;
    _z = z;
    if (gameObject()->ActiveSelf()) ShowTexts();   // already shown: the price follows the tile
    else gameObject()->SetActive(true);
}

void ClearingConfirmModal::OnEnable() {
    Modal::OnEnable();
    ShowTexts();
}

void ClearingConfirmModal::ShowTexts() {
    SetText(_qselectText, GameManager::GetString("qselect_clearing"));
    // The format groups thousands, so 12500 reads 12,500.
    SetText(_textPrice, FormatNumber("{0:#,0}", GameManager::GetClearingPrice()));
    SetText(_okText, GameManager::GetString("clearing_ok"));
    SetText(_backText, GameManager::GetString("clearing_back"));
}

void ClearingConfirmModal::ExecuteClearing() {
    // Read afresh at the press. Silver equal to the price is enough; with less, the dialog stays
    // open and its price text signals the error.
    const int price = GameManager::GetClearingPrice();
    if (PlayerData::Instance()->GetSilver() < price) {
        if (auto* shake = _textPrice ? _textPrice->GetComponent<TextAnimation>() : nullptr) shake->Error();
        return;
    }
    TileManager* tiles = TileManager::InstanceOrNull();
    if (!tiles || !tiles->BuyClearing(_x, _z)) {
        // The tile went meanwhile (or the limit was reached): nothing was paid, back to the island.
        Close(false);
        return;
    }
    AudioManager::PlaySe("timber-fall1", -1);
    Close(true);
    if (_continueModal) _continueModal->gameObject()->SetActive(true);
}

// Goes back one dialog, to the parent, instead of ending the clearing.
void ClearingConfirmModal::Cancel() {
    Close(true);
    if (_parentModal) _parentModal->gameObject()->SetActive(true);
}

void ClearingConfirmModal::CloseCallBack() {
    ButtonsOn();
    RebuildWalls();
}

void ClearingContinueModal::OnEnable() {
    Modal::OnEnable();
    SetText(_textContinue, GameManager::GetString("qcontinue"));
    SetText(_yesText, GameManager::GetString("clearing_again"));
    SetText(_noText, GameManager::GetString("clearing_done"));
}

// Another round: this dialog closes before the linked one is shown.
void ClearingContinueModal::Clearing() {
    Close(false);
    if (_modalClearing) _modalClearing->gameObject()->SetActive(true);
}

// The walls are left alone here, because rebuilding them belongs to the close callbacks of the
// other two dialogs.
void ClearingContinueModal::CloseCallBack() { ButtonsOn(); }

void ClearingCancelButton::OnClick() {
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->ShowOutline();
    if (!_parentCanvas) return;
    // The button serves more than one dialog: a confirm dialog is left through Cancel so that its
    // parent comes back, and any other canvas is simply hidden.
    if (auto* confirm = _parentCanvas->GetComponent<ClearingConfirmModal>()) confirm->Cancel();
    else _parentCanvas->SetActive(false);
}
