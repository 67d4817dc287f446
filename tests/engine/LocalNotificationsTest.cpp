/*
 * Runs the notification schedule on the file device inside a temporary data directory. Schedule()
 * writes notifications.json, Restart() swaps in a new device, and Pending() or DeliverDue() then
 * works from what the file holds. Without the restart, an assert could be met from the old
 * device's memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/FileNotificationDevice.h"
#include "engine/platform/LocalNotifications.h"
#include "tests/support/TempDataDir.h"

namespace {
class LocalNotificationsTest : public ::testing::Test {
protected:
    // The outcome of the parse is not checked, so pass only well-formed times; a bad one would not
    // fail the test here.
    static int64_t Utc(const char* iso) {
        int64_t ms = 0;
        int offset = 0;
        bool has = false;
        CivilTime::ParseIso8601(iso, ms, offset, has);
        return ms;
    }
    // A new file device, as when the program starts again: only the file is left of the schedule.
    static void Restart() { LocalNotifications::SetDevice(std::make_unique<FileNotificationDevice>()); }
    void SetUp() override { Restart(); }

    TempDataDir data{"notify"};   // the twin is put back through its global reset
    // Initialised from data, so it must stay declared after it.
    const std::filesystem::path dir = data.Path();
};
}   // namespace

TEST_F(LocalNotificationsTest, ScheduleSurvivesARestartAndListsInLocalTime) {
    // The later date is scheduled first, so the order of the listing cannot come from the order of
    // scheduling.
    LocalNotifications::Schedule({0, Utc("2026-12-24T12:00:00Z"), "", "A bunny is waiting", "1"});
    LocalNotifications::Schedule({0, Utc("2026-12-23T12:00:00Z"), "", "Evening visit", "1"});
    Restart();

    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "Evening visit") << "listed by fire time";
    EXPECT_NE(pending[0].id, pending[1].id);
    // The offset is in seconds: nine hours turn 12:00 UTC into 21:00 on the same day.
    EXPECT_EQ(LocalNotifications::FormatSchedule(9 * 3600),
              "2026-12-23 21:00  Evening visit\n2026-12-24 21:00  A bunny is waiting\n");
}

TEST_F(LocalNotificationsTest, DueNotificationsAreShownOnceAndCancelClearsTheRest) {
    LocalNotifications::Schedule({0, 1000, "", "first", "1"});
    LocalNotifications::Schedule({0, 5000, "", "later", "1"});
    std::vector<std::string> shown;
    auto show = [&](const LocalNotification& n) { shown.push_back(n.text); };
    LocalNotifications::DeliverDue(2000, show);
    // "first" was due at 1000 and has been shown, so a second delivery must not repeat it; "later"
    // is not due until 5000.
    LocalNotifications::DeliverDue(3000, show);
    EXPECT_EQ(shown, std::vector<std::string>{"first"});
    LocalNotifications::CancelAllScheduled();
    // 9000 is past the fire time of "later", so it would be shown now if the cancel had missed it.
    LocalNotifications::DeliverDue(9000, show);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

TEST_F(LocalNotificationsTest, ADamagedFileStartsAnEmptySchedule) {
    std::filesystem::create_directories(dir);
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the device first reads it.
    std::ofstream(dir / "notifications.json") << "{ not json";
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    LocalNotifications::Schedule({0, 1000, "", "fresh", "1"});
    // Shows that the new schedule replaced the damaged text on disk and can be read again.
    Restart();
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

TEST_F(LocalNotificationsTest, AFullDiskLeavesTheScheduleBeforeItWhole) {
    LocalNotifications::Schedule({0, 1000, "", "kept", "1"});
    // The next write fills the disk halfway through its temporary file.
    AtomicFile::SetFaultForTests(AtomicFile::Fault::WriteTemp);
    LocalNotifications::Schedule({0, 2000, "", "lost with the disk", "1"});
    // The fault is a global switch and must be off before other code writes a file.
    AtomicFile::SetFaultForTests(AtomicFile::Fault::None);
    Restart();
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].text, "kept");
    // symlink_status does not follow links, so a link standing in the file's place would fail
    // here.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "notifications.json")));
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "notifications.json") << "no temporary file is left behind";
}
