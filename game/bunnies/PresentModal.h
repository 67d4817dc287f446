#pragma once
// The present dialog: a carousel of the foods the player's level has opened, with the stock of
// the centred one; giving it takes one from the store and the bunny enjoys it (more when it
// asked for a present, more again when it is a food it likes). Closed without a present, the
// bunny is let go.
#include "engine/core/Handle.h"
#include "game/ui/Modal.h"

class CharaFollowUIController;
class FoodList;
class ScrollList;
class SceneObject;
class Text;

class PresentModal : public Modal {
public:
    static constexpr const char* NAME = "PresentModal";
    // Hearts a present gives over the bunny's plus amount, and the liked food's extra; both
    // larger when the bunny's balloon asked for a present.
    static constexpr int GIFT = 3, GIFT_LIKED = 1, WANTED_GIFT = 30, WANTED_GIFT_LIKED = 5;

    // Builds the dialog under the dialog container.
    static PresentModal* Build();

    void Open();
    void Exec();   // give the centred food
    void Cancel();
    void CloseCallBack() override { _execFlg = false; }
    static bool IsHunt();
    // The centred food; -1 with none.
    int CurrentFood() const;

    ScrollList* _loopListView = nullptr;
    FoodList* _foodList = nullptr;
    SceneObject* _choiceButton = nullptr;
    SceneObject* _image = nullptr;
    Text* _titleText = nullptr;
    Text* _numText = nullptr;
    Text* _detailText = nullptr;
    bool _execFlg = false;   // a present was given
    Handle<CharaFollowUIController> _target;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};
