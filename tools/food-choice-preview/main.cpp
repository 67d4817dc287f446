// food-choice-preview: the food choice of a new farm, open over a returning island in the real
// game, written as a PNG (under Xvfb without a screen).
//
//   food-choice-preview --screenshot FILE [--food K] [--lv N] [--tile X Z] [--detail] [--lang 10|22|41]
//                       [--size WxH]
//
// A first run makes the island in a fresh temporary data folder and saves it at level N; the second run
// loads it, opens the dialog as a chosen placement marker does and centres food K.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup/GameStartup.h"
#include "engine/core/Engine.h"
#include "engine/platform/StoragePaths.h"
#include "engine/ui/ScrollList.h"
#include "game/core/GameIdentity.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmSelectListModal.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "tests/support/TempDataDir.h"

namespace {
struct Settings {
    int food = 4;
    int lv = 30;
    int x = 9, z = 9;
    int lang = 10;   // English; 22 Japanese, 41 Traditional Chinese
    bool detail = false;
};

constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";

// Once the island has loaded: the dialog on the tile, as a chosen marker opens it.
void OpenWhenLoaded(const Settings& s) {
    auto frames = std::make_shared<int>(0);
    Engine::AddHook(Engine::Phase::AfterUpdate, [s, frames] {
        GameManager* gm = GameManager::InstanceOrNull();
        if (!gm || !gm->IsDoneLoading() || ++*frames != 30) return;
        DialogKit::Open(FarmSelectListModal::NAME);
        auto* modal = DialogKit::Find<FarmSelectListModal>(FarmSelectListModal::NAME);
        if (!modal) return;
        modal->SetTile(s.x, s.z);
        modal->SetCanCreateTree();
        modal->_loopListView->SetListItemCount(19);
        modal->_loopListView->MovePanelToItemIndex(s.food);
        if (s.detail) modal->SbowDetail();
    });
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    Settings settings;
    GameStartup::Config config;
    config.window = true;
    config.windowOptions.title = "food-choice-preview";
    config.windowOptions.fitToDesktop = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], error;
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (arg == "--food") settings.food = next();
        else if (arg == "--lv") settings.lv = next();
        else if (arg == "--tile") settings.x = next(), settings.z = next();
        else if (arg == "--detail") settings.detail = true;
        else if (arg == "--lang") settings.lang = next();
        else if (!ParseWindowedOption(argc, argv, i, config.windowOptions, &error) || !error.empty()) {
            std::fprintf(stderr, "food-choice-preview: %s\n",
                         error.empty() ? ("unknown option " + arg).c_str() : error.c_str());
            return 2;
        }
    }
    if (config.windowOptions.screenshotPath.empty()) {
        std::fprintf(stderr, "food-choice-preview: --screenshot FILE is needed\n");
        return 2;
    }
    TempDataDir data{"food-choice-preview"};
    StoragePaths::SetDataDir(data.String());
    {
        // The first run: a new island, saved twice so that the next run returns to it.
        GameStartup::SetClock(CLOCK, true);
        GameStartup first(GameStartup::Config{});
        first.Loop().RunSeconds(6);
        PlayerData::Instance()->_lv = settings.lv;   // a player well on
        PlayerData::Instance()->_silver = 25000;
        PlayerData::Instance()->SetLang(settings.lang);
        PlayerData::Instance()->Save();
        first.Loop().Quit();
    }
    PlayerData::ResetInstanceForTests();
    Engine::Reset();
    GameStartup::SetClock(CLOCK, true);
    config.windowOptions.screenshotFrames = 60 * 9;
    GameStartup game(config);
    if (!game.Ready()) return 1;
    OpenWhenLoaded(settings);
    return game.Play();
}
