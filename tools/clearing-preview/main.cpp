// clearing-preview: plays the island from a data folder, opens the clearing banner and, with
// --confirm, holds the cube over X Z to bring up the confirmation (--buy: and taps its button,
// for the offer of another clearing); then writes the frame.
//
//   clearing-preview --data-dir DIR --screenshot FILE [--clock ISO] [--confirm X Z [--buy]] [--size WxH]
// The save in DIR is played like the game plays it, and saved on the way out.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup/GameStartup.h"
#include "engine/platform/StoragePaths.h"
#include "game/core/GameIdentity.h"
#include "game/core/ScenarioScript.h"
#include "game/farm/ClearingModals.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"

int main(int argc, char** argv) {
    GameIdentity::Apply();
    GameStartup::Config config;
    config.window = true;
    std::string clock = "2026-12-23T12:30:00+09:00";
    std::string hold;
    bool buy = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string error;
        if (ParseWindowedOption(argc, argv, i, config.windowOptions, &error)) {
            if (!error.empty()) {
                std::fprintf(stderr, "clearing-preview: %s\n", error.c_str());
                return 2;
            }
        } else if (arg == "--data-dir" && i + 1 < argc) {
            StoragePaths::SetDataDir(argv[++i]);
        } else if (arg == "--clock" && i + 1 < argc) {
            clock = argv[++i];
        } else if (arg == "--confirm" && i + 2 < argc) {
            hold = std::string("longpress-tile ") + argv[i + 1] + " " + argv[i + 2] + " 1\n";
            i += 2;
        } else if (arg == "--buy") {
            buy = true;
        } else {
            std::fprintf(stderr,
                         "usage: clearing-preview --data-dir DIR --screenshot FILE [--clock ISO] [--confirm X Z [--buy]]\n");
            return 2;
        }
    }
    if (config.windowOptions.screenshotPath.empty()) {
        std::fprintf(stderr, "clearing-preview: --screenshot FILE is needed\n");
        return 2;
    }
    config.windowOptions.screenshotFrames = 10;
    if (!GameStartup::SetClock(clock, true)) return 2;
    PlayerData::Instance();
    GameStartup game(config);
    if (!game.Ready()) return 1;
    game.Loop().RunSeconds(6);
    if (!DialogKit::Open(ClearingSelectModal::NAME)) {
        std::fprintf(stderr, "clearing-preview: the island has no clearing banner\n");
        return 1;
    }
    game.Loop().RunSeconds(0.5f);
    if (buy) hold += "tap ClearingOkButton\n";
    if (!hold.empty()) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Parse(hold, script, error) || !script.Run(game.Loop(), error)) {
            std::fprintf(stderr, "clearing-preview: %s\n", error.c_str());
            return 1;
        }
    }
    return game.Play();
}
