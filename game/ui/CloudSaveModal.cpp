/*
 * Builds the cloud save dialog in code and steers it between three states: ready, asking a
 * question, and busy. Build() makes the widgets and hangs the dialog's handlers on the CloudSave
 * service. A button tap opens a question or sends a request and turns the busy picture on. The
 * service's completion callbacks write the texts anew and are the only place that turns it off.
 * The shared close button is pushed below the dialog while a question is up and raised again
 * afterwards.
 */
#include "game/ui/CloudSaveModal.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/services/CloudSave.h"
#include "game/services/CloudSaveWire.h"
#include "game/ui/CloseButton.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RepeatScale.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr glm::vec2 FRAME{660, 1000};
constexpr glm::vec2 CONFIRM_FRAME{600, 560};
// An alpha of 140 out of 255 is about 55%, so the dialog still shows through behind the question.
constexpr glm::vec4 DIM = Rgb(20, 30, 40, 140);
constexpr glm::vec4 SOFT_INK = Rgb(150, 120, 105);

// An empty centred text hung from the parent's top edge; y is negative going down. The words come
// later, from ShowText() or from the handler that opens a question.
Text* Ink(const char* name, SceneObject* parent, glm::vec2 size, float y, int fontSize) {
    return Paragraph(Node(name, parent, TOP, TOP, size, {0, y})->gameObject(), "", fontSize, TextAnchor::MiddleCenter);
}

Button* ButtonOf(SceneObject* o) { return o ? o->GetComponent<Button>() : nullptr; }

// A window over the whole dialog that takes every touch: a question, when the last backup was
// made, and yes / no.
struct ConfirmParts {
    SceneObject* window = nullptr;
    Text *title = nullptr, *text = nullptr, *timeLabel = nullptr, *dateTime = nullptr;
};
// The save and restore questions share this layout. The texts go back to the caller because they
// are filled at each opening, while the two captions are bound to their keys once, here.
ConfirmParts ConfirmWindow(const char* name, SceneObject* root, const char* yesName, const char* yesSprite,
                           const char* yesKey, std::function<void()> yes, const char* noName, std::function<void()> no) {
    ConfirmParts parts;
    RectTransform* cover = RectTransform::Create(name, root);
    cover->Stretch();
    parts.window = cover->gameObject();
    parts.window->AddComponent<Image>()->color = DIM;
    SceneObject* frame = Node("Frame", parts.window, CENTER, CENTER, CONFIRM_FRAME, {0, 0})->gameObject();
    Picture(frame, "frame_dialog", true);
    parts.title = Ink("Title", frame, {520, 80}, -34, 38);
    parts.text = Ink("Text", frame, {520, 150}, -130, 28);
    parts.timeLabel = Ink("TimeLastSaved", frame, {520, 44}, -290, 26);
    parts.dateTime = Ink("DateTime", frame, {520, 50}, -336, 32);
    LocalizedText::Bind(CaptionOf(TextButton(noName, frame, BOTTOM, {-140, 70}, {230, 84}, "button_gray", "", no)),
                        "cloud_cancel");
    LocalizedText::Bind(CaptionOf(TextButton(yesName, frame, BOTTOM, {140, 70}, {230, 84}, yesSprite, "", yes)), yesKey);
    // Starts hidden; OnClickSaveConfirm() and OnClickLoadConfirm() bring the windows up.
    parts.window->SetActive(false);
    return parts;
}
}   // namespace

