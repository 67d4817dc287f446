#pragma once
// The ad offer dialog, opened from the ad helper on the island: the puppy offers 100 gold for
// watching a video ad, and thanks the player with the gold once the ad has paid its reward.
#include <string>

#include "game/ui/Modal.h"

class Image;
class SceneObject;
class Text;

class AdModal : public Modal {
public:
    static constexpr const char* NAME = "AdModal";
    static constexpr int GOLD = 100;

    // Builds the dialog under the dialog container.
    static AdModal* Build();

    // Shows the offer, with a puppy picked at random.
    void Open();
    // The OK press: plays the ad (when one is loaded) with End as its reward, and closes.
    void Show();
    // The ad's reward: the thanks, and 100 gold.
    void End();
    void Cancel() { Close(false); }
    void CloseCallBack() override {}

    Text* _balloonText = nullptr;
    Text* _detailText = nullptr;
    Image* _dogImage = nullptr;
    std::string _dog0Sprite = "ad_dog_0";
    std::string _dog1Sprite = "ad_dog_1";
    SceneObject* _okButton = nullptr;
    SceneObject* _cancelButton = nullptr;
    SceneObject* _endButton = nullptr;

private:
    // The puppy and its words for the current dog type; `thanks` after the reward.
    void Fill(bool thanks);
};
