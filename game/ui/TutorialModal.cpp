/*
 * Builds the tutorial's dialogs once and fills them with text each time they are needed.
 * TutorialDialogs::Build() lays out the nodes, stores pointers to them in the modals and ties each
 * OK button to its modal's OnClick(). Open() or Init() then sets the content and switches the
 * dialog on. The player record's tutorial step is the shared state: it decides whether a press
 * moves the tutorial on or pays the reward.
 */
#include "game/ui/TutorialModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
// Groups the thousands: 1500 becomes "+1,500".
std::string Plus(int64_t amount) { return "+" + FormatNumber("{0:#,0}", amount); }

// A dialog shell of the tutorial: drawn on its own canvas over the tutorial's overlay.
DialogKit::Shell Shell(const char* name, glm::vec2 size) {
    DialogKit::Shell shell = DialogKit::Build(name, size);
    Canvas* canvas = shell.root->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = TutorialDialogs::SORT;
    return shell;
}

// A coin and its amount in a row, centred on x.
Text* Amount(SceneObject* frame, const char* name, const char* coin, float x, float y, SceneObject*& row) {
    // The row is handed back through the reference so that a caller can hide coin and number
    // together. The coin covers 0 to 72 of its 230 units and the text 80 to 230, which leaves a
    // gap of 8.
    row = Node(name, frame, TOP, CENTER, {230, 80}, {x, y})->gameObject();
    Picture(Node("Coin", row, LEFT, CENTER, {72, 72}, {36, 0})->gameObject(), coin)->raycastTarget = false;
    Text* text = Label(Node("Text", row, RIGHT, RIGHT, {150, 70}, {0, 0})->gameObject(), "", 40, TextAnchor::MiddleLeft);
    return text;
}
}   // namespace

// ------------------------------------------------------------------------------ TutorialModal

void TutorialModal::Open(int no) {
    _page = no;
    PlayerData* record = PlayerData::Instance();
    // OnClick() compares the step with this one: a page opened at step 40 moves the tutorial on
    // only if the step is 41 when OK is pressed.
    _openedAt = record ? record->GetTutorialState() : -1;
    SetText(_titleText, GameManager::GetString("tutorial_title_" + std::to_string(no)));
    SetText(_detailText, GameManager::GetString("tutorial_detail_" + std::to_string(no)));
    // The title and picture give way to the two coin rows on this page; the detail text is set and
    // kept on every page.
    const bool reward = no == REWARD_PAGE;
    SetShown(_titleText, !reward);
    SetShown(_image, !reward);
    SetShown(_goldImage, reward);
    SetShown(_silverImage, reward);
    if (reward) {
        SetText(_goldText, Plus(REWARD_GOLD));
        SetText(_silverlText, Plus(REWARD_SILVER));
    }
    // The dialog is used again for page after page, and the last OK left its button disabled.
    if (_button) _button->interactable = true;
    gameObject()->SetActive(true);
}

void TutorialModal::OnClick() {
    // The button is its own guard: the first press disables it, so a second press while the dialog
    // is closing returns here.
    if (_button) {
        if (!_button->interactable) return;
        _button->interactable = false;
    }
    PlayerData* record = PlayerData::Instance();
    // A page left open across a step the player moved on by other means never moves twice.
    if (record && record->GetTutorialState() == _openedAt + 1) record->AddTutorialState();
    // Closes even when the step did not match, so the page cannot stay stuck on screen.
    Close(false);
}

// ------------------------------------------------------------------------------ TutorialEndModal

void TutorialEndModal::Init() {
    // Fills in the amounts from _silverPrice and _goldPrice, the same fields OnClick() pays from,
    // so a change to them must come before this call to be shown.
    AudioManager::PlaySe("reward_window", -1);
    SetText(_titleText, GameManager::GetString("tutorial_end_title"));
    SetText(_title2Text, GameManager::GetString("tutorial_end_title2"));
    SetText(_unlockText, GameManager::GetString("tutorial_end_text"));
    SetText(_silverText, FormatNumber("{0:#,0}", _silverPrice));
    SetText(_goldText, FormatNumber("{0:#,0}", _goldPrice));
    if (_button) _button->interactable = true;
    gameObject()->SetActive(true);
}

