#pragma once
// Decorating the stand: a camp fire beside it (from level 32), then a golden star in place of the
// stone block (from level 42), bought with silver. Opened from its info button once one can be
// had; they change only the stand's looks.
#include <string>

#include "game/ui/Modal.h"

class Image;
class SceneObject;
class Text;

class HuntCustomConfirmModal : public Modal {
public:
    static constexpr const char* NAME = "HuntCustomConfirmModal";
    static constexpr int PRICE_0 = 15000, PRICE_1 = 20000;
    static constexpr glm::vec3 FIRE_POS{94.0f, 1.1f, 31.0f};
    static constexpr glm::vec3 STAND_POS{90.19f, 0.69f, 26.97f};

    static HuntCustomConfirmModal* Build();

    void Open();
    void Execute();
    void Cancel();
    void CloseCallBack() override;
    // The decoration offered now; -1 when none can be had.
    static int Offered();

    Text* _priceText = nullptr;
    Text* _titleText = nullptr;
    Text* _detailText = nullptr;
    Image* _image = nullptr;
    std::string _sprite0 = "icon_hunt_custom";
    std::string _sprite1 = "icon_hunt_custom";
    SceneObject* _huntFoodButton = nullptr;

protected:
    void OnEnable() override;
};
