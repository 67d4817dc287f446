// visitor-preview: the stand view over the island of a data folder in the real game, with the
// visitor's request, the new-bunny card, the gift or the offer to call the visitor early open,
// written as a PNG (under Xvfb without a screen). Give it a copy of the folder: the game saves
// into it. A visitor shows when the save has one at the stand.
//
//   visitor-preview --data-dir DIR --screenshot FILE [--show stand|tap|request|new|gift|time]
//                   [--lang 10|22|41] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/startup/GameStartup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/StoragePaths.h"
#include "game/core/GameIdentity.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/UIManager.h"
#include "game/visitors/HuntCharaFollowUIController.h"
#include "game/visitors/PlayerHunt.h"
#include "game/visitors/VisitorStand.h"

namespace {
constexpr const char* CLOCK = "2026-12-25T10:00:00+09:00";

HuntCharaFollowUIController* Overlay() {
    SceneObject* o = SceneObject::FindWithTag("Hunt_0");
    PlayerHunt* hunt = o ? o->GetComponent<PlayerHunt>() : nullptr;
    return hunt ? hunt->_ui : nullptr;
}

// Once the island has loaded: into the stand view, then what was asked for.
void OpenWhenLoaded(const std::string& show, int lang) {
    auto frames = std::make_shared<int>(0);
    Engine::AddHook(Engine::Phase::AfterUpdate, [show, lang, frames] {
        GameManager* gm = GameManager::InstanceOrNull();
        if (!gm || !gm->IsDoneLoading()) return;
        ++*frames;
        if (*frames == 2) {
            if (lang) PlayerData::Instance()->SetLang(lang);
            if (show == "gift") return VisitorStand::OpenGift();
            if (show == "time") return VisitorStand::OpenReducedTime();
            VisitorStand::OnClickHunt();
        }
        if (*frames == 130 && (show == "tap" || show == "request" || show == "new"))
            if (HuntCharaFollowUIController* ui = Overlay()) ui->OnClick();
        // The request is drawn by chance: asked for here, it is brought on.
        if (*frames == 400 && show == "request" && Overlay()) {
            gm->SetHuntStatus(GameManager::HuntStatus::HOPE);
            if (UIManager* ui = UIManager::InstanceOrNull()) ui->OpenUpChaceModal();
        }
        if (*frames == 400 && show == "new" && Overlay()) Overlay()->ShowNewBunnyModal();
    });
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    std::string show = "stand", dataDir;
    int lang = 0;
    GameStartup::Config config;
    config.window = true;
    config.windowOptions.title = "visitor-preview";
    config.windowOptions.fitToDesktop = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], error;
        if (arg == "--show" && i + 1 < argc) show = argv[++i];
        else if (arg == "--lang" && i + 1 < argc) lang = std::atoi(argv[++i]);
        else if (arg == "--data-dir" && i + 1 < argc) dataDir = argv[++i];
        else if (!ParseWindowedOption(argc, argv, i, config.windowOptions, &error) || !error.empty()) {
            std::fprintf(stderr, "visitor-preview: %s\n", error.empty() ? ("unknown option " + arg).c_str() : error.c_str());
            return 2;
        }
    }
    if (config.windowOptions.screenshotPath.empty() || dataDir.empty()) {
        std::fprintf(stderr, "visitor-preview: --data-dir DIR and --screenshot FILE are needed\n");
        return 2;
    }
    StoragePaths::SetDataDir(dataDir);
    GameStartup::SetClock(CLOCK, true);
    config.windowOptions.screenshotFrames = 60 * 14;
    GameStartup game(config);
    if (!game.Ready()) return 1;
    OpenWhenLoaded(show, lang);
    return game.Play();
}
