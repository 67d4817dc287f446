#pragma once
// The clearing dialogs: the banner that offers the select cubes, the confirmation with the price,
// the offer of another clearing, and the confirmation's way back to the cubes.
#include "engine/core/Handle.h"
#include "game/ui/Modal.h"

class SceneObject;
class Text;

// A banner over the island while the player chooses a cube; the camera stays free.
class ClearingSelectModal : public Modal {
public:
    static constexpr const char* NAME = "ClearingSelectModal";

    Text* _selectText = nullptr;
    Text* _warningText = nullptr;
    Text* _numText = nullptr;   // cleared count and limit

    void OnEnable() override;
    void CloseCallBack() override;
};

// "Clear this land?" with the price; the confirm button buys the clearing of the chosen tile.
class ClearingConfirmModal : public Modal {
public:
    static constexpr const char* NAME = "ClearingConfirmModal";

    Modal* _parentModal = nullptr;     // the select banner
    Modal* _continueModal = nullptr;   // the offer of another clearing
    Text* _qselectText = nullptr;
    Text* _textPrice = nullptr;
    Text* _okText = nullptr;   // button captions
    Text* _backText = nullptr;

    // Shows the dialog for the chosen tile.
    void Open(int x, int z);
    int TargetX() const { return _x; }
    int TargetZ() const { return _z; }

    void ExecuteClearing();
    // Back to the select banner with every cube offered again.
    void Cancel();
    void OnEnable() override;
    void CloseCallBack() override;

private:
    void ShowTexts();

    int _x = -1, _z = -1;
};

// After a clearing: another one, or done.
class ClearingContinueModal : public Modal {
public:
    static constexpr const char* NAME = "ClearingContinueModal";

    Text* _textContinue = nullptr;
    Text* _yesText = nullptr;   // button captions
    Text* _noText = nullptr;
    Modal* _modalClearing = nullptr;   // the select banner

    void Clearing();
    void OnEnable() override;
    void CloseCallBack() override;
};

// The confirmation's cancel button: every cube is offered again and the confirmation goes.
class ClearingCancelButton : public Component {
public:
    SceneObject* _parentCanvas = nullptr;

    void OnClick();
};
