/*
 * Fills and runs the bunny carousel. MakeItems fixes the number of places and whether the house ad
 * takes the first; from then on KindAt turns a place into a kind, and both the cards and the list
 * rely on it. Each card draws its own picture and lock, while LateUpdate follows the centred place
 * and changes the texts around it. Opening switches the bunny studio on for the pictures and
 * closing switches it off.
 */
#include "game/bunnies/CharaListSnapModal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaDetailModal.h"
#include "game/bunnies/CharaList.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/OrlamAdManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
bool ValidKind(int k) { return k >= 0 && k < Config::CHARA_SIZE; }

}   // namespace

// ------------------------------------------------------------------- one item

void CharaListItemModal::SetItemData(int index) {
    mItemDataIndex = index;
    Refresh();
}

void CharaListItemModal::OnEnable() { Refresh(); }

bool CharaListItemModal::IsOrlamAd() const { return _modal && _modal->_isShowOrlamAd && mItemDataIndex == 0; }

// With the house ad first, place 0 gives -1 and place 5 gives kind 4; without it, place 5 is kind
// 5. A card that has no list yet takes its place as the kind.
int CharaListItemModal::Kind() const { return _modal ? _modal->KindAt(mItemDataIndex) : mItemDataIndex; }

void CharaListItemModal::Refresh() {
    const bool ad = IsOrlamAd();
    const int k = Kind();
    if (_icon) {
        const OrlamAdManager* ads = OrlamAdManager::InstanceOrNull();
        if (ad) _icon->texture = ads ? ads->GetOrlamAdTexture() : 0;
        else _icon->texture = _charaList ? _charaList->GetTexture(k) : 0;
    }
    if (_lockImage) {
        // The house ad's card is locked like the first kind's.
        const int lockKind = ad ? 0 : k;
        // The lock depends on the player's level alone, not on the kind's status. ValidKind comes
        // first because the kind indexes the level table.
        const bool locked = ValidKind(lockKind) && PlayerData::Instance()->_lv < Config::RABIT_UNLOCK_LV[size_t(lockKind)];
        _lockImage->gameObject()->SetActive(locked);
    }
}

void CharaListItemModal::OnClicked() {
    // The carousel also shows the neighbours of the centred card, and a tap on one of those is
    // ignored. The same happens while _loopListView is not set.
    if (!_loopListView || _loopListView->GetNearestItemIndex() != mItemDataIndex) return;
    if (IsOrlamAd()) {
        if (const OrlamAdManager* ads = OrlamAdManager::InstanceOrNull()) ads->OpenOrlamAd();
        return;
    }
    const int k = Kind();
    if (!ValidKind(k) || PlayerData::Instance()->GetCharaStatus(k) != 2) return;
    CharaDetailModal::OpenFor(k, _modal);
}

// Sizes follow from the width: at 200 the card is 200 by 300, with a lock of 52 centred 36 in from
// the top right corner. The caller still has to set _modal and _loopListView, without which a tap
// does nothing.
CharaListItemModal* CharaListItemModal::Build(SceneObject* content, float size) {
    SceneObject* item = Node("Item", content, CENTER, CENTER, {size, size * 1.5f}, {0, 0})->gameObject();
    SceneObject* root = Inset("Content", item, 0, 0, 0, 0)->gameObject();
    Picture(Inset("Card", root, 6, 6, 6, 6)->gameObject(), "frame_panel", true);
    RawImage* icon = Inset("Icon", root, 10, 10, 10, 10)->gameObject()->AddComponent<RawImage>();
    Image* lock = Picture(
        Node("Lock", root, TOP_RIGHT, CENTER, {size * 0.26f, size * 0.26f}, {-size * 0.18f, -size * 0.18f})->gameObject(),
        "icon_lock");
    lock->raycastTarget = false;
    auto* modal = item->AddComponent<CharaListItemModal>();
    modal->_contentRootObj = root;
    modal->_icon = icon;
    modal->_lockImage = lock;
    modal->_charaList = CharaList::InstanceOrNull();
    icon->gameObject()->AddComponent<Button>()->onClick.AddListener([modal] { modal->OnClicked(); });
    return modal;
}

// ------------------------------------------------------------------- the list

void CharaListSnapModal::OpenFromButton() {
    if (auto* list = DialogKit::Find<CharaListSnapModal>(NAME)) list->Open();
}

