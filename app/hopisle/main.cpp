// Hop Isle: the game program.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/StoragePaths.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"

namespace {
void PrintUsage() {
    std::puts(
        "usage: hopisle [--data-dir DIR] [--headless]\n"
        "  --data-dir DIR  keep the save file and the log in DIR\n"
        "  --headless      start the game with no window");
}
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            StoragePaths::SetDataDir(argv[++i]);
        } else if (arg == "--headless") {
            // The window arrives with the screen; every start is headless until then.
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "hopisle: unknown option %s\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }

    std::error_code ec;
    std::filesystem::create_directories(StoragePaths::DataDir(), ec);
    Log::OpenFile(StoragePaths::DataDir() + "/hopisle.log");

    PlayerData* record = PlayerData::Instance();
    const std::string savePath = DataBank::Open().SaveFilePath("player");
    if (const SaveFileError* failure = PlayerData::LoadFailure()) {
        std::fprintf(stderr, "hopisle: %s\nThe file was left as it is.\n", failure->what());
        return 1;
    }
    std::printf("Hop Isle save file: %s (%s)\n", savePath.c_str(),
                std::filesystem::exists(savePath, ec) ? "found" : "not written yet");
    std::printf("Player level %d, silver %lld, gold %lld\n", record->_lv, static_cast<long long>(record->_silver),
                static_cast<long long>(record->_gold));
    return 0;
}
