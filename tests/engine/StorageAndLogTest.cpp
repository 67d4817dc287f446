// The data folder lock (one game per folder) and a log whose file cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/StoragePaths.h"
#include "tests/support/TempDataDir.h"

TEST(DataDirLock, OneHolderAtATimeAndFreedWithTheHolder) {
    const TempDataDir folder("lock");
    const auto dir = folder.Path() / "data";
    {
        DataDirLock first(dir.string());   // makes the folder
        ASSERT_TRUE(first.Held()) << first.Error();
        EXPECT_TRUE(std::filesystem::exists(dir / DataDirLock::FileName()));
        DataDirLock second(dir.string());
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.HeldByAnother());
        EXPECT_NE(second.Error().find(dir.string()), std::string::npos) << second.Error();
    }
    DataDirLock again(dir.string());
    EXPECT_TRUE(again.Held()) << "the lock goes with its holder";
}

TEST(Log, AFileThatCannotBeOpenedGivesOneLineNotAFlood) {
    const TempDataDir folder("log");
    const auto dir = folder.Path();
    const std::string path = (dir / "no-such-folder" / "hopisle.log").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::OpenFile(path));
    for (int i = 0; i < 50; ++i) Log::Line("a line of the game's log");
    const std::string err = testing::internal::GetCapturedStderr();
    Log::CloseFile();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(err.find("a line of the game's log"), std::string::npos) << err;
}
