#pragma once
// One object of the object carousel: its turning picture, with a lock over it while the
// player's level has not reached the object yet.
#include "engine/core/Component.h"

class Image;
class ObjList;
class RawImage;
class ScrollList;

class ObjListItemModal : public Component {
public:
    int mItemDataIndex = -1;   // its object kind
    RawImage* _icon = nullptr;
    ObjList* _objList = nullptr;
    Image* _lockImage = nullptr;
    SceneObject* _contentRootObj = nullptr;   // the part the carousel scales

    void SetItemData(int k);
    bool IsLocked() const;

    // A card under a carousel's content; a carousel of such cards at the top of a dialog's frame.
    static ObjListItemModal* Build(SceneObject* content, float size);
    static ScrollList* BuildCarousel(SceneObject* frame, float itemSize);

    void OnEnable() override;

private:
    void Refresh();
};
