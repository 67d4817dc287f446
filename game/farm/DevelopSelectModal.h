#pragma once
// "Develop the island": a new farm or more land. Opened by the main screen's clearing button.
#include "game/ui/Modal.h"

class Text;

class DevelopSelectModal : public Modal {
public:
    static constexpr const char* NAME = "DevelopSelectModal";

    // The clearing button: opens the dialog (one tutorial step only advances instead).
    static void OpenFromButton();
    void Open();
    // The two choices: the farm placement banner, or the clearing.
    void SelectFarm();
    void Clearing();
    void CloseCallBack() override {}

    Text* _textFarm = nullptr;
    Text* _textClearing = nullptr;
    Text* _textSelect = nullptr;
    const char* _modalFarm = "FarmSelectModal";
    const char* _modalClearing = "ClearingSelectModal";
};
