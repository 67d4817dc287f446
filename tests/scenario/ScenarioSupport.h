#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/DeviceClock.h"
#include "engine/platform/StoragePaths.h"

// A fresh data directory for one scenario, removed afterwards.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("hopisle-scenario-" + std::string(info->test_suite_name()) + "-" + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        DeviceClock::Reset();
        StoragePaths::SetDataDir("");
        std::filesystem::remove_all(dataDir);
    }
    std::string dataDir;
};
