/*
 * Runs the game headless at chosen clock times and checks what losing the focus leaves behind: a
 * written record and reminders for 12:30 and 21:00 local time. Tests make the game first, then
 * mark the opening as seen and set the clock before any frame runs. The clock, the player record
 * and the list of reminders are shared by the whole process, so the tests read them directly once
 * the game has acted. Others cover the back key with two dialogs open and a reminder that falls
 * due during play.
 */
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/Modal.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// Local wall-clock times of the scheduled reminders, "MM-DD HH:MM".
std::vector<std::string> LocalTimes() {
    std::vector<std::string> out;
    for (const auto& n : LocalNotifications::Pending()) {
        // Adding the offset before splitting the time gives local fields: at +09:00, which is
        // 32400 s, 12:00 UTC reads 21:00. The cast makes the product 64 bits wide.
        CivilTime t = CivilTime::FromMs(n.fireTimeUtcMs + int64_t(DeviceClock::UtcOffsetSeconds()) * 1000);
        // The text takes 11 characters and the closing zero, so 16 is enough.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d-%02d %02d:%02d", t.month, t.day, t.hour, t.minute);
        out.push_back(buffer);
    }
    return out;
}

// Takes a game that has run no frame yet. The six seconds load the farm and also move the clock,
// so a test that needs a certain moment starts 6 s before it: 20:29:54 becomes 20:30:00.
void StartPastTheTutorial(HeadlessGame& game, const char* clock) {
    game.SetClock(clock);
    PlayerData::Instance()->_tutorialState = 150;
    game.RunSeconds(6);
}
}   // namespace

using SavingScenario = ScenarioTest;

TEST_F(SavingScenario, FocusLossAtHalfPastEightSavesAndSchedulesTheReminders) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    StartPastTheTutorial(game, "2026-12-23T20:29:54+09:00");
    game.LoseFocus();
    // 21:00 today and tomorrow, 12:30 tomorrow and the day after; no visitor, farm or hunger yet.
    EXPECT_EQ(LocalTimes(), (std::vector<std::string>{"12-23 21:00", "12-24 12:30", "12-24 21:00", "12-25 12:30"}));
    // The first entry is the one for 21:00 today.
    EXPECT_EQ(LocalNotifications::Pending()[0].channel, "1");
    EXPECT_FALSE(PlayerData::Instance()->initFlg) << "the record was written";

    game.GainFocus();
    EXPECT_TRUE(LocalNotifications::Pending().empty()) << "coming back cancels every reminder";
}

TEST_F(SavingScenario, FocusLossAtExactlyNineSchedulesTomorrowsEvening) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    StartPastTheTutorial(game, "2026-12-23T20:59:54+09:00");
    // Makes sure the clock has reached 21:00:00 (20:59:54 plus 6 s); a little earlier and the test
    // would miss the boundary. A reminder due at this very moment is no longer ahead, so the list
    // starts with tomorrow and reaches one evening further.
    ASSERT_EQ(CivilTime::FromMs(DeviceClock::NowLocalMs()).hour, 21);
    game.LoseFocus();
    EXPECT_EQ(LocalTimes(), (std::vector<std::string>{"12-24 12:30", "12-24 21:00", "12-25 12:30", "12-25 21:00"}));
}

TEST_F(SavingScenario, NothingIsScheduledDuringTheTutorial) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    // The same clock as in the first test, but the tutorial state is left alone, so the tutorial
    // is the only reason for an empty list.
    game.SetClock("2026-12-23T20:29:54+09:00");
    game.RunSeconds(6);
    game.LoseFocus();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

namespace {
// Counts the calls of CloseCallBack, so a test can tell one close from two.
class TestDialog : public Modal {
public:
    int closed = 0;
    void CloseCallBack() override { ++closed; }
};

// Adds a hidden dialog at the end of the container, so the order of the calls is the order in
// which the back key meets the dialogs.
TestDialog* AddDialog(const char* name) {
    SceneObject* container = SceneObject::Find(Modal::CONTAINER_NAME);
    auto* rect = RectTransform::Create(name, container);
    rect->Stretch();
    auto* dialog = rect->GetSceneObject()->AddComponent<TestDialog>();
    rect->GetSceneObject()->SetActive(false);
    return dialog;
}
}   // namespace

