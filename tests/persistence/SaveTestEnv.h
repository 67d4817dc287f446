#pragma once
// A fixture for tests that touch the save store: a fresh data directory under a unique temp
// folder, a frozen clock, and every global the store and the record use put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeviceClock.h"
#include "game/persistence/Cryptor.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SafeFile.h"
#include "game/progress/PlayerData.h"
#include "tests/support/TempDataDir.h"

class SaveTestEnv : public ::testing::Test {
protected:
    static constexpr int64_t NOW_MS = 1'766'489'400'123;   // 2025-12-23T11:30:00.123Z
    static constexpr int32_t NOW_S = 1'766'489'400;

    // The record, the clock, the language and the write faults go back through the data
    // folder's global reset.
    void SetUp() override {
        DeviceClock::SetNow(NOW_MS);
        Log::StartCapture();
    }

    void TearDown() override {
        Log::StopCapture();
        Cryptor::EncryptionKey = _key;
        Cryptor::EncryptionIV = _iv;
    }

    std::string SaveFile() const { return DataBank::Open().SaveFilePath("player"); }
    std::vector<uint8_t> FileBytes(const std::string& path) const { return SafeFile::ReadAll(path); }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SafeFile::Write(path, bytes, false);
    }
    // The files now in the save directory, by name.
    std::vector<std::string> SaveDirNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(DataBank::Open().SavePath(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDataDir _data;
    const std::filesystem::path _dir = _data.Path();

private:
    std::string _key = Cryptor::EncryptionKey;
    std::string _iv = Cryptor::EncryptionIV;
};
