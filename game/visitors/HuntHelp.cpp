/*
 * Builds a help page tied to another dialog's frame and swaps the two: opening hides the frame,
 * closing shows it again. Update watches the dialog around the frame, so the page does not outlive
 * it.
 */
#include "game/visitors/HuntHelp.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

HuntHelp* HuntHelp::Build(SceneObject* parentFrame) {
    DialogKit::Shell shell = DialogKit::Build(NAME, {600, 700});
    auto* help = DialogKit::Attach<HuntHelp>(shell);
    help->_textTitle = shell.title;
    help->_textDetail = Paragraph(Inset("TextDetail", shell.frame, 50, 50, 130, 250)->gameObject(), "", 32,
                                  TextAnchor::MiddleCenter);
    help->_warningText = Paragraph(Node("WarningText", shell.frame, BOTTOM, BOTTOM, {500, 150}, {0, 80})->gameObject(), "",
                                   28, TextAnchor::MiddleCenter, Rgb(214, 72, 60));
    help->_parentModal = parentFrame;
    TextButton("HuntHelpButton", parentFrame, TOP_RIGHT, {-60, -60}, {72, 72}, "button_orange", "?",
               [help] { help->Open(); });
    return help;
}

void HuntHelp::Open() {
    if (_textTitle) _textTitle->text = GameManager::GetString("help_hunt_0");
    if (_textDetail) _textDetail->text = GameManager::GetString("help_hunt_1");
    if (_warningText) _warningText->text = GameManager::GetString("lock_rabbit_warning");
    // Only the frame is hidden, not the dialog that holds it; Update relies on this to tell the
    // help's own hiding from the closing of the dialog.
    if (_parentModal) _parentModal->SetActive(false);
    gameObject()->SetActive(true);
}

void HuntHelp::CloseCallBack() {
    if (_parentModal) _parentModal->SetActive(true);
}

void HuntHelp::Update() {
    // The request was closed under the help (the visit ended): nothing is left to come back to.
    SceneObject* parent = _parentModal ? _parentModal->GetParent() : nullptr;
    // The parent is tested because the frame itself is inactive all the while the help shows.
    if (parent && !parent->ActiveInHierarchy()) {
        // The frame is switched on again even though its dialog is closed, so the dialog is not
        // empty when next opened.
        _parentModal->SetActive(true);
        Close(true);
    }
}