void CharaListSnapModal::Open() {
    if (!PlayerData::Instance()->IsTutorialEnd()) return;
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    gameObject()->SetActive(true);
    MakeItems();
    // The move waits a moment after the items are made. It goes to the first bunny, so with a
    // house ad the list opens on place 1 and the ad lies beside it.
    Schedule("FirstItem", 0.01f, [this] {
        if (_loopListView) _loopListView->MovePanelToItemIndex(_isShowOrlamAd ? 1 : 0);
    });
}

void CharaListSnapModal::CloseCallBack() {
    CharaList::Show(false);
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
}

// The house ad's -1 and places outside the kinds all come out as -1, so a caller has one value to
// test.
int CharaListSnapModal::CurrentChara() const {
    const int k = _loopListView ? KindAt(_loopListView->GetNearestItemIndex()) : -1;
    return ValidKind(k) ? k : -1;
}

void CharaListSnapModal::Start() { MakeItems(); }

void CharaListSnapModal::MakeItems() {
    // Open and Start both call this, and whichever comes first fills the list. Later calls leave
    // it alone, which also keeps the ad choice fixed: changing it on a filled list would shift
    // every place by one.
    if (_loopListView && _loopListView->ItemCount() > 0) return;
    // The house ad is known by the list's first opening: the ads are read while the island loads.
    const OrlamAdManager* ads = OrlamAdManager::InstanceOrNull();
    _isShowOrlamAd = ads && ads->CanShowOrlamAd();
    if (_adText) _adText->text = GameManager::GetString("play");
    if (_loopListView) _loopListView->SetListItemCount(Config::CHARA_SIZE + (_isShowOrlamAd ? 1 : 0));
}

void CharaListSnapModal::OnEnable() {
    Modal::OnEnable();
    CharaList::Show(true);
    _charaList = CharaList::InstanceOrNull();
    if (_charaList) _charaList->RotateAll();
    const PlayerData& record = *PlayerData::Instance();
    const int owned = record.GetHaveCharactorNum();
    // The percentage is a whole-number division that drops the fraction: 7 owned of 20 reads "7 /
    // 20(35%)".
    if (_totalNumText)
        _totalNumText->text = std::to_string(owned) + " / " + std::to_string(Config::CHARA_SIZE) + "(" +
                              std::to_string(owned * 100 / Config::CHARA_SIZE) + "%)";
    if (_grazingText)
        _grazingText->text = GameManager::GetString("grazing") + " " + std::to_string(record.GetGrazingSize()) + " / " +
                             std::to_string(PlayerData::GetMaxGrazingSize(record._lv));
    if (_unlockText) _unlockText->text = "";
    if (_loopListView) _loopListView->RefreshAllShownItems();   // statuses and level may have changed
    // -2 stands for nothing shown. It equals neither a kind nor the ad's -1, so the next
    // LateUpdate fills the texts again even if the same card is centred.
    _shownChara = -2;
}

void CharaListSnapModal::LateUpdate() {
    const int index = _loopListView ? _loopListView->GetNearestItemIndex() : -1;
    // The range is checked before KindAt. Otherwise a nearest index of -1 in a list without the ad
    // would give -1 and pass for the house ad.
    const int k = index >= 0 && index < (_loopListView ? _loopListView->ItemCount() : 0) ? KindAt(index) : -2;
    if (k == -1 && k != _shownChara) {
        // The house ad is centred.
        SetShown(_adImage, true);
        if (_text) _text->text = GameManager::GetPlayerName(-1);
        SetShown(_detailImage, false);
        SetShown(_flagImage, false);
        if (_unlockText) _unlockText->text = "";
        _shownChara = k;
    } else if (ValidKind(k) && k != _shownChara) {
        PlayerData& record = *PlayerData::Instance();
        SetShown(_adImage, false);
        if (_text) _text->text = GameManager::GetPlayerName(k);
        SetShown(_detailImage, record.GetCharaStatus(k) == 2);
        SetShown(_flagImage, record.IsGrazing(k));
        if (_unlockText) {
            const int lv = Config::RABIT_UNLOCK_LV[size_t(k)];
            std::string unlock;
            if (lv > record._lv) {
                unlock = GameManager::GetString("unlock_chara");
                // The level replaces the first "%d" of the translated text; a text without one is
                // shown as it is. Once the player has reached the level the line is blank.
                if (size_t at = unlock.find("%d"); at != std::string::npos) unlock.replace(at, 2, std::to_string(lv));
            }
            _unlockText->text = unlock;
        }
        _shownChara = k;
    }
    // Unlike the texts, the scaling runs every frame, since the cards' sizes have to follow the
    // list while it scrolls.
    Carousel::ScaleShownItems<CharaListItemModal>(_loopListView);
}
