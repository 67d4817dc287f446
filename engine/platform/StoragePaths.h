#pragma once
// Where a program keeps its files: the persistent data directory ($XDG_DATA_HOME/<folder>, else
// ~/.local/share/<folder>; a command-line option and tests override it) and the read-only
// assets.
#include <string>

class StoragePaths {
public:
    static std::string DataDir();
    // The same appended to out, so that a caller checking it often can reuse one buffer.
    static void AppendDataDir(std::string& out);
    static void SetDataDir(const std::string& dir);   // empty: back to the default
    // The data folder's name under the user's data home, also naming its lock file; "app" until
    // the program sets it.
    static void SetAppFolderName(const std::string& name);
    static const std::string& AppFolderName();
    // A file under the assets folder: beside the program when installed, else under the folder
    // set here (a source tree).
    static std::string AssetPath(const std::string& relative);
    static void SetAssetsFallbackDir(const std::string& dir);
};

// One process at a time per data directory: an exclusive lock (flock) on "<dir>/<folder>.lock",
// held while the object lives. The lock goes with the process, so a crash never leaves the
// directory locked. Two locks on one directory exclude each other in one process too.
class DataDirLock {
public:
    static std::string FileName();   // the app folder's name + ".lock"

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
