/*
 * Runs the settings menu: volumes, picture quality, name display, language and a few links. Build
 * lays out the controls with starting icons, and OnEnable then brings them in line with the record
 * each time the menu is shown. A settings handler changes PlayerData, applies the new value to the
 * sound or screen where there is something to apply, swaps the icon and saves. The language goes
 * through LanguageSwitch, which saves and rewrites the labels itself.
 */
#include "game/menu/MenuModal.h"

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Localize.h"
#include "game/menu/LanguageSwitch.h"
#include "game/menu/ScreenLockButton.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/services/GameServer.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float FRAME_W = 660.0f, FRAME_H = 1040.0f;
// Rows are 88 high in steps of 96, which leaves a gap of 8. Row 5, the last, sits at -300 - 5 * 96
// = -780.
constexpr float ROW_W = 580.0f, ROW_H = 88.0f, ROW_STEP = 96.0f, FIRST_ROW_Y = -300.0f;
constexpr float SETTING_ICON = 84.0f;

// An empty name is ignored, so the button keeps the picture it has.
void SetSpriteOf(Image* image, const std::string& sprite) {
    if (image && !sprite.empty()) image->SetSprite(UIManager::ATLAS, sprite);
}

// One setting: its name on a strip of paper, its button at the right end.
SceneObject* SettingRow(SceneObject* frame, int row, const std::string& key) {
    SceneObject* strip = Node("Row_" + key, frame, TOP, TOP, {ROW_W, ROW_H}, {0, FIRST_ROW_Y - ROW_STEP * float(row)})
                             ->gameObject();
    // The strip is only a background and takes no touches.
    Picture(strip, "frame_panel", true)->raycastTarget = false;
    // The right inset of 84 + 40 = 124 keeps a long name clear of the button.
    LocalizedText::Bind(
        Paragraph(Inset("Text", strip, 30, SETTING_ICON + 40, 8, 8)->gameObject(), "", 32, TextAnchor::MiddleLeft), key);
    return strip;
}

// The button sits 84 / 2 + 16 = 58 in from the right end, which leaves a margin of 16. Its Image
// is returned because the handlers swap the sprite later.
Image* SettingButton(SceneObject* strip, const std::string& name, const std::string& sprite, std::function<void()> onClick) {
    SceneObject* button = IconButton(name, strip, RIGHT, {-SETTING_ICON * 0.5f - 16, 0}, SETTING_ICON, sprite,
                                     std::move(onClick));
    return button->GetComponent<Image>();
}

// Does nothing for a null object or one without a Button.
void SetPressable(SceneObject* o, bool pressable) {
    if (Button* button = o ? o->GetComponent<Button>() : nullptr) button->interactable = pressable;
}
}   // namespace

// ------------------------------------------------------------------------------ volumes

int MenuModal::NextVolume(float volume) {
    // Taps step through 0, -80, -20, -10 and back to 0. Any value not tested here also leads to
    // -80, so an odd stored volume joins the cycle at the next tap. Exact comparison works because
    // these whole numbers have exact float values.
    if (volume == -10.0f) return 0;
    if (volume == -20.0f) return -10;
    if (volume == -80.0f) return -20;
    return -80;
}

// Has to know the same four steps as NextVolume; a step added to one needs its counterpart in the
// other.
std::string MenuModal::VolumeSprite(float volume) {
    if (volume == 0.0f) return "icon_sound_0";
    if (volume == -10.0f) return "icon_sound_10";
    if (volume == -20.0f) return "icon_sound_20";
    if (volume == -80.0f) return "icon_sound_80";
    return "";
}

void MenuModal::OnClickBgm() {
    PlayerData& record = *PlayerData::Instance();
    // The volume is read back from the record for the icon and the channel, so both follow what
    // was really stored.
    record.SetBgmVol(NextVolume(record.GetBgmVol()));
    SetSpriteOf(_bgmImage, VolumeSprite(record.GetBgmVol()));
    AudioManager::SetBGM(record.GetBgmVol());
    AudioManager::PlaySe("click", -1);
    record.Save();
}

void MenuModal::OnClickSe() {
    PlayerData& record = *PlayerData::Instance();
    record.SetSeVol(NextVolume(record.GetSeVol()));
    SetSpriteOf(_seImage, VolumeSprite(record.GetSeVol()));
    AudioManager::SetSE(record.GetSeVol());
    AudioManager::PlaySe("click", -1);   // after the change: a muted channel gives no click
    record.Save();
}

void MenuModal::OnClickVoice() {
    PlayerData& record = *PlayerData::Instance();
    // Same steps as for the other two channels. The click is still played as a sound effect, so it
    // is no sample of the voice volume.
    record.SetVoiceVol(NextVolume(record.GetVoiceVol()));
    SetSpriteOf(_voiceImage, VolumeSprite(record.GetVoiceVol()));
    AudioManager::SetVOICE(record.GetVoiceVol());
    AudioManager::PlaySe("click", -1);
    record.Save();
}

