#pragma once
// One food of a food carousel: the food's turning picture, with a lock over it while the
// player's level has not reached the food yet.
#include "engine/core/Component.h"

class Image;
class RawImage;
class SceneObject;
class ScrollList;

class FoodListItemModal : public Component {
public:
    int mItemDataIndex = -1;                  // its food kind
    RawImage* _icon = nullptr;                // the food's preview picture
    Image* _lockImage = nullptr;              // over the picture while the food is locked
    SceneObject* _contentRootObj = nullptr;   // the part the carousel scales

    // The item's parts, once, right after it is built.
    void Init(SceneObject* contentRoot, RawImage* icon, Image* lockImage);
    // Shows food k.
    void SetItemData(int k);
    bool IsLocked() const;

    // A standard item under a carousel's content: a square card with the picture and the lock.
    static FoodListItemModal* Build(SceneObject* content, float size);
    // A carousel of such items (one per food kind shown) at the top of a dialog's frame.
    static ScrollList* BuildCarousel(SceneObject* frame, float itemSize);

    void OnEnable() override;

private:
    void Refresh();
};
