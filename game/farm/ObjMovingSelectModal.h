#pragma once
// The banner over the island while the player picks where the remembered object moves to.
#include "game/ui/Modal.h"

class Text;

class ObjMovingSelectModal : public Modal {
public:
    static constexpr const char* NAME = "ObjMovingSelectModal";

    void OnEnable() override;
    void CloseCallBack() override;

    Text* _selectText = nullptr;
};
