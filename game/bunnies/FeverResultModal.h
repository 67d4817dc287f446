#pragma once
// The result of a fever: the taps, and what they paid. Every tap pays one silver for each bunny
// kind the player owns, and one point of experience. An ad bonus pays the same again.
#include "game/ui/Modal.h"

class SceneObject;
class Text;

class FeverResultModal : public Modal {
public:
    static constexpr const char* NAME = "FeverResultModal";

    // Builds the dialog under the dialog container.
    static FeverResultModal* Build();

    // Plays an ad for the bonus (when one is loaded) and closes.
    void OnClickAd();
    // The ad's reward: pays the result again, with the owned kinds and the taps counted as they
    // are now; once for the ad started for this result, nothing otherwise.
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
    void Update() override { ShowAdRow(); }

private:
    static void Pay();
    // The ad's lines show while an ad is loaded.
    void ShowAdRow();
    bool _bonusOwed = false;   // an ad was started for this result and has not paid yet
};