// ------------------------------------------------------------------------------ the rest

void MenuModal::ApplyQuality(int level) {
    // Level 1 means high quality at 60 frames a second; every other value is treated as low, at
    // 30.
    Screen::qualityLevel = level == 1 ? 1 : 0;
    Screen::targetFrameRate = level == 1 ? 60 : 30;
}

void MenuModal::OnClickQuality() {
    AudioManager::PlaySe("click", -1);
    PlayerData& record = *PlayerData::Instance();
    // A stored 1 becomes 0 and anything else becomes 1, the same reading of the level that
    // ApplyQuality and ShowSprites use.
    const int level = record.GetQualityLevel() == 1 ? 0 : 1;
    record.SetQualityLevel(level);
    // Takes effect at once, without a restart or a new scene.
    ApplyQuality(level);
    SetSpriteOf(_qualityImage, level == 1 ? "icon_quality_high" : "icon_quality_low");
    record.Save();
}

void MenuModal::OnClickShowname() {
    AudioManager::PlaySe("click", -1);
    PlayerData& record = *PlayerData::Instance();
    // The setter takes 0 or 1. The icon is then chosen from the record, after the change.
    record.SetIsShowName(record.IsShowName() ? 0 : 1);
    SetSpriteOf(_shownameImage, record.IsShowName() ? "icon_showname_on" : "icon_showname_off");
    record.Save();
}

void MenuModal::OnClickJa() { SetLanguage(Localize::LANG_JAPANESE); }
void MenuModal::OnClickEn() { SetLanguage(Localize::LANG_ENGLISH); }
void MenuModal::OnClickZhtw() { SetLanguage(Localize::LANG_CHINESE_TRADITIONAL); }

// The scene is re-texted where it stands, this menu included, rather than loaded again.
void MenuModal::SetLanguage(int lang) {
    // Apply makes the same test, but here it also keeps the click from sounding when nothing
    // changes.
    if (PlayerData::Instance()->GetLang() == lang) return;
    AudioManager::PlaySe("click", -1);
    LanguageSwitch::Apply(lang);
    // Must follow Apply, since it reads the language from the record to choose which button to
    // disable.
    ShowLanguage();
}

void MenuModal::OpenCloudSave() {
    // Looked for before closing, so the menu stays open when there is no such dialog to take its
    // place.
    if (!DialogKit::Find(CLOUD_SAVE_MODAL)) {
        Log::Line("MenuModal: no cloud save in this game");
        return;
    }
    Close(false);
    DialogKit::Open(CLOUD_SAVE_MODAL);
}

void MenuModal::OpenWebPage() {
    const std::string url = GameServer::Url(WEB_PAGE_PATH);
    // No address means there is no game server, and nothing is opened.
    if (url.empty()) {
        Log::Line("MenuModal: the web page needs the game server, and there is none");
        return;
    }
    Log::Line("MenuModal: the web page is " + url);
    UrlOpener::Device().Open(url);
}

void MenuModal::Privacy() { UrlOpener::Device().Open(Config::PRIVACY_URL); }
void MenuModal::Review() { UrlOpener::Device().Open(Config::ANDROID_REVIEW); }

void MenuModal::CloseCallBack() { Log::Line("ModalMenu CloseCallBack"); }

// The record may have changed while the menu was hidden, so everything is drawn afresh. The cloud
// save dialog is looked up now and not in Build, so one made after this menu still counts.
void MenuModal::OnEnable() {
    Modal::OnEnable();
    ShowLanguage();
    ShowSprites();
    SetShown(_cloudSaveButton, DialogKit::Find(CLOUD_SAVE_MODAL) != nullptr);
    // The web page lives on the game server, so its button shows only when a server address is
    // set.
    SetShown(_webButton, !GameServer::Base().empty());
}

// The language in use cannot be chosen again.
void MenuModal::ShowLanguage() {
    const int lang = PlayerData::Instance()->GetLang();
    const std::pair<SceneObject*, int> buttons[] = {{_jaButton, Localize::LANG_JAPANESE},
                                                    {_enButton, Localize::LANG_ENGLISH},
                                                    {_zhtwButton, Localize::LANG_CHINESE_TRADITIONAL}};
    // If the stored language is none of the three, all the buttons stay pressable.
    for (auto [button, its] : buttons) SetPressable(button, its != lang);
    // The privacy button appears in Japanese only, and follows a change of language at once
    // because SetLanguage calls this too.
    SetShown(_privacyButton, lang == Localize::LANG_JAPANESE);
}

// Replaces the starting icons from Build with the record's real state.
void MenuModal::ShowSprites() {
    const PlayerData& record = *PlayerData::Instance();
    SetSpriteOf(_qualityImage, record.GetQualityLevel() == 1 ? "icon_quality_high" : "icon_quality_low");
    SetSpriteOf(_shownameImage, record.IsShowName() ? "icon_showname_on" : "icon_showname_off");
    SetSpriteOf(_bgmImage, VolumeSprite(record.GetBgmVol()));
    SetSpriteOf(_seImage, VolumeSprite(record.GetSeVol()));
    SetSpriteOf(_voiceImage, VolumeSprite(record.GetVoiceVol()));
}

