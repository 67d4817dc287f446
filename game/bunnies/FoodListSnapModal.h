#pragma once
// The food dialog of the main screen: a carousel of the foods the player's level has opened,
// with the stock of the centred one. Outside a visitor event its button makes the centred food
// the one the food button drops; during one, the 1, 10 and 50 buttons set that many units out at
// the visitor stand instead.
#include <functional>

#include "game/ui/Modal.h"

class FoodButton;
class FoodDetailModal;
class FoodList;
class Image;
class ScrollList;
class SceneObject;
class Text;

class FoodListSnapModal : public Modal {
public:
    static constexpr const char* NAME = "FoodListSnapModal";
    static constexpr int TUTORIAL_OPEN_STEP = 70, TUTORIAL_SET_OUT_STEP = 74;
    static constexpr float USABLE_ALPHA = 1.0f, UNUSABLE_ALPHA = 100.0f / 255.0f;

    // Builds the dialog under the dialog container, its food page being the shared one.
    static FoodListSnapModal* Build();

    void Open();
    void OnClick1();
    void OnClick10();
    void OnClick50();
    // Sets num units of the centred food out at the visitor stand.
    void Exec(int num);
    void ChangeCurrentFood();   // the choice button
    void SbowDetail();          // the details button
    // A visitor event is on (the camera looks at the stand).
    static bool IsHunt();
    void CloseCallBack() override {}

    // The centred food; -1 with none.
    int CurrentFood() const;
    // Whether a set-out button for num units may be used with this stock.
    static bool CanSetOut(int num, int stock);

    // The visitor stand, reached through these once it stands on the island: take away the food
    // lying on stand no, and lay num units of a food there. Until then nothing is set out.
    static inline std::function<void(int no)> destroyStandFood;
    static inline std::function<void(int type, int num)> spawnStandFood;
    // Whether the visitor's gift waits (the gift dialog opens instead of the food dialog), and
    // the gift dialog itself; both arrive with the visitors.
    static inline std::function<bool()> giftWaiting;
    static inline std::function<void()> openGift;

    SceneObject* _modal = nullptr;   // the list window, hidden while the food page shows
    FoodDetailModal* _detail = nullptr;
    ScrollList* _loopListView = nullptr;
    FoodList* _foodList = nullptr;
    SceneObject* _1Button = nullptr;
    SceneObject* _10Button = nullptr;
    SceneObject* _50Button = nullptr;
    Image* _10Up = nullptr;
    Image* _50Up = nullptr;
    SceneObject* _choiceButton = nullptr;
    SceneObject* _helpButton = nullptr;
    Text* _text = nullptr;    // what the dialog is for
    Text* _text2 = nullptr;   // the line about food already at the stand
    Text* _text3 = nullptr;   // the centred food's name
    Text* _textNum = nullptr;
    SceneObject* _image = nullptr;   // food already at the stand
    FoodButton* _foodButton = nullptr;

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void CentreChosen();
    void ShowUsable(SceneObject* button, Image* up, bool usable);
};
