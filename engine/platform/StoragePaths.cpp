#include "engine/platform/StoragePaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
std::string& Override() {
    static std::string dir;
    return dir;
}
std::string ProgramDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

std::string StoragePaths::DataDir() {
    if (!Override().empty()) return Override();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/hopisle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/hopisle";
    return ".hopisle";
}

void StoragePaths::SetDataDir(const std::string& dir) { Override() = dir; }

std::string StoragePaths::AssetPath(const std::string& relative) {
    static const std::string programAssets = ProgramDir() + "/assets/";
    std::error_code ec;
    if (std::filesystem::exists(programAssets + relative, ec)) return programAssets + relative;
    return std::string(HOPISLE_SOURCE_ASSETS) + "/" + relative;
}
