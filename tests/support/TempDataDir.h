#pragma once
// A fresh, empty data folder for one test (or one run of a tool), under the system's temp folder
// with a name no other test or process uses, set as the data folder while it lives and removed
// afterwards. On the way in and on the way out every global a test may have changed (the clock,
// the language, the record, ...) is put back through Engine::ResetGlobals, so a fixture built
// on it cannot forget one. Engine headers only: engine tests, game tests and tools can all hold one.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/StoragePaths.h"

class TempDataDir {
public:
    explicit TempDataDir(const std::string& name = "test") {
        static std::atomic<int> counter{0};
        Engine::ResetGlobals();
        _path = std::filesystem::temp_directory_path() /
                ("hopisle-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        StoragePaths::SetDataDir(_path.string());
    }
    ~TempDataDir() {
        Engine::ResetGlobals();
        StoragePaths::SetDataDir("");
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string String() const { return _path.string(); }

private:
    std::filesystem::path _path;
};
