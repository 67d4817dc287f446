/*
 * Makes the cards of the object carousel and keeps each one's picture and lock current. The scroll
 * list creates cards through the template and assigns each an object kind by index; Refresh then
 * draws the picture from the card's ObjList and compares the player's level with the kind's unlock
 * level. It runs on every assignment and every enable.
 */
#include "game/farm/ObjListItemModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/core/Config.h"
#include "game/farm/ObjList.h"
#include "game/progress/PlayerData.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

void ObjListItemModal::SetItemData(int k) {
    mItemDataIndex = k;
    Refresh();
}

// A kind outside the table counts as unlocked, which keeps the lookup below in range. A level
// equal to the unlock level opens the object.
bool ObjListItemModal::IsLocked() const {
    if (mItemDataIndex < 0 || mItemDataIndex >= Config::OBJ_SIZE) return false;
    return PlayerData::Instance()->_lv < Config::OBJ_UNLOCK_LV[size_t(mItemDataIndex)];
}

// The level may have risen since the card was last shown.
void ObjListItemModal::OnEnable() { Refresh(); }

void ObjListItemModal::Refresh() {
    // With no preview set the picture is texture 0.
    if (_icon) _icon->texture = _objList ? _objList->GetTexture(mItemDataIndex) : 0;
    if (_lockImage) _lockImage->gameObject()->SetActive(IsLocked());
}

// At a size of 240 the card is 240 by 360, the picture inside its margins 220 by 340 and the lock
// 108 square.
ObjListItemModal* ObjListItemModal::Build(SceneObject* content, float size) {
    SceneObject* item = Node("Item", content, CENTER, CENTER, {size, size * 1.5f}, {0, 0})->gameObject();
    SceneObject* root = Inset("Content", item, 0, 0, 0, 0)->gameObject();
    Picture(Inset("Card", root, 6, 6, 6, 6)->gameObject(), "frame_panel", true);
    RawImage* icon = Inset("Icon", root, 10, 10, 10, 10)->gameObject()->AddComponent<RawImage>();
    icon->raycastTarget = false;
    Image* lock = Picture(Node("Lock", root, CENTER, CENTER, {size * 0.45f, size * 0.45f}, {0, 0})->gameObject(),
                          "icon_lock");
    lock->raycastTarget = false;
    auto* modal = item->AddComponent<ObjListItemModal>();
    modal->_contentRootObj = root;
    modal->_icon = icon;
    modal->_lockImage = lock;
    // Looked up once per card, so the set has to exist before the carousel builds its cards.
    modal->_objList = ObjList::InstanceOrNull();
    return modal;
}

ScrollList* ObjListItemModal::BuildCarousel(SceneObject* frame, float itemSize) {
    auto* list = Node("LoopListView", frame, TOP, TOP, {640, 400}, {0, -120})->gameObject()->AddComponent<ScrollList>();
    list->itemSize = itemSize;
    // Captured by value, because the list makes cards after this function has returned.
    list->itemTemplate = [itemSize](SceneObject* content) { return Build(content, itemSize)->gameObject(); };
    list->onGetItemByIndex = [](ScrollList& l, int index) {
        SceneObject* item = l.NewListItem();
        // A card may be handed out for another index than before, so its kind is set on every
        // request.
        if (auto* obj = item ? item->GetComponent<ObjListItemModal>() : nullptr) obj->SetItemData(index);
        return item;
    };
    return list;
}
