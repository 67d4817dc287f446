// Hop Isle: the game program.
#include <cstdio>
#include <string>

#include "engine/platform/StoragePaths.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) StoragePaths::SetDataDir(argv[++i]);
    }
    std::printf("Hop Isle data directory: %s\n", StoragePaths::DataDir().c_str());
    return 0;
}
