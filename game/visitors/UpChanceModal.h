#pragma once
// The visitor's request: more food, an ad or gold for a few more heart points. Each answer is
// taken only while the visitor still waits for it.
#include "game/ui/Modal.h"

class Image;
class RawImage;
class SceneObject;
class Text;

class UpChanceModal : public Modal {
public:
    static constexpr const char* NAME = "UpChanceModal";
    static constexpr int FOOD_PRICE = 10, GOLD_PRICE = 300;

    static UpChanceModal* Build();

    int GetFoodPrice() const { return FOOD_PRICE; }
    int GetGoldPrice() const { return GOLD_PRICE; }

    void Open();
    void Cancel();
    void Food();
    void Ad();
    void CompleteAd();
    void Gold();
    void CloseCallBack() override {}
    // A request is open: the visitor asks and has not been answered.
    static bool IsAsking();

    Text* _selectText = nullptr;
    Text* _cancelText = nullptr;
    Text* _foodSelectText = nullptr;
    Text* _adSelectText = nullptr;
    Text* _goldSelectText = nullptr;
    Text* _foodPriceText = nullptr;
    Text* _goldPriceText = nullptr;
    Text* _foodNumText = nullptr;
    SceneObject* _foodButton = nullptr;
    SceneObject* _adButton = nullptr;
    SceneObject* _goldButton = nullptr;
    RawImage* _rawimage = nullptr;

protected:
    void OnEnable() override;

private:
    void Refresh();
};