TEST_F(SavingScenario, BackKeyClosesOnlyTheFirstOpenDialog) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    StartPastTheTutorial(game, "2026-12-23T12:00:00+09:00");
    TestDialog* first = AddDialog("FirstDialog");
    TestDialog* second = AddDialog("SecondDialog");
    // Opened in the reverse of their order in the container. If the back key went by the latest
    // opened or the last in the container, the checks below would tell.
    second->GetSceneObject()->SetActive(true);
    first->GetSceneObject()->SetActive(true);
    game.RunFrames(2);

    GameManager::Instance()->OnClickAndroidBackKey();
    EXPECT_FALSE(first->IsShown()) << "the first open dialog in the container's order";
    EXPECT_TRUE(second->IsShown());
    EXPECT_EQ(first->closed, 1);
    GameManager::Instance()->OnClickAndroidBackKey();
    EXPECT_FALSE(second->IsShown());
    EXPECT_FALSE(Engine::QuitRequested());
    GameManager::Instance()->OnClickAndroidBackKey();
    EXPECT_TRUE(Engine::QuitRequested()) << "with no dialog open the back key quits";
}

TEST_F(SavingScenario, AReminderFallingDueWhilePlayingShowsAsAToast) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    // After the six seconds it is 20:59:56, so the reminder is 4 s away, well within the 12 s
    // allowed below.
    StartPastTheTutorial(game, "2026-12-23T20:59:50+09:00");
    game.LoseFocus();   // schedules the 21:00 reminder; the game keeps running
    ASSERT_FALSE(LocalNotifications::Pending().empty());
    SceneObject* warning = GameManager::Instance()->_warningToast;
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->ActiveSelf());
    EXPECT_TRUE(game.RunUntil([&] { return warning->ActiveSelf(); }, 12)) << "shown when 21:00 comes";
    // Four were scheduled, as at half past eight, and one has been shown.
    EXPECT_EQ(LocalNotifications::Pending().size(), 3u) << "delivered once, taken off the schedule";
}

TEST_F(SavingScenario, TheHungerReminderIsNeverScheduledInThePast) {
    // Fullness 51 is hungry in 0 s and 50 is hungry 72 s ago: neither gives a reminder.
    struct Case {
        int fullness;
        bool scheduled;
    } cases[] = {{50, false}, {51, false}, {52, true}};
    // A new game for each fullness, ended with Quit before the next is made.
    for (const Case& c : cases) {
        HeadlessGame game(dataDir);
        OpeningSeen();
        StartPastTheTutorial(game, "2026-12-23T20:29:54+09:00");
        PlayerData& pd = *PlayerData::Instance();
        pd._hungryNum[0] = c.fullness;   // bunny 0, the starting bunny, is owned
        // Counted from now, so no time has passed since the fullness was noted. A point lasts 72
        // s: 52 turns hungry 72 s from now and is the only case with a reminder.
        pd._hungryTime[0] = int32_t(DeviceClock::NowUtcMs() / 1000);
        game.LoseFocus();
        const std::string hungry = GameManager::Instance()->GetString("notification_4");
        int found = 0;
        for (const auto& n : LocalNotifications::Pending()) {
            // Strictly later: a reminder due right now counts as past.
            EXPECT_GT(n.fireTimeUtcMs, DeviceClock::NowUtcMs()) << "fullness " << c.fullness << ": " << n.text;
            // The hunger reminder is known by its text; the comparison adds 1 or 0, so a double
            // would show as 2.
            found += n.text == hungry;
        }
        EXPECT_EQ(found, c.scheduled ? 1 : 0) << "fullness " << c.fullness;
        game.Quit();
    }
}
