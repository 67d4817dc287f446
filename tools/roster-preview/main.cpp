// roster-preview: the bunny list, or a bunny's page, open over the island of a data folder in
// the real game, written as a PNG (under Xvfb without a screen). Give it a copy of the folder:
// the game saves into it.
//
//   roster-preview --data-dir DIR --screenshot FILE [--kind K] [--detail] [--edit] [--lang 10|22|41]
//                  [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/startup/GameStartup.h"
#include "engine/core/Engine.h"
#include "engine/platform/StoragePaths.h"
#include "engine/ui/ScrollList.h"
#include "game/bunnies/CharaDetailModal.h"
#include "game/bunnies/CharaListSnapModal.h"
#include "game/core/GameIdentity.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"

namespace {
struct Settings {
    int kind = 1;
    int lang = 0;   // 0: as saved; 10 English, 22 Japanese, 41 Traditional Chinese
    bool detail = false;
    bool edit = false;
};

constexpr const char* CLOCK = "2026-12-25T10:00:00+09:00";

// Once the island has loaded: the list from the main screen's button, then the kind's page.
void OpenWhenLoaded(const Settings& s) {
    auto frames = std::make_shared<int>(0);
    Engine::AddHook(Engine::Phase::AfterUpdate, [s, frames] {
        GameManager* gm = GameManager::InstanceOrNull();
        if (!gm || !gm->IsDoneLoading()) return;
        ++*frames;
        if (*frames == 30) {
            if (s.lang) PlayerData::Instance()->SetLang(s.lang);
            CharaListSnapModal::OpenFromButton();
        }
        auto* list = DialogKit::Find<CharaListSnapModal>(CharaListSnapModal::NAME);
        if (!list) return;
        if (*frames == 32) list->_loopListView->MovePanelToItemIndex(s.kind);
        if (*frames == 60 && s.detail) CharaDetailModal::OpenFor(s.kind, list);
        if (*frames == 62 && s.edit)
            if (auto* detail = DialogKit::Find<CharaDetailModal>(CharaDetailModal::NAME)) detail->OnClickEditName();
    });
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    Settings settings;
    GameStartup::Config config;
    config.window = true;
    config.windowOptions.title = "roster-preview";
    config.windowOptions.fitToDesktop = false;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], error;
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (arg == "--kind") settings.kind = next();
        else if (arg == "--detail") settings.detail = true;
        else if (arg == "--edit") settings.detail = settings.edit = true;
        else if (arg == "--lang") settings.lang = next();
        else if (arg == "--data-dir" && i + 1 < argc) dataDir = argv[++i];
        else if (!ParseWindowedOption(argc, argv, i, config.windowOptions, &error) || !error.empty()) {
            std::fprintf(stderr, "roster-preview: %s\n", error.empty() ? ("unknown option " + arg).c_str() : error.c_str());
            return 2;
        }
    }
    if (config.windowOptions.screenshotPath.empty() || dataDir.empty()) {
        std::fprintf(stderr, "roster-preview: --data-dir DIR and --screenshot FILE are needed\n");
        return 2;
    }
    StoragePaths::SetDataDir(dataDir);
    GameStartup::SetClock(CLOCK, true);
    config.windowOptions.screenshotFrames = 60 * 9;
    GameStartup game(config);
    if (!game.Ready()) return 1;
    OpenWhenLoaded(settings);
    return game.Play();
}