// ------------------------------------------------------------------------------ layout

MenuModal* MenuModal::Build() {
    // Creates each control and keeps pointers to those that change later. The click handlers
    // capture modal by value, because they run long after this function has returned.
    DialogKit::Shell shell = DialogKit::Build(NAME, {FRAME_W, FRAME_H});
    auto* modal = DialogKit::Attach<MenuModal>(shell);
    SceneObject* frame = shell.frame;
    LocalizedText::Bind(shell.title, "setting");

    // The languages, each written in itself.
    LocalizedText::Bind(Paragraph(Node("LanguageText", frame, TOP, TOP, {ROW_W - 240, 44}, {0, -150})->gameObject(), "", 28,
                                  TextAnchor::MiddleCenter),
                        "language");
    // Capturing by reference is fine for this helper, which is called only within Build; the
    // handlers it passes on hold their own copy of modal.
    auto language = [&](const std::string& name, float x, const std::string& key, std::function<void()> onClick) {
        // The caption starts blank and gets its text from the key, so a later change of language
        // reaches it. At x -196, 0 and 196 the 184 wide buttons stand 12 apart.
        SceneObject* b = TextButton(name, frame, TOP, {x, -236}, {184, 84}, "button_blue", "", std::move(onClick));
        LocalizedText::Bind(CaptionOf(b), key);
        return b;
    };
    modal->_jaButton = language("MenuJaButton", -196, "lang_ja", [modal] { modal->OnClickJa(); });
    modal->_enButton = language("MenuEnButton", 0, "lang_en", [modal] { modal->OnClickEn(); });
    modal->_zhtwButton = language("MenuZhtwButton", 196, "lang_zhtw", [modal] { modal->OnClickZhtw(); });

    // The icons given to these rows are only a start; OnEnable sets the right ones.
    modal->_bgmImage = SettingButton(SettingRow(frame, 0, "bgm"), "MenuBgmButton", "icon_sound_0",
                                     [modal] { modal->OnClickBgm(); });
    modal->_seImage = SettingButton(SettingRow(frame, 1, "se"), "MenuSeButton", "icon_sound_0",
                                    [modal] { modal->OnClickSe(); });
    modal->_voiceImage = SettingButton(SettingRow(frame, 2, "voice"), "MenuVoiceButton", "icon_sound_0",
                                       [modal] { modal->OnClickVoice(); });
    modal->_qualityImage = SettingButton(SettingRow(frame, 3, "quality"), "MenuQualityButton", "icon_quality_low",
                                         [modal] { modal->OnClickQuality(); });
    modal->_shownameImage = SettingButton(SettingRow(frame, 4, "showname"), "MenuShownameButton", "icon_showname_on",
                                          [modal] { modal->OnClickShowname(); });
    // This row passes no click handler and keeps no Image in the modal; the ScreenLockButton added
    // to the same object has charge of it.
    Image* lock = SettingButton(SettingRow(frame, 5, "rotation_lock"), "MenuScreenLockButton", "icon_screen_rotate", {});
    SceneObject* lockButton = lock->gameObject();
    modal->_screenLock = lockButton->AddComponent<ScreenLockButton>();
    // The crossed icon lies over the plain one at the same size, and the component gets a pointer
    // to it.
    modal->_screenLock->_disableImage = Decal("Locked", lockButton, CENTER, {0, 0}, SETTING_ICON, "icon_screen_rotate_x");

    modal->_privacyButton = TextButton("MenuPrivacyButton", frame, TOP, {190, -150}, {150, 50}, "button_blue", "",
                                       [modal] { modal->Privacy(); });
    LocalizedText::Bind(CaptionOf(modal->_privacyButton), "privacy");
    // The three bottom buttons are 196 wide at steps of 204, so 8 apart. OnEnable may hide the
    // left and right ones; the middle one keeps its place.
    modal->_cloudSaveButton = TextButton("MenuCloudSaveButton", frame, BOTTOM, {-204, 74}, {196, 84}, "button_green", "",
                                         [modal] { modal->OpenCloudSave(); });
    LocalizedText::Bind(CaptionOf(modal->_cloudSaveButton), "cloudsave");
    modal->_reviewButton = TextButton("MenuReviewButton", frame, BOTTOM, {0, 74}, {196, 84}, "button_blue", "",
                                      [modal] { modal->Review(); });
    LocalizedText::Bind(CaptionOf(modal->_reviewButton), "review");
    modal->_webButton = TextButton("MenuWebButton", frame, BOTTOM, {204, 74}, {196, 84}, "button_orange", "",
                                   [modal] { modal->OpenWebPage(); });
    LocalizedText::Bind(CaptionOf(modal->_webButton), "web_page");
    return modal;
}
