// food-list-preview: a returning island in the real game with the food dialog open, or with
// food dropped from the food button, written as a PNG (under Xvfb without a screen).
//
//   food-list-preview --data-dir DIR --screenshot FILE [--food K] [--drop N] [--hunt] [--help-page] [--sky]
//                     [--lang 10|22|41] [--size WxH]
//
// DIR is played as it is (copy a save folder first). --drop N taps the food button N times with
// food K chosen and leaves the dialog shut; otherwise the dialog opens centred on food K, as the
// visitor event shows it with --hunt; --sky looks low across the sea at the clouds.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/startup/GameStartup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyGradient.h"
#include "engine/ui/ScrollList.h"
#include "game/bunnies/FoodButton.h"
#include "game/bunnies/FoodListSnapModal.h"
#include "game/bunnies/GrazingHelp.h"
#include "game/core/GameIdentity.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"

namespace {
struct Settings {
    int food = 0;
    int drop = 0;
    int lang = 0;   // 0 keeps the save's; 10 English, 22 Japanese, 41 Traditional Chinese
    bool hunt = false;
    bool help = false;
    bool sky = false;   // a low look across the sea at the clouds
};

constexpr const char* CLOCK = "2026-12-25T10:00:00+09:00";

void ActWhenLoaded(const Settings& s) {
    auto frames = std::make_shared<int>(0);
    Engine::AddHook(Engine::Phase::AfterUpdate, [s, frames] {
        GameManager* gm = GameManager::InstanceOrNull();
        if (!gm || !gm->IsDoneLoading()) return;
        ++*frames;
        if (*frames == 20 && s.lang) PlayerData::Instance()->SetLang(s.lang);
        if (*frames == 30 && s.drop == 0 && !s.sky) {
            if (s.hunt) gm->cameraState = CameraState::HUNT;
            auto* modal = DialogKit::Find<FoodListSnapModal>(FoodListSnapModal::NAME);
            if (!modal) return;
            PlayerData::Instance()->SetCurrentChoiceFood(s.food);
            modal->Open();
        }
        if (*frames == 25 && s.sky)
            if (SceneObject* eye = SceneObject::Find("Main Camera")) {
                for (Component* c : eye->GetComponents<Component>())
                    if (!dynamic_cast<Camera*>(c) && !dynamic_cast<SkyGradient*>(c)) c->SetEnabled(false);
                eye->SetPosition({30.0f, 14.0f, -40.0f});
                eye->LookAt({30.0f, 22.0f, 60.0f});
            }
        if (*frames == 40 && s.help)
            if (auto* help = DialogKit::Find<GrazingHelp>(GrazingHelp::NAME)) help->Open();
        // Unfold the action group so the food button shows, then drop one a few frames apart.
        if (*frames == 30 && s.drop > 0) {
            PlayerData::Instance()->SetCurrentChoiceFood(s.food);
            if (auto* button = FoodButton::InstanceOrNull()) button->ShowIcon();
            if (UIManager* ui = UIManager::InstanceOrNull()) ui->ClickOpenChara();
        }
        if (s.drop > 0 && *frames > 40 && *frames <= 40 + s.drop * 10 && *frames % 10 == 0)
            if (auto* button = FoodButton::InstanceOrNull()) button->OnClick();
    });
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    Settings settings;
    GameStartup::Config config;
    config.window = true;
    config.windowOptions.title = "food-list-preview";
    config.windowOptions.fitToDesktop = false;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], error;
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (arg == "--food") settings.food = next();
        else if (arg == "--drop") settings.drop = next();
        else if (arg == "--hunt") settings.hunt = true;
        else if (arg == "--help-page") settings.help = true;
        else if (arg == "--sky") settings.sky = true;
        else if (arg == "--lang") settings.lang = next();
        else if (arg == "--data-dir" && i + 1 < argc) dataDir = argv[++i];
        else if (!ParseWindowedOption(argc, argv, i, config.windowOptions, &error) || !error.empty()) {
            std::fprintf(stderr, "food-list-preview: %s\n",
                         error.empty() ? ("unknown option " + arg).c_str() : error.c_str());
            return 2;
        }
    }
    if (config.windowOptions.screenshotPath.empty() || dataDir.empty()) {
        std::fprintf(stderr, "food-list-preview: --data-dir DIR and --screenshot FILE are needed\n");
        return 2;
    }
    StoragePaths::SetDataDir(dataDir);
    GameStartup::SetClock(CLOCK, true);
    config.windowOptions.screenshotFrames = 60 * 8;
    GameStartup game(config);
    if (!game.Ready()) return 1;
    ActWhenLoaded(settings);
    return game.Play();
}
