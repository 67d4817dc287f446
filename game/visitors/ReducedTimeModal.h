#pragma once
// The offer to call the next visitor at once: 100 gold or an ad. Opened from the time button
// while the visitor is more than a minute away.
#include "game/ui/Modal.h"

class Text;

class ReducedTimeModal : public Modal {
public:
    static constexpr const char* NAME = "ReducedTimeModal";
    static constexpr int GOLD_PRICE = 100;
    static constexpr int TUTORIAL_OPEN_STEP = 80, TUTORIAL_GOLD_STEP = 82;

    static ReducedTimeModal* Build();

    void Open();
    void OnClickAd();
    void OnClickGold();
    // The ad's reward: the visitor comes now.
    void End();
    void CloseCallBack() override {}

    Text* _titleText = nullptr;
    Text* _warningText = nullptr;
    Text* _detail2Text = nullptr;
    Text* _detailText = nullptr;
    Text* _priceText = nullptr;
    SceneObject* _adButton = nullptr;

protected:
    void OnEnable() override;
};
