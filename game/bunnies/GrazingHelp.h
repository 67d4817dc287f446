#pragma once
// The visitor stand's help page, opened from the food dialog over it; closing it brings the
// food dialog back.
#include "game/ui/Modal.h"

class SceneObject;
class Text;

class GrazingHelp : public Modal {
public:
    static constexpr const char* NAME = "GrazingHelp";

    void Open();
    void CloseCallBack() override;

    Text* _titleText = nullptr;
    Text* _textDetail = nullptr;
    SceneObject* _parentModal = nullptr;   // hidden while the help shows

protected:
    // The food dialog stays over the island, so the screen is not put back when the help closes.
    void OnDisable() override {}
};
