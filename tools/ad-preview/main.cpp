// ad-preview: plays the game on a data folder and, once the island is up and an ad is loaded,
// opens what is asked for, to look at it over the real island.
//
//   ad-preview --data-dir DIR [--clock ISO] [--view NAME] [--screenshot FILE [--frames N]] [--size WxH]
// NAME: island (the ad helper and its badge; the default), offer (the ad offer dialog), thanks
// (the dialog after the reward), card (the desktop's test ad, some seconds in), bonus (the
// level-up bonus for the next level; it is paid). The save in DIR is played as it is and written
// back on quitting like the game's.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/startup/GameStartup.h"
#include "engine/platform/StoragePaths.h"
#include "game/core/GameIdentity.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/AdModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LvUpBonusModal.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: ad-preview --data-dir DIR [--clock ISO] [--view island|offer|thanks|card|bonus] "
                 "[--screenshot FILE [--frames N]] [--size WxH]\n");
    return 2;
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    GameStartup::Config config;
    config.window = true;
    config.windowOptions.title = "Hop Isle ads";
    std::string clock, view = "island";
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
        else return Usage();
    }
    if (!dataDir || (view != "island" && view != "offer" && view != "thanks" && view != "card" && view != "bonus"))
        return Usage();
    if (!GameStartup::SetClock(clock, GameStartup::FixedStep(config))) return Usage();
    PlayerData* record = PlayerData::Instance();
    record->_movieTime = 0;   // the badge shows whenever an ad was last watched
    GameStartup game(config);
    if (!game.Ready()) return 1;
    if (!game.Loop().RunUntil([] { return GameManager::InstanceOrNull() && GameManager::Instance()->IsDoneLoading(); }, 20))
        return std::fprintf(stderr, "ad-preview: the island did not load\n"), 1;
    // The ad loads on a worker thread in real time, whatever the step.
    for (int i = 0; i < 1000 && !AdManager::IsLoaded(); ++i) {
        game.Loop().RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    game.Loop().RunSeconds(1);
    auto* offer = DialogKit::Find<AdModal>(AdModal::NAME);
    if (view == "offer" && offer) offer->Open();
    if (view == "thanks" && offer) offer->End();
    if (view == "card" && offer) {
        offer->Open();
        game.Loop().RunFrames(2);
        offer->Show();
        game.Loop().RunSeconds(4);
    }
    if (view == "bonus") {
        if (!record->CanReceiveLevelUpBonus()) record->_receiveLvUpBonus = record->GetLevel() - 1;
        LvUpBonusModal::OpenFromLetter();
    }
    game.Loop().RunFrames(2);
    std::printf("ad loaded: %s; view: %s\n", AdManager::IsLoaded() ? "yes" : "no", view.c_str());
    return game.Play();
}
