/*
 * Builds a hidden dialog of texts and three buttons, fills it in for one failure and passes the
 * player's choice on. Build comes first and ties the buttons to Choose through Connect; Open then
 * writes the texts, fits the frame to the buttons and shows it. Choose closes the dialog and calls
 * _onChoice, which the owner has to set before a button is pressed for the choice to have an
 * effect.
 */
#include "game/ui/SaveRecoveryModal.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace {
constexpr const char* ATLAS = "SpriteAtlas";
const glm::vec4 INK{0.36f, 0.25f, 0.2f, 1.0f};
constexpr float FRAME_HEIGHT = 840;
// Buttons are 92 high, so 16 units stay free between two of them.
constexpr float BUTTON_STEP = 108;   // from one button's bottom to the next one's

// Hung from the parent's top edge, so negative heights go down and the texts keep their places
// under the top when Open shortens the frame.
Text* AddText(SceneObject* parent, const char* name, glm::vec2 size, glm::vec2 position, int fontSize) {
    auto* rect = RectTransform::Create(name, parent);
    rect->Place({0.5f, 1.0f}, size, position);
    Text* text = rect->GetSceneObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->color = INK;
    text->alignment = TextAnchor::MiddleCenter;
    return text;
}

// Placed from the parent's bottom edge, unlike the texts: when the frame gets shorter, the lower
// buttons keep their distance from its bottom.
Button* AddButton(SceneObject* parent, const char* name, const char* sprite, glm::vec2 position) {
    auto* rect = RectTransform::Create(name, parent);
    rect->Place({0.5f, 0.0f}, {500, 92}, position);
    Image* image = rect->GetSceneObject()->AddComponent<Image>();
    image->SetSprite(ATLAS, sprite);
    image->type = Image::Type::Sliced;
    Button* button = rect->GetSceneObject()->AddComponent<Button>();
    button->targetGraphic = image;
    auto* label = RectTransform::Create("Label", rect->GetSceneObject());
    label->Stretch();
    Text* text = label->GetSceneObject()->AddComponent<Text>();
    text->fontSize = 36;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleCenter;
    text->shadow = true;
    text->shadowColor = {0, 0, 0, 0.25f};
    return button;
}

// Finds the text that AddButton put under the button. Open writes to the result directly, so the
// button must have been made there.
Text* LabelOf(Button* button) { return button->gameObject()->GetComponentInChildren<Text>(true); }
}   // namespace

SaveRecoveryModal* SaveRecoveryModal::Build(SceneObject* parent) {
    auto* root = RectTransform::Create("SaveRecoveryModal", parent);
    root->Stretch();
    SceneObject* o = root->GetSceneObject();
    // The island is not there yet: a calm backdrop instead of an empty screen.
    o->AddComponent<Image>()->color = {0.55f, 0.78f, 0.86f, 1.0f};

    auto* frameRect = RectTransform::Create("Frame", o);
    frameRect->Place({0.5f, 0.5f}, {660, FRAME_HEIGHT});
    Image* frame = frameRect->GetSceneObject()->AddComponent<Image>();
    frame->SetSprite(ATLAS, "frame_dialog");
    frame->type = Image::Type::Sliced;
    SceneObject* f = frameRect->GetSceneObject();

    auto* modal = o->AddComponent<SaveRecoveryModal>();
    // Open reaches the frame through this pointer to change its height.
    modal->_innerValue._frame = frame;
    modal->_title = AddText(f, "Title", {600, 100}, {0, -36}, 38);
    modal->_message = AddText(f, "Message", {590, 100}, {0, -150}, 30);
    modal->_backupText = AddText(f, "Backup", {600, 90}, {0, -262}, 28);
    modal->_keepText = AddText(f, "Keep", {590, 70}, {0, -364}, 26);
    modal->_keepText->color = {0.5f, 0.42f, 0.36f, 1.0f};
    // Bottoms at 256, 148 and 40. Restore is the topmost, so leaving it out opens no gap between
    // the other two.
    modal->_restoreButton = AddButton(f, "RestoreButton", "button_green", {0, 40 + 2 * BUTTON_STEP});
    modal->_startOverButton = AddButton(f, "StartOverButton", "button_orange", {0, 40 + BUTTON_STEP});
    modal->_quitButton = AddButton(f, "QuitButton", "button_gray", {0, 40});
    modal->Connect(modal->_restoreButton, Choice::Restore);
    modal->Connect(modal->_startOverButton, Choice::StartOver);
    modal->Connect(modal->_quitButton, Choice::Quit);
    o->SetActive(false);
    return modal;
}

