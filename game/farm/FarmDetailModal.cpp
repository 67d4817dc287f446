/*
 * Shows one farm's production, sells its next level and leads to its neighbours, to moving and to
 * removal. Init stores the tile and fills what changes with the farm or its level, while Update
 * rewrites the stock, the time left and the gain each frame. The buttons work on the stored tile,
 * and a level-up or a browse ends in Init again, so the page and the field highlights stay in
 * step.
 */
#include "game/farm/FarmDetailModal.h"

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AppUtil.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmDestroyConfirmModal.h"
#include "game/farm/FarmMovingSelectModal.h"
#include "game/farm/FloorPanel.h"
#include "game/farm/FoodList.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"

namespace {
using UiKit::SetShown;
using UiKit::SetText;

// The food's table entry serves as the minutes that one level adds to a fill. A food type outside
// the table gives 0, so times and gains show as zero instead of reading past the array.
int UnitMinutes(int foodType) {
    return foodType >= 0 && foodType < Config::FOOD_SIZE ? Config::FOOD_UNLOCK_LV[size_t(foodType)] : 0;
}

std::string Lv(int lv) { return "Lv." + std::to_string(lv); }
std::string Units(int lv) { return "x" + std::to_string(lv); }

// A highlight over the field's own colours: its alpha says how much of the colour shows.
glm::vec4 Tint(const glm::vec4& highlight) { return {glm::mix(glm::vec3(1.0f), glm::vec3(highlight), highlight.a), 1.0f}; }
}   // namespace

void FarmDetailModal::ColorFarms(int x, int z) {
    for (SceneObject* field : SceneObject::FindGameObjectsWithTag("Farm")) {
        glm::vec4 color = NEUTRAL_COLOR;
        if (x >= 0) {
            // The field stands on its tile's floor piece.
            const FloorPanel* floor = field->GetComponentInParent<FloorPanel>();
            // A field without a floor piece above it matches no tile and is dimmed with the
            // others.
            color = floor && floor->x == x && floor->z == z ? SHOWN_COLOR : OTHER_COLOR;
        }
        std::vector<MeshRenderer*> renderers;
        field->GetComponentsInChildren<MeshRenderer>(renderers, true);
        // The tint is mixed from white: 55 of 255 at alpha 100 gives about 0.69 in each channel,
        // and alpha 0 gives 1, which leaves the field's own colours.
        for (MeshRenderer* r : renderers) r->color = Tint(color);
    }
}

void FarmDetailModal::Init(int x, int z) {
    TileManager* tiles = TileManager::InstanceOrNull();
    // Without tile data the page keeps its former farm; the stored tile changes only below this
    // point.
    if (!tiles) return;
    ColorFarms(x, z);
    _x = x;
    _z = z;
    const int k = tiles->GetFarmFoodType(x, z);
    const int lv = tiles->GetFarmLv(x, z);
    const int u = UnitMinutes(k);

    if (_rawimage) {
        _rawimage->texture = FoodList::InstanceOrNull() ? FoodList::Instance()->GetTexture(k) : 0;
        _rawimage->SetEnabled(_rawimage->texture != 0);   // no plain patch while the food is not filmed
    }
    SetText(_titleText, GameManager::GetString("farm_name_" + std::to_string(k)));
    SetText(_lvupText, GameManager::GetString("farm_lvup_text"));
    SetText(_lvMaxText, GameManager::GetString("lvmax"));

    SetText(_lvText, Lv(lv));
    SetText(_currentLvText, Lv(lv));
    SetText(_currentNumText, Units(lv));
    // A fill takes level × unit minutes and earns 10 silver for each of those minutes. Level 3
    // with a 5 minute food gives 900 seconds and 150 silver; its next level gives 1200 seconds and
    // 200 silver.
    SetText(_currentTimeText, AppUtil::SecToMS(lv * u * 60));
    SetText(_currentGainPriceText, std::to_string(lv * u * 10));
    SetText(_priceText, k >= 0 ? FormatNumber("{0:#,0}", GameManager::GetLvupFarmPrice(k, lv)) : "");

    const bool max = lv >= Config::FARM_MAX_LV;
    if (max) {
        // The other next-level texts keep their old values here, which does not show because their
        // whole panel is hidden below.
        SetText(_nextLvText, "");
    } else {
        SetText(_nextLvText, Lv(lv + 1));
        SetText(_nextNumText, Units(lv + 1));
        SetText(_nextTimeText, AppUtil::SecToMS(u * (lv + 1) * 60));
        SetText(_nextGainPriceText, std::to_string((lv + 1) * u * 10));
    }
    SetShown(_lvupButton, !max);
    SetShown(_lvupText ? _lvupText->gameObject() : nullptr, !max);
    SetShown(_priceBg, !max);
    SetShown(_nextLvBg, !max);
    SetShown(_arrow, !max);
    SetShown(_lvMaxText ? _lvMaxText->gameObject() : nullptr, max);
    // With the next panel and the arrow gone, the current panel moves to its top-level place;
    // below the top it moves back, since browsing can go from one case to the other.
    if (_currentLvBg) RectTransform::Of(_currentLvBg)->anchoredPosition = max ? _currentLvMaxPos : _currentLvPos;

    SetText(_timeText, AppUtil::SecToMS(tiles->GetFarmMaxFoodSec(x, z)));
    // A browse button goes away when there is no farm on that side, so the first and last farm
    // have one button and a lone farm has none.
    SetShown(_buttonL, tiles->GetPrevFarmMapData(x, z).has_value());
    SetShown(_buttonR, tiles->GetNextFarmMapData(x, z).has_value());
}

