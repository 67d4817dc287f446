#pragma once
// The gift a visitor left behind: 30 gold or some silver, with a note and the visitor's picture.
// Opened from the pig on the main screen (and from the stand's food button while it waits).
#include "game/ui/Modal.h"

class CharaList;
class Image;
class RawImage;
class SceneObject;
class Text;

class GiftModal : public Modal {
public:
    static constexpr const char* NAME = "GiftModal";
    static constexpr int GOLD_GIFT = 30;

    static GiftModal* Build();

    void Open();
    void OnClick();
    void CloseCallBack() override;

    Text* _textTitle = nullptr;
    Text* _textDetail = nullptr;
    Text* _priceText = nullptr;
    Text* _boardText = nullptr;
    RawImage* _rawimage = nullptr;
    CharaList* _charaList = nullptr;
    SceneObject* _button = nullptr;   // the pig
    Image* _priceBg = nullptr;
    std::string _goldImage = "coin_gold";
    std::string _silverImage = "coin_silver";

protected:
    void OnEnable() override;
};
