#pragma once
// A food's own page: its turning picture, its name and a line about it, over the food list it
// was opened from, which comes back when it closes.
#include "engine/core/Handle.h"
#include "game/ui/Modal.h"

class RawImage;
class SceneObject;
class Text;

class FoodDetailModal : public Modal {
public:
    static constexpr const char* NAME = "FoodDetailModal";

    // Shows food no.
    void Create(int no);
    // The dialog to return to, and its window (hidden while this page shows).
    void SetReturnList(Modal* list, SceneObject* window);
    void CloseCallBack() override;

    RawImage* _icon = nullptr;
    Text* _nameText = nullptr;
    Text* _detailText = nullptr;

protected:
    void OnDisable() override;

private:
    Handle<Modal> _list;
    Handle<SceneObject> _listWindow;
};