CloudSaveModal* CloudSaveModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* modal = DialogKit::Attach<CloudSaveModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_titleText = shell.title;

    modal->_noticeText = Ink("NoticeText", frame, {560, 90}, -120, 26);
    modal->_timeLastSave = Ink("TimeLastSaved", frame, {560, 44}, -222, 28);
    SceneObject* dateBox = Node("DateTime", frame, TOP, TOP, {460, 70}, {0, -272})->gameObject();
    // The panel is only a backdrop, so it takes no touches.
    Picture(dateBox, "frame_panel", true)->raycastTarget = false;
    modal->_dateTimeText = Paragraph(Inset("Text", dateBox, 16, 16, 6, 6)->gameObject(), "", 34, TextAnchor::MiddleCenter);

    // The button handlers hold the dialog by plain pointer, so the buttons must not outlive it.
    SceneObject* save = TextButton("SaveButton", frame, TOP, {-140, -400}, {240, 90}, "button_green", "",
                                   [modal] { modal->OnClickSaveConfirm(); });
    SceneObject* load = TextButton("LoadButton", frame, TOP, {140, -400}, {240, 90}, "button_blue", "",
                                   [modal] { modal->OnClickLoadConfirm(); });
    modal->_saveText = CaptionOf(save);
    modal->_loadText = CaptionOf(load);
    modal->_saveButton = ButtonOf(save);
    modal->_loadButton = ButtonOf(load);
    modal->_loadButton->interactable = false;   // until a backup date is known

    modal->_warningText = Ink("WarningText", frame, {560, 60}, -478, 26);
    modal->_warningText->color = Rgb(200, 70, 60);

    // Moving to another device: this one's code, and a field for the other's.
    SceneObject* rule = Node("Rule", frame, TOP, TOP, {540, 4}, {0, -548})->gameObject();
    rule->AddComponent<Image>()->color = Rgb(200, 170, 150);
    modal->_codeTitleText = Ink("CodeTitle", frame, {560, 44}, -570, 28);
    SceneObject* codeBox = Node("Code", frame, TOP, TOP, {560, 70}, {0, -622})->gameObject();
    Picture(codeBox, "frame_panel", true)->raycastTarget = false;
    modal->_codeText = Paragraph(Inset("Text", codeBox, 12, 12, 6, 6)->gameObject(), "", 30, TextAnchor::MiddleCenter);
    // The code has to be read off as one piece, so it stays on one line.
    modal->_codeText->wrap = false;
    modal->_codeHintText = Ink("CodeHint", frame, {560, 70}, -706, 24);

    SceneObject* box = Node("CodeInput", frame, TOP, TOP, {560, 76}, {0, -786})->gameObject();
    Picture(box, "frame_panel", true);
    auto* field = box->AddComponent<InputField>();
    // The pattern in the placeholder is 31 characters long (26 signs and five dashes), so the
    // limit leaves nine to spare.
    field->characterLimit = 40;
    field->textComponent = Paragraph(Inset("Text", box, 16, 16, 6, 6)->gameObject(), "", 28, TextAnchor::MiddleCenter);
    field->textComponent->wrap = false;
    Text* hint = Paragraph(Inset("Placeholder", box, 16, 16, 6, 6)->gameObject(), "XXXXX-XXXXX-XXXXX-XXXXX-XXXXX-X", 28,
                           TextAnchor::MiddleCenter, SOFT_INK);
    hint->wrap = false;
    field->placeholder = hint;
    modal->_codeInput = field;
    SceneObject* use = TextButton("UseCodeButton", frame, TOP, {0, -900}, {300, 84}, "button_orange", "",
                                  [modal] { modal->OnClickUseCode(); });
    LocalizedText::Bind(CaptionOf(use), "cloud_code_use");
    modal->_useCodeButton = ButtonOf(use);

    // The busy picture covers the buttons while the server is asked.
    RectTransform* busy = RectTransform::Create("Loading", frame);
    // Made after the frame's other children, so it lies over them, and stretched to cover the
    // whole frame.
    busy->Stretch();
    modal->_loading = busy->gameObject();
    modal->_loading->AddComponent<Image>()->color = Rgb(255, 250, 240, 150);
    // A child of the busy picture, so it appears and disappears with it and needs no switching of
    // its own.
    SceneObject* spinner = Node("Icon", modal->_loading, CENTER, CENTER, {120, 120}, {0, 0})->gameObject();
    Picture(spinner, "icon_time")->raycastTarget = false;
    spinner->AddComponent<RepeatScale>();
    modal->_loading->SetActive(false);

    // Hung on the root and not on the frame, so the question covers everything the dialog shows,
    // the busy picture included.
    ConfirmParts saveParts = ConfirmWindow(
        "ConfirmWindow", shell.root, "SaveOkButton", "button_green", "save", [modal] { modal->OnClickSave(); },
        "SaveCancelButton", [modal] { modal->OnClickCancel(); });
    modal->_confirmWindow = saveParts.window;
    modal->_titleConfirmText = saveParts.title;
    modal->_saveConfirmText = saveParts.text;
    modal->_timeLastSaveConfirm = saveParts.timeLabel;
    modal->_dateTimeConfirmText = saveParts.dateTime;
    ConfirmParts loadParts = ConfirmWindow(
        "LoadConfirmWindow", shell.root, "LoadOkButton", "button_blue", "load", [modal] { modal->OnClickLoad(); },
        "LoadCancelButton", [modal] { modal->OnClickLoadCancel(); });
    modal->_loadConfirmWindow = loadParts.window;
    modal->_titleLoadConfirmText = loadParts.title;
    modal->_loadConfirmText = loadParts.text;
    modal->_timeLoadLastSaveConfirm = loadParts.timeLabel;
    modal->_dateTimeLoadConfirmText = loadParts.dateTime;

    // An existing service is reused; a new one is built only when there is none. The service keeps
    // one handler per event, so these assignments replace the handlers set before, and the dialog
    // must live as long as they stay set.
    CloudSave* cloud = CloudSave::InstanceOrNull();
    modal->_cloudSave = cloud ? cloud : CloudSave::Build();
    modal->_cloudSave->onCloudLoadComplete = [modal](bool result) { modal->OnCloudLoadComplete(result); };
    modal->_cloudSave->onCloudSaveComplete = [modal](bool result) { modal->OnCloudSaveComplete(result); };
    modal->_cloudSave->onWarning = [modal](const std::string& key) {
        // A hidden dialog answers false, which tells the service that the warning was not shown
        // here.
        if (!modal->IsShown()) return false;
        modal->ShowWarning(key);
        return true;
    };
    return modal;
}

