#pragma once
// The banner over the island while the player picks the tile of a new farm: a marker on every
// free tile, and the camera free to turn and zoom meanwhile.
#include "game/ui/Modal.h"

class Text;

class FarmSelectModal : public Modal {
public:
    static constexpr const char* NAME = "FarmSelectModal";

    // Every marker and its overlay gone, the main screen buttons back: how every step of
    // choosing a tile ends that does not go on to the next.
    static void ClearMarkers();
    // The camera gestures stay free under a placement banner, though its close button locks them.
    static void FreeCamera();

    void OnEnable() override;
    void CloseCallBack() override;

    Text* _selectText = nullptr;
    Text* _warningText = nullptr;
};
