/*
 * Builds the share dialog and the rating request on DialogKit shells and runs their buttons. Show
 * takes a copy of the photo, makes a texture of it and activates the dialog; Share then updates
 * the player's record on a phone or keeps the copy through PhotoAlbum elsewhere, and closes. The
 * rating request sets its flag as soon as it is enabled, whichever button follows.
 */
#include "game/ui/PhotoDialogs.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/CloseButton.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/PhotoAlbum.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
// Phones hand the photo to the system's share sheet; they build with __ANDROID__ defined.
#if defined(__ANDROID__)
constexpr bool ON_PHONE = true;
#else
// A constant and not a further #if in the methods, so both branches of each choice are compiled on
// every platform.
constexpr bool ON_PHONE = false;
#endif

constexpr glm::vec2 SHARE_FRAME{640, 660};
constexpr glm::vec2 REVIEW_FRAME{600, 560};
}   // namespace

// ------------------------------------------------------------------------------ share

ShareModal* ShareModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, SHARE_FRAME);
    auto* modal = DialogKit::Attach<ShareModal>(shell);
    LocalizedText::Bind(shell.title, "photo_title");
    SceneObject* card = Node("Photo", shell.frame, TOP, TOP, {548, 404}, {0, -100})->gameObject();
    Picture(card, "frame_panel", true)->raycastTarget = false;
    // Only a starting size; Show sets the size for each photo.
    modal->_raw = Node("RawImage", card, CENTER, CENTER, {536, 395}, {0, 0})->gameObject()->AddComponent<RawImage>();
    modal->_raw->raycastTarget = false;
    // The caption is passed empty because the LocalizedText binding below supplies it.
    modal->_shareButton = TextButton("PhotoShareButton", shell.frame, BOTTOM, {0, 80}, {300, 88}, "button_green", "",
                                     [modal] { modal->Share(); });
    LocalizedText::Bind(CaptionOf(modal->_shareButton), "photo_share");
    return modal;
}

void ShareModal::Show(const Bitmap& photo, glm::vec2 size) {
    // A copy of its own: the finder's photo is a local of its capture routine and ends with it,
    // while Share needs the pixels later.
    _photo = std::make_shared<Bitmap>(photo);
    // The dialog is reused, so the previous photo's texture is removed before the new one is
    // added; otherwise each photo would leave one more in the store. 0 means there is none yet.
    if (_texture) TextureStore::Remove(_texture);
    _texture = TextureStore::Add(_photo);
    if (_raw) {
        _raw->texture = _texture;
        if (RectTransform* rt = RectTransform::Of(_raw->gameObject())) rt->sizeDelta = size;
    }
    // Activated last, so the dialog already holds the new picture and size when it appears.
    gameObject()->SetActive(true);
}

void ShareModal::Share() {
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
    const std::string text = GameManager::GetString("hash_tag");
    if (ON_PHONE) {
        PlayerData* record = PlayerData::Instance();
        record->AddDailyMissionValue(8, 1);
        Log::Line(std::string("share sheet: ") + text + " " + Config::APP_URL);
        record->AddShareNum();
    } else if (_photo) {
        // Keep returns an empty path on failure, which Announce turns into the failure message, so
        // no separate check is needed here.
        _sharedPath = PhotoAlbum::Keep(*_photo);
        PhotoAlbum::Announce(_sharedPath);
    }
    // Through the close button, so its stack and the call-back run as for a press of it.
    if (_innerValue._closeButton) _innerValue._closeButton->Close(this, false);
    else Close(false);
}

// Modal::Close skips this when its call-back is disabled, and the buttons are then not brought
// back from here.
void ShareModal::CloseCallBack() {
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOnScreenShot();
}

void ShareModal::OnDestroy() {
    if (_texture) TextureStore::Remove(_texture);
    // Cleared so that a later check does not take the removed texture for a live one.
    _texture = 0;
}

// ------------------------------------------------------------------------------ review

ReviewModal* ReviewModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, REVIEW_FRAME);
    auto* modal = DialogKit::Attach<ReviewModal>(shell);
    LocalizedText::Bind(shell.title, "review_title");
    modal->_text = Paragraph(Node("ReviewText", shell.frame, TOP, TOP, {500, 250}, {0, -110})->gameObject(), "", 32,
                             TextAnchor::MiddleCenter);
    modal->_okButton = TextButton("ReviewOkButton", shell.frame, BOTTOM, {-130, 80}, {240, 88}, "button_green", "",
                                  [modal] { modal->OnClick(); });
    LocalizedText::Bind(CaptionOf(modal->_okButton), "review_ok");
    modal->_cancelButton = TextButton("ReviewCancelButton", shell.frame, BOTTOM, {130, 80}, {240, 88}, "button_gray", "",
                                      [modal] { modal->Cancel(); });
    LocalizedText::Bind(CaptionOf(modal->_cancelButton), "review_cancel");
    return modal;
}

// Activation alone is enough, since OnEnable prepares the buttons, the text and the record.
void ReviewModal::Open() { gameObject()->SetActive(true); }

void ReviewModal::OnEnable() {
    // The base part must be called by hand, as this override replaces it; without it there is no
    // sound, frame spring or registration with the close button.
    Modal::OnEnable();
    // Cancel hides both buttons and changes the text, and the object is reused, so each opening
    // restores the first state.
    SetShown(_okButton, true);
    SetShown(_cancelButton, true);
    SetText(_text, GameManager::GetString("review_0"));
    // Asked once: the star letter leaves at the next poll whatever the player answers.
    PlayerData* record = PlayerData::Instance();
    record->SetReviewFlg();
    record->Save();
}

void ReviewModal::OnClick() {
    AudioManager::PlaySe("click", -1);
    // The store's page of the game; the desktop has no store to rate in, so only the log tells.
    Log::Line(std::string("review: ") + (ON_PHONE ? Config::ANDROID_REVIEW : Config::APP_URL));
    // The call-back is on, but this dialog's own is empty, so closing only hides it.
    Close(false);
}

void ReviewModal::Cancel() {
    AudioManager::PlaySe("click", -1);
    // Cancel does not close the dialog: it stays open with the second text and no answer buttons,
    // until the close button or the back key ends it.
    SetShown(_okButton, false);
    SetShown(_cancelButton, false);
    SetText(_text, GameManager::GetString("review_1"));
}
