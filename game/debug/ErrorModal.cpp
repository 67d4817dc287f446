/*
 * Builds a dialog with a title and one paragraph, which a static call finds by name, fills and
 * shows.
 */
#include "game/debug/ErrorModal.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

ErrorModal* ErrorModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {560, 420});
    auto* modal = DialogKit::Attach<ErrorModal>(shell);
    SetText(shell.title, "Error");
    modal->_text = Paragraph(Node("ErrorText", shell.frame, TOP, TOP, {480, 260}, {0, -110})->gameObject(), "", 28,
                             TextAnchor::MiddleCenter);
    return modal;
}

// Can be called from anywhere; before Build has run there is no dialog to find and the message is
// dropped. A later message replaces the earlier one.
void ErrorModal::Show(const std::string& message) {
    auto* modal = DialogKit::Find<ErrorModal>(NAME);
    if (!modal) return;
    SetText(modal->_text, message);
    modal->gameObject()->SetActive(true);
}

void ErrorModal::CloseCallBack() { Log::Line("ModalMenu CloseCallBack"); }
