/*
 * Checks which folder is reported for pictures, using a temporary home folder and list files
 * written by the test. Environment guards point the lookup at that folder and put the old values
 * back as they go out of scope, so the process environment is changed only while the test runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/platform/UserFolders.h"
#include "tests/support/TempDataDir.h"

namespace {
// Sets an environment variable for the test's length, then puts the old value back.
class EnvVar {
public:
    // Copies the old value before setting the new one, since the pointer from getenv may not stay
    // valid after setenv. The name is kept as a bare pointer and must outlive the guard, as a
    // literal does.
    EnvVar(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again, not left empty.
    ~EnvVar() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Replaces any earlier list. The temporary stream closes at the end of its statement, so the text
// is on disk before the lookup reads it.
void WriteList(const std::filesystem::path& config, const std::string& text) {
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << text;
}
}   // namespace

TEST(UserFoldersTest, PicturesFollowTheUsersFolderListElseHomePictures) {
    TempDataDir dir("userfolders");
    const std::string home = dir.String();
    EnvVar h("HOME", home);
    EnvVar xdg("XDG_CONFIG_HOME", "");

    EXPECT_EQ(UserFolders::Pictures(), home + "/Pictures") << "no list";

    const struct {
        const char* list;
        std::string expected;
    } cases[] = {
        {"# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home + "/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        {"  XDG_PICTURES_DIR = \"$HOME/写真\"  \r\n", home + "/写真"},
        {"XDG_PICTURES_DIR=\"relative/not/allowed\"\n", home + "/Pictures"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n#XDG_PICTURES_DIR=\"$HOME/Old\"\n", home + "/Pictures"},
    };
    // The list is rewritten between calls in one process, so an answer cached from an earlier case
    // would fail here.
    for (const auto& c : cases) {
        WriteList(std::filesystem::path(home) / ".config", c.list);
        EXPECT_EQ(UserFolders::Pictures(), c.expected) << c.list;
    }

    // XDG_CONFIG_HOME moves the list.
    WriteList(std::filesystem::path(home) / "elsewhere", "XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n");
    // Guards are destroyed in reverse order: this one restores the value set by the earlier guard,
    // which then restores the original.
    EnvVar moved("XDG_CONFIG_HOME", home + "/elsewhere");
    EXPECT_EQ(UserFolders::Pictures(), home + "/Elsewhere");
}
