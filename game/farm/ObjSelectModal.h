#pragma once
// The banner over the island while the player picks the tile of a new object: a marker on
// every free tile, and the camera free meanwhile. The tap on a marker places the object.
#include "game/ui/Modal.h"

class Text;

class ObjSelectModal : public Modal {
public:
    static constexpr const char* NAME = "ObjSelectModal";

    // Opens the banner with markers for an object of kind objType.
    void Create(int objType);
    void CloseCallBack() override;

    Text* _selectText = nullptr;
};
