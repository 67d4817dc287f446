/*
 * Builds the clearing dialogs and the picker that watches for long presses on the cubes. Each
 * builder lays out one dialog and hands its labels to the dialog's modal, mostly with empty text.
 * The links between dialogs are made once all of them exist: the select banner is the
 * confirmation's parent, the confirmation knows the offer of another clearing, and that offer
 * points back to the banner.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/farm/ClearingModals.h"
#include "game/farm/ClickedObjectPicker.h"
#include "game/farm/FarmDialogs.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
ClearingSelectModal* BuildSelect() {
    DialogKit::Shell shell = DialogKit::BuildBanner(ClearingSelectModal::NAME, 190);
    auto* modal = DialogKit::Attach<ClearingSelectModal>(shell);
    // Along the bottom, where the hidden main buttons were: at the top it would cover the far
    // row of cubes, the tutorial's log among them, in the island's usual view.
    RectTransform::Of(shell.frame)->Place(BOTTOM, {720, 190}, {0, 40});
    // Three lines share the 190 high banner. The warning runs from 70 to 120 below the top edge
    // and the count from 126 to 176, so a taller title would run into the warning.
    RectTransform::Of(shell.title->gameObject())->Place(TOP, {680, 56}, {0, -10});
    modal->_selectText = shell.title;
    modal->_warningText = Label(Node("Warning", shell.frame, TOP, TOP, {680, 50}, {0, -70})->gameObject(), "", 26,
                                TextAnchor::MiddleCenter);
    modal->_numText = Label(Node("Count", shell.frame, TOP, TOP, {680, 50}, {0, -126})->gameObject(), "", 30,
                            TextAnchor::MiddleCenter);
    // The picker shakes the count through this component, and the wiring at the end fetches it
    // without a null check, so it has to be added here.
    modal->_numText->gameObject()->AddComponent<TextAnimation>();
    return modal;
}

ClearingConfirmModal* BuildConfirm() {
    DialogKit::Shell shell = DialogKit::Build(ClearingConfirmModal::NAME, {600, 470});
    auto* modal = DialogKit::Attach<ClearingConfirmModal>(shell);
    modal->_qselectText = shell.title;
    SceneObject* price = Node("Price", shell.frame, CENTER, CENTER, {420, 90}, {0, 30})->gameObject();
    Picture(Node("Coin", price, LEFT, LEFT, {76, 76}, {20, 0})->gameObject(), "coin_silver");
    modal->_textPrice = Label(Node("Text", price, RIGHT, RIGHT, {300, 80}, {-10, 0})->gameObject(), "", 52,
                              TextAnchor::MiddleLeft);
    // Gives the price the component that can shake it.
    modal->_textPrice->gameObject()->AddComponent<TextAnimation>();
    // The buttons stand 260 apart and are 230 wide, which leaves 30 between them.
    SceneObject* ok = TextButton("ClearingOkButton", shell.frame, BOTTOM, {130, 90}, {230, 96}, "button_green", "",
                                 [modal] { modal->ExecuteClearing(); });
    modal->_okText = CaptionOf(ok);
    // Made without an action, because the cancel component it calls sits on the button itself and
    // can be added only once the button exists.
    SceneObject* back = TextButton("ClearingBackButton", shell.frame, BOTTOM, {-130, 90}, {230, 96}, "button_gray", "",
                                   nullptr);
    auto* cancel = back->AddComponent<ClearingCancelButton>();
    // The cancel component is given the dialog's root, not just the frame, as the canvas it works
    // on.
    cancel->_parentCanvas = shell.root;
    back->GetComponent<Button>()->onClick.AddListener([cancel] { cancel->OnClick(); });
    modal->_backText = CaptionOf(back);
    return modal;
}

ClearingContinueModal* BuildContinue() {
    DialogKit::Shell shell = DialogKit::Build(ClearingContinueModal::NAME, {600, 400});
    auto* modal = DialogKit::Attach<ClearingContinueModal>(shell);
    // The question gets a box 180 high, room for several lines above the buttons.
    RectTransform::Of(shell.title->gameObject())->Place(TOP, {520, 180}, {0, -40});
    modal->_textContinue = shell.title;
    SceneObject* yes = TextButton("ClearingMoreButton", shell.frame, BOTTOM, {130, 90}, {230, 96}, "button_green", "",
                                  [modal] { modal->Clearing(); });
    modal->_yesText = CaptionOf(yes);
    SceneObject* no = TextButton("ClearingDoneButton", shell.frame, BOTTOM, {-130, 90}, {230, 96}, "button_gray", "",
                                 [modal] { modal->Close(false); });
    modal->_noText = CaptionOf(no);
    return modal;
}
}   // namespace

void FarmDialogs::BuildClearing() {
    // With no dialog container nothing is built, the picker included, so long presses on cubes
    // have no effect.
    if (!DialogKit::Container()) return;
    ClearingSelectModal* select = BuildSelect();
    ClearingConfirmModal* confirm = BuildConfirm();
    ClearingContinueModal* again = BuildContinue();
    confirm->_parentModal = select;
    confirm->_continueModal = again;
    again->_modalClearing = select;

    // The picker is a scene object of its own, outside the dialogs, so its update does not depend
    // on one of them being shown. It refers to them through handles, which it tests before use.
    auto* picker = SceneObject::Create("ClickedObjectPicker")->AddComponent<ClickedObjectPicker>();
    picker->_numText = select->_numText->GetComponent<TextAnimation>()->GetHandle<TextAnimation>();
    picker->_selectModal = select->GetHandle<Modal>();
}
