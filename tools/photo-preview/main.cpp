// photo-preview: plays the game on a data folder and, once the island is up, enters photo mode
// (the viewfinder over the island) or takes a photo with the frame moved by --offset, to look at
// them over the real island; it prints where the photo file is.
//
//   photo-preview --data-dir DIR [--clock ISO] [--view finder|photo] [--offset DX,DY]
//                 [--screenshot FILE [--frames N]] [--size WxH]
// The save in DIR is played as it is and written back on quitting like the game's.
#include <cstdio>
#include <string>

#include "app/startup/GameStartup.h"
#include "engine/platform/StoragePaths.h"
#include "game/core/GameIdentity.h"
#include "game/core/GameManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/PhotoDialogs.h"
#include "game/ui/PhotoFinder.h"
#include "game/ui/UIManager.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: photo-preview --data-dir DIR [--clock ISO] [--view finder|photo] [--offset DX,DY] "
                 "[--screenshot FILE [--frames N]] [--size WxH]\n");
    return 2;
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    GameStartup::Config config;
    config.window = true;
    config.windowOptions.title = "Hop Isle photo";
    std::string clock, view = "finder";
    float dx = 0, dy = 0;
    bool dataDir = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string error;
        if (ParseWindowedOption(argc, argv, i, config.windowOptions, &error)) {
            if (!error.empty()) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        if (arg == "--data-dir") StoragePaths::SetDataDir(value), dataDir = true;
        else if (arg == "--clock") clock = value;
        else if (arg == "--view") view = value;
        else if (arg == "--offset" && std::sscanf(value.c_str(), "%f,%f", &dx, &dy) == 2) continue;
        else return Usage();
    }
    if (!dataDir || (view != "finder" && view != "photo")) return Usage();
    if (!GameStartup::SetClock(clock, GameStartup::FixedStep(config))) return Usage();
    GameStartup game(config);
    if (!game.Ready()) return 1;
    if (!game.Loop().RunUntil([] { return GameManager::InstanceOrNull() && GameManager::Instance()->IsDoneLoading(); }, 20))
        return std::fprintf(stderr, "photo-preview: the island did not load\n"), 1;
    game.Loop().RunSeconds(1);
    Finder* finder = Finder::InstanceOrNull();
    UIManager* ui = UIManager::InstanceOrNull();
    if (!finder || !ui || !ui->_screenShotButton) return std::fprintf(stderr, "photo-preview: no photo mode\n"), 1;
    ui->_screenShotButton->GetComponent<ScreenShotButton>()->OnClick();
    game.Loop().RunFrames(2);
    finder->MoveTo(finder->Position() + glm::vec2(dx, dy));
    game.Loop().RunFrames(2);
    if (view == "photo") {
        finder->OnPointerDown();
        finder->OnClick();
        game.Loop().RunSeconds(1.5f);
        auto* share = DialogKit::Find<ShareModal>(ShareModal::NAME);
        if (!share || !share->IsShown()) return std::fprintf(stderr, "photo-preview: no photo was taken\n"), 1;
    }
    std::printf("photo file: %s\n", Finder::GetScreenShotName().c_str());
    return game.Play();
}