// Every opening starts afresh: no question up, no old warning, no code left in the field. The
// service is asked about the backup, and the dialog stays busy until a completion callback
// arrives.
void CloudSaveModal::OnEnable() {
    Modal::OnEnable();
    SetShown(_confirmWindow, false);
    SetShown(_loadConfirmWindow, false);
    SetText(_warningText, "");
    if (_codeInput) _codeInput->SetText("");
    _cloudSave->ConfirmCloud();
    SetBusy(true);
    ShowText();
}

// Writes all the main window's words again, so it can be called whenever the date, the code or the
// language may have changed. A device without a transfer code gets a sentence saying so in its
// place.
void CloudSaveModal::ShowText() {
    SetText(_titleText, GameManager::GetString("migrate_data"));
    SetText(_saveText, GameManager::GetString("save"));
    SetText(_loadText, GameManager::GetString("load"));
    SetText(_noticeText, GameManager::GetString("good_internet_connection"));
    SetText(_timeLastSave, GameManager::GetString("time_last_saved"));
    SetText(_dateTimeText, _cloudSave->GetSaveDateTime());
    SetText(_codeTitleText, GameManager::GetString("cloud_code_title"));
    const std::string code = _cloudSave->TransferCode();
    SetText(_codeText, code.empty() ? GameManager::GetString("cloud_code_none") : code);
    SetText(_codeHintText, GameManager::GetString("cloud_code_hint"));
    // A code typed in may lead to an account without a backup: the button follows the date.
    if (_loadButton) _loadButton->interactable = _cloudSave->HaveSaveData() && !_cloudSave->Busy();
}

void CloudSaveModal::OnCloudLoadComplete(bool result) {
    Log::Line(std::string("cloudsave OnCloudLoadComplete ") + (result ? "True" : "False"));
    // The texts go first because both calls set the restore button and SetBusy() must have the
    // last word: ShowText() leaves the button off if the service still counts as busy while it
    // calls back.
    ShowText();
    SetBusy(false);
    // A restore leaves the close button lowered while it runs, so a failure has to raise it again.
    // After a success it is not raised here.
    if (!result) {
        SetShown(_loadConfirmWindow, false);
        LowerCloseButton(false);
    }
}

// Nothing to do for the question or the close button: OnClickSave() put both back when the request
// was sent.
void CloudSaveModal::OnCloudSaveComplete(bool result) {
    Log::Line(std::string("cloudsave OnCloudSaveComplete ") + (result ? "True" : "False"));
    ShowText();
    SetBusy(false);
}

void CloudSaveModal::OnClickSaveConfirm() {
    AudioManager::PlaySe("click", -1);
    SetText(_titleConfirmText, GameManager::GetString("save_game"));
    SetText(_saveConfirmText, GameManager::GetString("save_game_description"));
    SetText(_timeLastSaveConfirm, GameManager::GetString("time_last_saved"));
    // Read at each opening, so the question names the backup that is known at that moment.
    SetText(_dateTimeConfirmText, _cloudSave->GetSaveDateTime());
    SetShown(_confirmWindow, true);
    LowerCloseButton(true);
}

