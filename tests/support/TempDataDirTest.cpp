/*
 * Changes the clock, the language and the data folder while a TempDataDir lives, then checks that
 * its destructor undid each of them.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceClock.h"
#include "engine/platform/SystemLanguage.h"
#include "tests/support/TempDataDir.h"

// What a test changes goes back with its data folder, and the folder goes too.
TEST(TempDataDir, PutsBackTheGlobalsAndRemovesTheFolder) {
    const int language = SystemLanguage::Code();
    std::filesystem::path path;
    {
        TempDataDir data("globals");
        path = data.Path();
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(StoragePaths::DataDir(), data.String());
        DeviceClock::SetNow(1'000);
        // Picks a language other than the current one, so the check after the block can't pass
        // without a real reset.
        SystemLanguage::Set(language == SystemLanguage::Japanese ? SystemLanguage::English : SystemLanguage::Japanese);
    }
    EXPECT_FALSE(DeviceClock::IsFrozen());
    EXPECT_EQ(SystemLanguage::Code(), language);
    EXPECT_NE(StoragePaths::DataDir(), path.string());
    EXPECT_FALSE(std::filesystem::exists(path));
}
