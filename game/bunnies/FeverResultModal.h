#pragma once
// The result of a fever: the taps, and what they paid. Every tap pays one silver for each bunny
// kind the player owns, and one point of experience. An ad bonus pays the same again.
#include <functional>

#include "game/ui/Modal.h"

class SceneObject;
class Text;

class FeverResultModal : public Modal {
public:
    static constexpr const char* NAME = "FeverResultModal";

    // The rewarded ad, once the game has an ad service: shows an ad and calls the reward when it
    // was watched; false when none is loaded. Unset: no ad is offered.
    static inline std::function<bool(std::function<void()> reward)> showRewardedAd;
    static inline std::function<bool()> isAdLoaded;

    // Builds the dialog under the dialog container.
    static FeverResultModal* Build();

    void OnClickAd();
    // Pays the result again, with the owned kinds and the taps counted as they are now.
    void AddBonus();
    void CloseCallBack() override;

    Text* _textTitle = nullptr;
    Text* _textTapNum = nullptr;
    Text* _textHeart = nullptr;
    Text* _textCoin = nullptr;
    Text* _textNum = nullptr;
    Text* _adText = nullptr;
    SceneObject* _adButton = nullptr;

protected:
    void OnEnable() override;

private:
    static void Pay();
};
