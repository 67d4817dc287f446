#pragma once
// One offer of the shop's list: its picture, title and price. Only the offer at the list's
// centre takes a press; a press on another glides the list to it first.
#include "engine/core/Component.h"

class Image;
class ScrollList;
class ShopModal;
class Text;

class ShopItemModal : public Component {
public:
    int mItemDataIndex = -1;   // its row, 0..8
    Image* _image = nullptr;
    Text* _priceText = nullptr;
    Text* _titleText = nullptr;
    Image* _priceCoin = nullptr;   // the gold mark before the price of an exchange
    Image* _adMark = nullptr;      // the play mark of the ad offer, which has no price
    ShopModal* _modal = nullptr;
    SceneObject* _contentRootObj = nullptr;   // the part the list scales
    ScrollList* _loopListView = nullptr;

    // Fills the row in for its offer (the prices of the gold packs come from the store).
    void SetItemData(int row);
    void OnClicked();

    // A row under the list's content.
    static ShopItemModal* Build(SceneObject* content, glm::vec2 size, ShopModal* modal, ScrollList* list);
};
