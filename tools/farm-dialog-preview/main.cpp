// farm-dialog-preview: plays the game on a data folder and opens one of the farm dialogs once the
// island is up, to look at its layout over the real island.
//
//   farm-dialog-preview --data-dir DIR [--clock ISO] [--dialog NAME] [--farm X,Z]
//                       [--screenshot FILE [--frames N]] [--size WxH]
// NAME: detail (the default), develop, select, moving, confirm-move, confirm-remove. The farm
// shown is the first one of the grid unless --farm names it. The save in DIR is played as it is
// and written back on quitting like the game's.
#include <cstdio>
#include <string>

#include "app/startup/GameStartup.h"
#include "engine/platform/StoragePaths.h"
#include "game/core/GameIdentity.h"
#include "game/core/GameManager.h"
#include "game/farm/DevelopSelectModal.h"
#include "game/farm/FarmDestroyConfirmModal.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmMovingConfirmModal.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: farm-dialog-preview --data-dir DIR [--clock ISO] [--dialog detail|develop|select|moving|"
                 "confirm-move|confirm-remove] [--farm X,Z] [--screenshot FILE [--frames N]] [--size WxH]\n");
    return 2;
}

void OpenDialog(const std::string& dialog, int x, int z) {
    auto* detail = DialogKit::Find<FarmDetailModal>(FarmDetailModal::NAME);
    if (dialog == "detail" && detail) {
        detail->gameObject()->SetActive(true);
        detail->Init(x, z);
    } else if (dialog == "develop") {
        DevelopSelectModal::OpenFromButton();
    } else if (dialog == "select") {
        DialogKit::Open("FarmSelectModal");
    } else if (dialog == "moving" && detail) {
        detail->gameObject()->SetActive(true);
        detail->Init(x, z);
        detail->ShowMovingWindow();
    } else if (dialog == "confirm-move") {
        GameManager::Instance()->SetPrevMovingPos(x, z);
        if (auto* m = DialogKit::Find<FarmMovingConfirmModal>(FarmMovingConfirmModal::NAME)) {
            m->gameObject()->SetActive(true);
            m->SetNextPosition(9, 9);
        }
    } else if (dialog == "confirm-remove" && detail) {
        detail->gameObject()->SetActive(true);
        detail->Init(x, z);
        detail->DeleteOnClick();
    }
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    GameStartup::Config config;
    config.window = true;
    config.windowOptions.title = "Hop Isle farm dialogs";
    std::string clock, dialog = "detail";
    int farmX = -1, farmZ = -1;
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
        else if (arg == "--dialog") dialog = value;
        else if (arg == "--farm") {
            if (std::sscanf(value.c_str(), "%d,%d", &farmX, &farmZ) != 2) return Usage();
        } else return Usage();
    }
    if (!dataDir) return Usage();
    if (!GameStartup::SetClock(clock, GameStartup::FixedStep(config))) return Usage();
    PlayerData::Instance();
    GameStartup game(config);
    if (!game.Ready()) return 1;
    if (!game.Loop().RunUntil([] { return GameManager::InstanceOrNull() && GameManager::Instance()->IsDoneLoading(); }, 20))
        return std::fprintf(stderr, "farm-dialog-preview: the island did not load\n"), 1;
    game.Loop().RunSeconds(1);
    TileManager* tiles = TileManager::Instance();
    for (int x = 0; x < TileManager::TILE_ROW_NUM && farmX < 0; ++x)
        for (int z = 0; z < TileManager::TILE_ROW_NUM && farmX < 0; ++z)
            if (tiles->GetMapData(x, z)->type == MapData::TYPE_FARM) farmX = x, farmZ = z;
    OpenDialog(dialog, farmX, farmZ);
    game.Loop().RunFrames(2);
    Modal* shown = nullptr;
    if (SceneObject* container = DialogKit::Container())
        for (int i = 0; i < container->ChildCount() && !shown; ++i)
            if (Modal* m = container->GetChild(i)->GetComponent<Modal>(); m && m->IsShown()) shown = m;
    std::printf("farm %d,%d; dialog shown: %s\n", farmX, farmZ, shown ? shown->gameObject()->GetName().c_str() : "none");
    return game.Play();
}