void CloudSaveModal::OnClickSave() {
    AudioManager::PlaySe("click", -1);
    // Busy before the request goes out: if the answer came back within the call, its
    // SetBusy(false) would still be the last one.
    SetBusy(true);
    SetText(_warningText, "");
    _cloudSave->CloudDataSave();
    ShowText();
    // The question goes away at once, without waiting for the result, and the close button is back
    // on top while the backup is being made.
    LowerCloseButton(false);
    SetShown(_confirmWindow, false);
}

void CloudSaveModal::OnClickCancel() {
    AudioManager::PlaySe("click", -1);
    LowerCloseButton(false);
    SetShown(_confirmWindow, false);
}

void CloudSaveModal::OnClickLoadConfirm() {
    // Without a backup there is nothing to restore, so the question never opens, even if the tap
    // gets through.
    if (!_cloudSave->HaveSaveData()) return;
    AudioManager::PlaySe("click", -1);
    SetText(_titleLoadConfirmText, GameManager::GetString("load_game_data"));
    SetText(_loadConfirmText, GameManager::GetString("load_data"));
    SetText(_timeLoadLastSaveConfirm, GameManager::GetString("time_last_saved"));
    SetText(_dateTimeLoadConfirmText, _cloudSave->GetSaveDateTime());
    SetShown(_loadConfirmWindow, true);
    LowerCloseButton(true);
}

void CloudSaveModal::OnClickLoad() {
    AudioManager::PlaySe("click", -1);
    // The question stays up while the clock is checked; Load() takes it down whatever the result.
    DeviceTimeChecker::Check([this](DeviceTimeCheckerResult res) { Load(res); }, true);
}

void CloudSaveModal::Load(DeviceTimeCheckerResult res) {
    if (res == DeviceTimeCheckerResult::OK) {
        // The busy picture shows; the close button stays covered until the restore is over.
        SetShown(_loadConfirmWindow, false);
        // Busy before the request, as in OnClickSave(), so an early answer is not overwritten.
        SetBusy(true);
        SetText(_warningText, "");
        _cloudSave->CloudDataLoad();
        return;
    }
    // Any result but OK sends no request: the question goes, the close button comes back up and
    // the whole dialog closes.
    OnClickLoadCancel();
    Close(false);
}

// Serves the cancel button and also Load(), when the clock check fails.
void CloudSaveModal::OnClickLoadCancel() {
    LowerCloseButton(false);
    SetShown(_loadConfirmWindow, false);
}

void CloudSaveModal::OnClickUseCode() {
    if (!_codeInput) return;
    AudioManager::PlaySe("click", -1);
    _codeInput->DeactivateInputField();
    SetText(_warningText, "");
    // The form of the code is tested on the device first, so a mistyped one gets its warning at
    // once, with no request and no busy picture.
    if (!CloudSaveWire::ReadTransferCode(_codeInput->GetText())) return ShowWarning("cloud_code_wrong");
    SetBusy(true);
    // The text goes over as it was typed; the reading above was only a test.
    _cloudSave->UseTransferCode(_codeInput->GetText());
}

// Takes a string key, not a sentence, both from the service's warnings and from the dialog's own.
void CloudSaveModal::ShowWarning(const std::string& key) { SetText(_warningText, GameManager::GetString(key)); }

// The save and code buttons follow the busy state alone; restoring also needs a backup. On an
// account without one, the end of a request brings back the first two and leaves the restore
// button off.
void CloudSaveModal::SetBusy(bool busy) {
    SetShown(_loading, busy);
    if (_saveButton) _saveButton->interactable = !busy;
    if (_useCodeButton) _useCodeButton->interactable = !busy;
    if (_loadButton) _loadButton->interactable = !busy && _cloudSave->HaveSaveData();
}

void CloudSaveModal::LowerCloseButton(bool lower) {
    CloseButton* close = _innerValue._closeButton;
    if (!close) return;
    // Among siblings the last one lies on top. With the dialog last, its question covers the close
    // button; with the button last, it can be tapped again. This relies on both having the same
    // parent.
    if (lower) gameObject()->SetAsLastSibling();
    else close->gameObject()->SetAsLastSibling();
}
