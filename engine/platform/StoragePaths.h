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

// One process at a time per data directory: an exclusive lock (flock) on "<dir>/hopisle.lock",
// held while the object lives. The lock goes with the process, so a crash never leaves the
// directory locked. Two locks on one directory exclude each other in one process too.
class DataDirLock {
public:
    static constexpr const char* FILE_NAME = "hopisle.lock";

    // Creates the directory when needed and tries once, without waiting.
    explicit DataDirLock(const std::string& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool Held() const { return _fd >= 0; }
    // Why the lock is not held: another process has it, or the file could not be made.
    const std::string& Error() const { return _error; }
    bool HeldByAnother() const { return _busy; }

private:
    int _fd = -1;
    bool _busy = false;
    std::string _error;
};