void SaveRecoveryModal::Connect(Button* button, Choice choice) {
    // The listener holds a handle instead of this, so a press that arrives after the dialog is
    // destroyed does nothing.
    Handle<SaveRecoveryModal> self = GetHandle<SaveRecoveryModal>();
    button->onClick.AddListener([self, choice] {
        if (self) self->Choose(choice);
    });
}

const char* SaveRecoveryModal::FailureKey(SaveFileError::Step step) {
    // Read, Parse and Write share the general text after the switch. With no default case,
    // compilers can warn when a new step is not handled.
    switch (step) {
        case SaveFileError::Step::Missing: return "save_recovery_missing";
        case SaveFileError::Step::Decrypt: return "save_recovery_decrypt";
        case SaveFileError::Step::Decompress: return "save_recovery_unpack";
        case SaveFileError::Step::Read:
        case SaveFileError::Step::Parse:
        case SaveFileError::Step::Write: break;
    }
    return "save_recovery_read";
}

std::string SaveRecoveryModal::LocalTimeText(int64_t unixSeconds) {
    // The offset is added while still in seconds, so that FromMs splits an already local time: 0
    // with an offset of 3600 reads 1970/01/01 01:00.
    CivilTime t = CivilTime::FromMs((unixSeconds + DeviceClock::UtcOffsetSeconds()) * 1000);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buffer;
}

void SaveRecoveryModal::Open(const SaveFileError& failure, const std::optional<PlayerData::BackupInfo>& backup, int lang) {
    Localize& texts = GameManager::Tables().localize;
    _title->text = texts.GetString("save_recovery_title", lang);
    _message->text = texts.GetString(FailureKey(failure.GetStep()), lang);
    // The level goes in first and the time second; translations of this text have to fit that
    // order.
    _backupText->text = backup ? FormatNumber(texts.GetString("save_recovery_backup", lang), backup->lv,
                                              LocalTimeText(backup->savedAt))
                               : texts.GetString("save_recovery_no_backup", lang);
    _keepText->text = texts.GetString("save_recovery_keep", lang);
    LabelOf(_restoreButton)->text = texts.GetString("save_recovery_restore", lang);
    LabelOf(_startOverButton)->text = texts.GetString("save_recovery_start_over", lang);
    LabelOf(_quitButton)->text = texts.GetString("save_recovery_quit", lang);
    // Set on every Open, so the button comes back when a later call has a backup. The frame height
    // is likewise written whole, 840 or 732, not subtracted from the current one, so repeated
    // calls do not shrink it further.
    _restoreButton->gameObject()->SetActive(backup.has_value());
    // Without the restore button the frame closes up over the place it had.
    if (_innerValue._frame)
        RectTransform::Of(_innerValue._frame->gameObject())->sizeDelta.y = backup ? FRAME_HEIGHT
                                                                                  : FRAME_HEIGHT - BUTTON_STEP;
    // Shown last, when texts, buttons and height are already in place.
    gameObject()->SetActive(true);
}

void SaveRecoveryModal::Choose(Choice choice) {
    // The object's active flag serves as the latch: once closing has switched it off, a second
    // press ends here.
    if (!gameObject()->ActiveSelf()) return;   // one choice only
    Close(true);
    // Called after Close, so the handler may open the dialog again without having it closed behind
    // its back. With no handler set, the dialog just closes.
    if (_onChoice) _onChoice(choice);
}
