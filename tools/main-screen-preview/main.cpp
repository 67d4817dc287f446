// main-screen-preview: the main screen (header, info row, base row, fold-out groups, toasts) over
// a plain sky, with a made-up record so that every kind of element has something to show.
//
//   main-screen-preview [--screenshot FILE [--frames N]] [--size WxH] [--open] [--hunt] [--toasts]
//                       [--hidden]
// --open unfolds both button groups, --hunt shows the visitor-event layout, --toasts shows the
// three toasts and the level-up banner, --hidden presses the hide-buttons toggle.
// The record lives in a fresh temporary data directory; nothing of the player's is read or written.
#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include("assets/AssetCatalog.h")
#include "assets/AssetCatalog.h"
#define HOPISLE_HAS_GAME_ASSETS 1
#endif
#include "engine/app/WindowedRun.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyGradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraState.h"
#include "game/core/GameIdentity.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/MainScreenLayout.h"
#include "game/ui/Toast.h"
#include "game/ui/ToastCoin.h"
#include "game/ui/UIManager.h"
#include "game/ui/WarningToast.h"
#include "tests/support/TempDataDir.h"

namespace {
struct PreviewSettings {
    bool open = false;
    bool hunt = false;
    bool toasts = false;
    bool hidden = false;
};

// Plays the chosen screen states once the screen has started and the info row has filled in.
class PreviewDriver : public Component {
public:
    PreviewSettings settings;
    GameManager* gm = nullptr;

    void Start() override {
        UIManager* ui = UIManager::Instance();
        ui->ChangeCameraButtonImage();
        Schedule("Play", 1.2f, [this, ui] {
            if (settings.open) {
                ui->ClickOpenMove();
                ui->ClickOpenChara();
            }
            if (settings.hunt) {
                gm->cameraState = CameraState::HUNT;
                ui->HuntMode(true);
            }
            if (settings.hidden) ui->UIButtonOnOffManual();
            if (settings.toasts) {
                gm->_toast->GetComponent<Toast>()->SetText("A visitor is on the way!");
                gm->_toast->SetActive(true);
                gm->_warningToast->GetComponent<WarningToast>()->SetText("Not enough silver");
                gm->_warningToast->GetComponent<WarningToast>()->Show();
                auto* coin = gm->_toastCoin->GetComponent<ToastCoin>();
                coin->SetText("Clear this tile");
                coin->SetPrice("1,200");
                gm->_toastCoin->SetActive(true);
                gm->_lvupImage->SetActive(true);
            }
        });
    }
};

void BuildPreview(const PreviewSettings& settings) {
    Screen::targetFrameRate = 60;   // 120 frames of a screenshot run: 2 s of play
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<SkyGradient>();

    // A record with something in every corner of the screen: past the tutorial, level 12,
    // a visitor on its way, a gift and a level-up bonus waiting, an achievement to claim.
    PlayerData& record = *PlayerData::Instance();
    record._tutorialState = 150;
    record._lv = 12;
    record._exp = 37;
    record._receiveLvUpBonus = 10;
    record._silver = 123456;
    record._gold = 1280;
    record._moonCoin = 42;
    record._foodNum[size_t(record._currentChoiceFood)] = 25;
    record._foodTime[0] = int(DeviceClock::NowUtcMs() / 1000);
    record._spawnTime = 600;
    record._receivedGift[0] = 0;

    // The game manager only lends its header references here; it never wakes.
    SceneObject* managerObject = SceneObject::Create("GameManager");
    managerObject->SetActive(false);
    GameManager* gm = managerObject->AddComponent<GameManager>();
    SceneObject* screen = MainScreenLayout::Build(*gm);
    gm->_silverText->text = "123,456";
    gm->_goldText->text = "1,280";
    gm->_moonCoinText->text = "42";
    gm->_lv->text = "12";
    gm->_expText->text = "37 / 120";
    gm->_bar->fillAmount = 37.0f / 120.0f;
    gm->_foodNumText->text = "25";
    screen->SetActive(true);

    SceneObject* driverObject = SceneObject::Create("PreviewDriver");
    auto* driver = driverObject->AddComponent<PreviewDriver>();
    driver->settings = settings;
    driver->gm = gm;
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    WindowedOptions options;
    options.title = "Hop Isle main screen";
    options.screenshotFrames = 120;
    PreviewSettings settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (ParseWindowedOption(argc, argv, i, options)) continue;
        if (arg == "--open") settings.open = true;
        else if (arg == "--hunt") settings.hunt = true;
        else if (arg == "--toasts") settings.toasts = true;
        else if (arg == "--hidden") settings.hidden = true;
        else {
            std::fprintf(stderr,
                         "usage: main-screen-preview [--screenshot FILE [--frames N]] [--size WxH] [--open] [--hunt] "
                         "[--toasts] [--hidden]\n");
            return 2;
        }
    }
    const TempDataDir dataDir("main-screen-preview");   // the preview's record, gone with the run
#ifdef HOPISLE_HAS_GAME_ASSETS
    RegisterGameAssets();
#endif
    return RunWindowed(options, [&] { BuildPreview(settings); });
}
