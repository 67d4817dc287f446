#pragma once
// The settings menu of the main screen: the language, the music, sound and voice volumes, the
// picture quality, bunny names, the rotation lock, and the ways to the cloud save and to the
// game's web page. Every change is kept in the player record and saved at once.
#include <string>

#include "game/ui/Modal.h"

class Image;
class SceneObject;
class ScreenLockButton;

class MenuModal : public Modal {
public:
    static constexpr const char* NAME = "MenuModal";
    static constexpr const char* CLOUD_SAVE_MODAL = "CloudSaveModal";
    static constexpr const char* WEB_PAGE_PATH = "/lorvi/";

    // Builds the dialog under the dialog container.
    static MenuModal* Build();

    void OnClickJa();
    void OnClickEn();
    void OnClickZhtw();
    void OnClickQuality();
    void OnClickShowname();
    void OnClickBgm();
    void OnClickSe();
    void OnClickVoice();
    // Hands over to the cloud save dialog; the menu stays when there is none.
    void OpenCloudSave();
    // The game's web page in the device's browser.
    void OpenWebPage();
    void Privacy();   // the privacy policy in the browser
    void Review();    // the game's page in the store
    void CloseCallBack() override;

    // A volume press: 0 -> -80 -> -20 -> -10 -> 0; a value off the steps goes to -80.
    static int NextVolume(float volume);
    // The picture of a stored volume; "" for a value off the steps.
    static std::string VolumeSprite(float volume);
    // Quality level 0 or 1 on the screen: picture quality and frame rate (30 or 60).
    static void ApplyQuality(int level);

    SceneObject* _jaButton = nullptr;
    SceneObject* _enButton = nullptr;
    SceneObject* _zhtwButton = nullptr;
    Image* _bgmImage = nullptr;
    Image* _seImage = nullptr;
    Image* _voiceImage = nullptr;
    Image* _qualityImage = nullptr;
    Image* _shownameImage = nullptr;
    ScreenLockButton* _screenLock = nullptr;
    SceneObject* _cloudSaveButton = nullptr;
    SceneObject* _webButton = nullptr;
    SceneObject* _privacyButton = nullptr;   // offered in Japanese only
    SceneObject* _reviewButton = nullptr;

protected:
    void OnEnable() override;

private:
    void SetLanguage(int lang);
    void ShowLanguage();
    void ShowSprites();
};
