#pragma once
// Where the game keeps its files: the persistent data directory ($XDG_DATA_HOME/hopisle, else
// ~/.local/share/hopisle; --data-dir and tests override it) and the read-only assets.
#include <string>

class StoragePaths {
public:
    static std::string DataDir();
    static void SetDataDir(const std::string& dir);   // empty: back to the default
    // A file under the assets folder: beside the program when installed, else the source tree.
    static std::string AssetPath(const std::string& relative);
};
