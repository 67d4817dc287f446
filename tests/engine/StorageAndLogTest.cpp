// The data folder lock (one game per folder), a log whose file cannot be opened, and one that
// would grow without end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

TEST(Log, AFilePastItsLimitMovesAsideAtTheOpenAndWhileWriting) {
    const TempDataDir folder("log");
    const std::string path = (folder.Path() / "hopisle.log").string(), older = path + ".1";
    auto size = [](const std::string& p) { return long(std::filesystem::file_size(p)); };
    {
        std::ofstream(older) << "the oldest log\n";
        std::ofstream big(path);
        big << std::string(Log::MAX_FILE_BYTES, 'x') << "\n";
    }
    // At the open: the grown file replaces the older one, the log starts afresh.
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Line("first line");
    EXPECT_EQ(size(older), Log::MAX_FILE_BYTES + 1);
    EXPECT_EQ(size(path), long(sizeof("first line")));
    // A small file is appended to.
    Log::CloseFile();
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Line("second line");
    EXPECT_EQ(size(path), long(sizeof("first line") + sizeof("second line")));
    // A long run moves it aside as it passes the limit, and goes on writing.
    const std::string line(1000, 'y');
    for (int i = 0; i < 2 * Log::MAX_FILE_BYTES / 1000; ++i) Log::Line(line);
    Log::Line("last line");
    Log::CloseFile();
    EXPECT_LE(size(path), Log::MAX_FILE_BYTES);
    EXPECT_LE(size(older), Log::MAX_FILE_BYTES + 1001);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("last line"), std::string::npos);
}