void FarmDetailModal::Update() {
    TileManager* tiles = TileManager::InstanceOrNull();
    if (!tiles || _x < 0) return;
    const int lv = tiles->GetFarmLv(_x, _z);
    SetText(_timeText, AppUtil::SecToMS(tiles->GetFarmMaxFoodSec(_x, _z)));
    SetText(_numText, std::to_string(tiles->GetFarmFoodNum(_x, _z)) + "/" + std::to_string(lv));
    // The gain is that of a full field, whatever the stock is: 2/3 in stock at 5 minutes still
    // shows 150.
    SetText(_gainPriceText, std::to_string(lv * UnitMinutes(tiles->GetFarmFoodType(_x, _z)) * 10));
}

void FarmDetailModal::Lvup() {
    TileManager* tiles = TileManager::InstanceOrNull();
    if (!tiles) return;
    const int lv = tiles->GetFarmLv(_x, _z);
    const int k = tiles->GetFarmFoodType(_x, _z);
    if (lv > Config::FARM_MAX_LV - 1 || k < 0) return;
    // The silver is compared here first so that a shortage can shake the price. The purchase may
    // still be refused below, and then the page stays as it was.
    if (PlayerData::Instance()->GetSilver() < GameManager::GetLvupFarmPrice(k, lv)) {
        if (TextAnimation* shake = _priceText ? _priceText->GetComponent<TextAnimation>() : nullptr) shake->Error();
        return;
    }
    if (!tiles->BuyLvupFarm(_x, _z)) return;
    AudioManager::PlaySe("farm_lvup", -1);
    if (_rawimage) Effects::SpawnLocal("Particle/CFX2_PickupStar", _rawimage->gameObject(), {10.0f, -120.0f, 0.0f});
    // The level, the next column and the new price are written only by Init. On reaching the top
    // level this call also swaps the button and price for the top-level text.
    Init(_x, _z);
}

void FarmDetailModal::OnclickL() {
    TileManager* tiles = TileManager::InstanceOrNull();
    if (!tiles) return;
    AudioManager::PlaySe("click", -1);
    if (auto prev = tiles->GetPrevFarmMapData(_x, _z)) Init(prev->x, prev->z);
}

void FarmDetailModal::OnclickR() {
    TileManager* tiles = TileManager::InstanceOrNull();
    if (!tiles) return;
    AudioManager::PlaySe("click", -1);
    if (auto next = tiles->GetNextFarmMapData(_x, _z)) Init(next->x, next->z);
}

void FarmDetailModal::ShowMovingWindow() {
    // The banner is opened by name and takes no tile, so the farm's position is left with the game
    // manager beforehand.
    if (GameManager* game = GameManager::InstanceOrNull()) game->SetPrevMovingPos(_x, _z);
    Close(true);
    DialogKit::Open(FarmMovingSelectModal::NAME);
}

void FarmDetailModal::DeleteOnClick() {
    Close(true);
    if (auto* confirm = DialogKit::Find<FarmDestroyConfirmModal>(FarmDestroyConfirmModal::NAME)) {
        confirm->gameObject()->SetActive(true);
        // The stored tile outlives the close, as the close callback does not reset it, and can
        // still be handed to the confirmation.
        confirm->SetFarmPosition(_x, _z);
    }
}

void FarmDetailModal::CloseCallBack() {
    if (FoodList* foods = FoodList::InstanceOrNull()) foods->ResetAll();
    // A page closed before any farm was shown has x at -1, and there is no tile to recolour.
    if (TileManager* tiles = TileManager::InstanceOrNull(); tiles && _x >= 0) tiles->ResetFarmColor(_x, _z);
    ColorFarms(-1, -1);
}