void TutorialEndModal::OnClick() {
    PlayerData* record = PlayerData::Instance();
    // The step is what guards the payout. It is moved on before anything is paid, so another press
    // finds a different step and pays nothing.
    if (record && record->GetTutorialState() == REWARD_STEP) {
        record->AddTutorialState();
        // The game manager handles the reward when there is one; without it the amounts go
        // straight into the record.
        if (GameManager* gm = GameManager::InstanceOrNull()) {
            gm->ShowSilver(_silverPrice, 1);
            gm->ShowGold(_goldPrice, 1);
        } else {
            record->AddSilver(_silverPrice);
            record->AddGold(_goldPrice);
        }
    }
    if (_button) _button->interactable = false;
    AudioManager::PlaySe("click", -1);
    // A press that comes after the dialog has gone must not close it again.
    if (IsShown()) Close(false);
}

// ------------------------------------------------------------------------------ PushConfirmModal

void PushConfirmModal::Start() { SetText(_text, GameManager::GetString("push_confirm")); }

void PushConfirmModal::Open() { gameObject()->SetActive(true); }

void PushConfirmModal::OnClick() { Close(false); }

void PushConfirmModal::CloseCallBack() {
    // The step moves on whether or not there is a permission request to make.
    if (PlayerData* record = PlayerData::Instance()) record->AddTutorialState();
    if (_requestAuth) _requestAuth();
}

// ------------------------------------------------------------------------------ building

namespace TutorialDialogs {
void Build() {
    // With no container there is nowhere to put the dialogs, and their pointers are never made.
    if (!DialogKit::Container()) return;
    {
        DialogKit::Shell shell = Shell(TutorialModal::NAME, {620, 640});
        auto* modal = DialogKit::Attach<TutorialModal>(shell, false);
        modal->_titleText = shell.title;
        SceneObject* frame = shell.frame;
        // The tutorial's guide looks on from the page's top corner.
        modal->_image = Node("Image", frame, TOP_LEFT, CENTER, {130, 130}, {40, -10})->gameObject();
        Picture(modal->_image, "bunny_face")->raycastTarget = false;
        modal->_detailText = Paragraph(Inset("Detail", frame, 56, 56, 130, 200)->gameObject(), "", 34,
                                       TextAnchor::MiddleCenter);
        // _goldImage receives the whole row, not just the coin, so Open() shows or hides the
        // number with it.
        modal->_goldText = Amount(frame, "Gold", "coin_gold", -130, -120, modal->_goldImage);
        modal->_silverlText = Amount(frame, "Silver", "coin_silver", 130, -120, modal->_silverImage);
        SceneObject* ok = TextButton("OkButton", frame, BOTTOM, {0, 100}, {260, 100}, "button_green", "OK",
                                     [modal] { modal->OnClick(); });
        modal->_button = ok->GetComponent<Button>();
    }
    {
        DialogKit::Shell shell = Shell(TutorialEndModal::NAME, {620, 760});
        auto* modal = DialogKit::Attach<TutorialEndModal>(shell, false);
        modal->_titleText = shell.title;
        SceneObject* frame = shell.frame;
        modal->_title2Text = Paragraph(Node("Title2", frame, TOP, TOP, {540, 60}, {0, -120})->gameObject(), "", 34,
                                       TextAnchor::MiddleCenter);
        // Only there to satisfy Amount(): both rows stay visible in this dialog, so neither is
        // kept.
        SceneObject* row = nullptr;
        modal->_silverText = Amount(frame, "Silver", "coin_silver", -130, -240, row);
        modal->_goldText = Amount(frame, "Gold", "coin_gold", 130, -240, row);
        modal->_unlockText = Paragraph(Inset("Text", frame, 56, 56, 320, 200)->gameObject(), "", 32,
                                       TextAnchor::MiddleCenter);
        SceneObject* ok = TextButton("OkButton", frame, BOTTOM, {0, 100}, {260, 100}, "button_green", "OK",
                                     [modal] { modal->OnClick(); });
        modal->_button = ok->GetComponent<Button>();
    }
    {
        // No title or button is stored here: the text is set by Start(), and OnClick() does
        // nothing but close.
        DialogKit::Shell shell = Shell(PushConfirmModal::NAME, {600, 460});
        auto* modal = DialogKit::Attach<PushConfirmModal>(shell, false);
        modal->_text = Paragraph(Inset("Text", shell.frame, 50, 50, 60, 190)->gameObject(), "", 32,
                                 TextAnchor::MiddleCenter);
        TextButton("OkButton", shell.frame, BOTTOM, {0, 90}, {260, 100}, "button_green", "OK",
                   [modal] { modal->OnClick(); });
    }
}
}   // namespace TutorialDialogs
