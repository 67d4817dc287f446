#pragma once
// The visitor's help page, opened from the "?" of the visitor's request: how a visit turns into
// a friend. The request's frame steps aside while it shows and comes back when it closes; if the
// visit ends meanwhile, the page goes with the request.
#include "game/ui/Modal.h"

class SceneObject;
class Text;

class HuntHelp : public Modal {
public:
    static constexpr const char* NAME = "HuntHelp";

    // The page over the dialog whose frame is parentFrame, and the "?" on that frame that opens it.
    static HuntHelp* Build(SceneObject* parentFrame);

    void Open();
    void CloseCallBack() override;

    Text* _textTitle = nullptr;
    Text* _textDetail = nullptr;
    Text* _warningText = nullptr;
    SceneObject* _parentModal = nullptr;   // the parent's frame, hidden while the help shows

protected:
    void Update() override;
    // The request stays over the island, so the screen is not put back when the help closes.
    void OnDisable() override {}
};
