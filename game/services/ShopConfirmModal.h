#pragma once
// The shop's confirmation of the ad offer (index -1: an ad for 10 gold) and of the two
// exchanges (6: 4,000 gold for 100,000 silver; 7: 50 gold for 1,000 silver). OK carries it
// out and closes; cancel goes back to the shop.
#include "game/ui/Modal.h"

class Image;
class ShopModal;
class Text;

class ShopConfirmModal : public Modal {
public:
    static constexpr const char* NAME = "ShopConfirmModal";
    static constexpr int AD = -1;
    static constexpr int SILVER_100000 = 6;
    static constexpr int SILVER_1000 = 7;

    // The gold an exchange takes and the silver it gives; false for any other index.
    static bool Exchange(int no, int& gold, int& silver);

    void Create(int no);
    // OK. An exchange the player can no longer afford flashes the price and does nothing.
    void Exec();
    // Cancel: back to the shop.
    void Close();
    void CloseCallBack() override;
    // The ad's reward.
    void AddBonus();

    int _index = AD;
    Image* _image = nullptr;
    Image* _priceCoin = nullptr;
    Text* _priceText = nullptr;
    Text* _titleText = nullptr;
    Text* _titleText2 = nullptr;
    ShopModal* _list = nullptr;

    static ShopConfirmModal* Build(ShopModal* list);
};
