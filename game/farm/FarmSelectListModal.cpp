/*
 * Drives the food choice for a new farm, from the centred carousel item to the purchase. Each
 * LateUpdate takes the food from CurrentFood, works out whether it is locked, barred as a tree or
 * free to choose, and calls ShowFood when the food or that state has changed. CreateFarm tests the
 * silver, asks ChosenTile for the tile and leaves the purchase to TileManager. Setting _shownFood
 * to -1 is how other methods request a redraw. SetCanCreateTree reads the tile at the moment of
 * the call, so SetTile has to come before it if both are used.
 */
#include "game/farm/FarmSelectListModal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/AppUtil.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/FloorPanel.h"
#include "game/farm/FoodDetailModal.h"
#include "game/farm/FoodListItemModal.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace {
using UiKit::SetShown;
using UiKit::SetText;

// The unlock level doubles as the minutes per unit and, times ten, as the silver shown. A food
// with level 3 needs player level 3 and shows the time for 180 seconds and a gain of 30.
int UnitMinutes(int k) { return Config::FOOD_UNLOCK_LV[size_t(k)]; }

void ButtonsOn() {
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
}
}   // namespace

void FarmSelectListModal::SetTile(int x, int z) {
    _tileSet = true;
    _tileX = x;
    _tileZ = z;
}

bool FarmSelectListModal::ChosenTile(int& x, int& z) const {
    if (_tileSet) {
        x = _tileX, z = _tileZ;
        return true;
    }
    // The chosen marker: the floor piece it stands on names the tile, else where it stands.
    for (SceneObject* marker : SceneObject::FindGameObjectsWithTag("SelectFarm")) {
        // Starts at the marker itself and climbs its parents until one carries a FloorPanel.
        for (SceneObject* o = marker; o; o = o->GetParent())
            if (auto* floor = o->GetComponent<FloorPanel>()) {
                x = floor->x, z = floor->z;
                return true;
            }
        glm::vec3 p = marker->GetPosition();
        // Rounds up, so a marker at 2.5 tile sizes is on tile 3 and one at -0.5 on tile 0. The
        // loop returns in its first pass, so just the first marker found counts.
        x = int(std::ceil(p.x / TileManager::TILE_SIZE));
        z = int(std::ceil(p.z / TileManager::TILE_SIZE));
        return true;
    }
    return false;
}

void FarmSelectListModal::SetCanCreateTree() {
    int x = 0, z = 0;
    // With no tile chosen, trees stay allowed.
    _canCreateTree = !ChosenTile(x, z) || TileManager::CanCreateTree(x, z);
    _shownFood = -1;   // shown afresh this frame
}

void FarmSelectListModal::Open() { gameObject()->SetActive(true); }

int FarmSelectListModal::CurrentFood() const {
    if (!_loopListView) return -1;
    int k = _loopListView->GetNearestItemIndex();
    return k >= 0 && k < Config::FOOD_SIZE ? k : -1;
}

void FarmSelectListModal::Start() {
    if (_loopListView && _loopListView->ItemCount() == 0) _loopListView->SetListItemCount(Config::FOOD_SIZE);
}

void FarmSelectListModal::OnEnable() {
    Modal::OnEnable();
    SetText(_lockFarmText, GameManager::GetString("lock_farm"));
    SetText(_text2, GameManager::GetString("farm_text"));
    SetText(_numText, "x1");
    SetText(UiKit::CaptionOf(_choiceButton), GameManager::GetString("farm_select_choose"));
    SetText(UiKit::CaptionOf(_cancelButton), GameManager::GetString("farm_select_cancel"));
    SetShown(_choiceButton, true);
    SetShown(_modal, true);
    _shownFood = -1;
}

void FarmSelectListModal::OnDisable() {
    Modal::OnDisable();
    // The old coordinates stay but are ignored: ChosenTile goes by the markers until SetTile runs
    // again.
    _tileSet = false;
}

void FarmSelectListModal::LateUpdate() {
    const int k = CurrentFood();
    if (k >= 0) {
        Shown state = Shown::Choosable;
        // The level lock comes before the tree rule, so a locked tree food shows as locked.
        if (PlayerData::Instance()->_lv < UnitMinutes(k)) state = Shown::Locked;
        else if (!_canCreateTree && TileManager::IsTree(k)) state = Shown::TreeWarning;
        if (k != _shownFood || state != _shownState) ShowFood(k, state);
    }
    Carousel::ScaleShownItems<FoodListItemModal>(_loopListView);
}

void FarmSelectListModal::ShowFood(int k, Shown state) {
    _shownFood = k;
    _shownState = state;
    const int u = UnitMinutes(k);
    SetText(_text, GameManager::GetFoodName(k));
    SetText(_textPrice, FormatNumber("{0:#,0}", GameManager::GetCreateFarmPrice(k)));
    SetText(_timeText, AppUtil::SecToMS(u * 60));
    SetText(_gainPriceText, std::to_string(u * 10));
    const bool locked = state == Shown::Locked, warned = state == Shown::TreeWarning;
    SetShown(_cancelButton, !locked && !warned);
    SetShown(_choiceButton, !locked && !warned);
    SetShown(_priceBg, !locked);
    SetShown(_warningText, warned);
    SetShown(_lockFarmText, locked);
    if (locked) {
        std::string unlock = GameManager::GetString("unlock_farm");
        // Just the first %d is replaced, and a text without one is shown as it is.
        if (size_t at = unlock.find("%d"); at != std::string::npos) unlock.replace(at, 2, std::to_string(u));
        SetText(_text2, unlock);
    } else if (warned) {
        SetText(_warningText, GameManager::GetString("farm_tree_warning"));
        SetText(_text2, "");
    } else {
        SetText(_text2, GameManager::GetString("farm_text"));
    }
}

void FarmSelectListModal::CreateFarm() {
    const int k = CurrentFood();
    if (k < 0) return;
    // Each failed step returns with the dialog still open, so the player can choose again.
    if (PlayerData::Instance()->GetSilver() < GameManager::GetCreateFarmPrice(k)) {
        if (auto* shake = _textPrice ? _textPrice->GetComponent<TextAnimation>() : nullptr) shake->Error();
        return;
    }
    int x = 0, z = 0;
    TileManager* tiles = TileManager::InstanceOrNull();
    if (!tiles || !ChosenTile(x, z)) {
        Log::Line("FarmSelectListModal: no tile is chosen for the new farm");
        return;
    }
    if (!tiles->BuyFarm(x, z, k)) {
        Log::Line("FarmSelectListModal: no farm of kind " + std::to_string(k) + " can go on " + std::to_string(x) + "," +
                  std::to_string(z));
        return;
    }
    AudioManager::PlaySe("create_farm", 0);
    tiles->DestroyAllSelectFarm();
    Close(true);
    ButtonsOn();
}

void FarmSelectListModal::SbowDetail() {
    const int k = CurrentFood();
    if (k < 0 || !_detail) return;
    SetShown(_modal, false);
    // The page gets its way back before it is shown: its CloseCallBack uses these two to bring the
    // list window back.
    _detail->SetReturnList(this, _modal);
    _detail->gameObject()->SetActive(true);
    _detail->Create(k);
}

void FarmSelectListModal::Cancel() {
    Close(true);
    DialogKit::Open(PLACEMENT_NAME);
}

void FarmSelectListModal::CloseCallBack() {
    for (SceneObject* ui : SceneObject::FindGameObjectsWithTag("SelectFarmUI")) SceneObject::Destroy(ui);
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->DestroyAllSelectFarm();
    ButtonsOn();
}
