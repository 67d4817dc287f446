/*
 * Works out where the program's data and assets lie and locks a data directory for one holder. The
 * override, the folder name and the assets fallback are shared by the whole process, and the
 * folder name also names the lock file. It therefore has to be set before a DataDirLock is made,
 * or two programs could lock different files in one directory.
 */
#include "engine/platform/StoragePaths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
std::string& Override() {
    static std::string dir;
    return dir;
}
std::string& FolderName() {
    static std::string name = "app";
    return name;
}
std::string& AssetsFallback() {
    static std::string dir;
    return dir;
}
std::string ProgramDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}
}   // namespace

std::string StoragePaths::DataDir() {
    std::string dir;
    AppendDataDir(dir);
    return dir;
}

void StoragePaths::AppendDataDir(std::string& out) {
    // An empty override or variable counts as unset. With none of the three set, the folder "app"
    // becomes ".app" in the working directory.
    if (!Override().empty()) {
        out += Override();
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        out.append(xdg).append("/").append(FolderName());
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        out.append(home).append("/.local/share/").append(FolderName());
    } else {
        out.append(".").append(FolderName());
    }
}

void StoragePaths::SetDataDir(const std::string& dir) { Override() = dir; }

void StoragePaths::SetAppFolderName(const std::string& name) { FolderName() = name; }
const std::string& StoragePaths::AppFolderName() { return FolderName(); }

void StoragePaths::SetAssetsFallbackDir(const std::string& dir) { AssetsFallback() = dir; }

std::string StoragePaths::AssetPath(const std::string& relative) {
    static const std::string programAssets = ProgramDir() + "/assets/";
    std::error_code ec;
    // With no fallback set, a missing file still gives the path beside the program.
    if (std::filesystem::exists(programAssets + relative, ec) || AssetsFallback().empty()) return programAssets + relative;
    return AssetsFallback() + "/" + relative;
}

std::string DataDirLock::FileName() { return FolderName() + ".lock"; }

DataDirLock::DataDirLock(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/" + FileName();
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, and the lock
    // with it. O_NOFOLLOW makes the open fail when the lock file is a symbolic link.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        _error = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A signal interrupted the call, which says nothing about the lock, so it is tried again.
        if (errno == EINTR) continue;
        _busy = errno == EWOULDBLOCK;
        _error = _busy ? dir + " is in use by another process" : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    _fd = fd;
}

DataDirLock::~DataDirLock() {
    // The lock file itself stays on disk; its presence does not mean that the directory is locked.
    if (_fd >= 0) ::close(_fd);   // closing lets the lock go
}
