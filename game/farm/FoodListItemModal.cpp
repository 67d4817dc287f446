/*
 * Makes the cards of a food carousel and keeps each one's picture and lock in step with the food
 * it stands for. The scroll list builds cards through its template and hands each an index, which
 * SetItemData stores as the food kind. Refresh then takes the picture from the shared FoodList and
 * sets the lock from the player's level; it runs again on enable.
 */
#include "game/farm/FoodListItemModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/core/Config.h"
#include "game/farm/FoodList.h"
#include "game/progress/PlayerData.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

void FoodListItemModal::Init(SceneObject* contentRoot, RawImage* icon, Image* lockImage) {
    _contentRootObj = contentRoot;
    _icon = icon;
    _lockImage = lockImage;
}

void FoodListItemModal::SetItemData(int k) {
    mItemDataIndex = k;
    Refresh();
}

// An index outside the food table counts as unlocked, so the table is not read with it. Reaching
// the unlock level is enough: with 5 required, level 4 is locked and level 5 is not.
bool FoodListItemModal::IsLocked() const {
    if (mItemDataIndex < 0 || mItemDataIndex >= Config::FOOD_SIZE) return false;
    return PlayerData::Instance()->_lv < Config::FOOD_UNLOCK_LV[size_t(mItemDataIndex)];
}

// The level may have risen since the item was last shown.
void FoodListItemModal::OnEnable() { Refresh(); }

void FoodListItemModal::Refresh() {
    if (_icon) {
        // Without a preview set the card gets texture 0 instead of failing.
        FoodList* foods = FoodList::InstanceOrNull();
        _icon->texture = foods ? foods->GetTexture(mItemDataIndex) : 0;
    }
    if (_lockImage) _lockImage->gameObject()->SetActive(IsLocked());
}

FoodListItemModal* FoodListItemModal::Build(SceneObject* content, float size) {
    // One and a half times as tall as wide: a size of 200 gives a card of 200 by 300.
    SceneObject* item = Node("Item", content, CENTER, CENTER, {size, size * 1.5f}, {0, 0})->gameObject();
    SceneObject* root = Inset("Content", item, 0, 0, 0, 0)->gameObject();
    Picture(Inset("Card", root, 6, 6, 6, 6)->gameObject(), "frame_panel", true);
    RawImage* icon = Inset("Icon", root, 10, 10, 10, 10)->gameObject()->AddComponent<RawImage>();
    icon->raycastTarget = false;
    Image* lock = Picture(Node("Lock", root, CENTER, CENTER, {size * 0.45f, size * 0.45f}, {0, 0})->gameObject(),
                          "icon_lock");
    lock->raycastTarget = false;
    auto* modal = item->AddComponent<FoodListItemModal>();
    modal->Init(root, icon, lock);
    return modal;
}

ScrollList* FoodListItemModal::BuildCarousel(SceneObject* frame, float itemSize) {
    auto* list = Node("LoopListView", frame, TOP, TOP, {640, 400}, {0, -120})->gameObject()->AddComponent<ScrollList>();
    list->itemSize = itemSize;
    // The size is captured by value because the list calls this after BuildCarousel has returned.
    list->itemTemplate = [itemSize](SceneObject* content) { return Build(content, itemSize)->gameObject(); };
    list->onGetItemByIndex = [](ScrollList& l, int index) {
        SceneObject* item = l.NewListItem();
        // The list's index is used directly as the food kind. A null item is passed back as it is.
        if (auto* food = item ? item->GetComponent<FoodListItemModal>() : nullptr) food->SetItemData(index);
        return item;
    };
    return list;
}
