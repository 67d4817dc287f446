// The device clock check against a time server of the test's own, with the faults a real
// network brings: a late answer, an error status, answers that are not the time.
#include "game/core/DeviceTimeChecker.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/GameServer.h"
#include "game/ui/DialogKit.h"
#include "tests/scenario/ScenarioSupport.h"
#include "tests/support/LoopbackServer.h"

namespace {

// Runs the check in a headless game against a loopback HTTP server. The handler runs on the
// server's side while the test plays frames, so the answer is shared under a mutex and the request
// count is atomic. Tests set the answer first, start a check or let the game start its own, then
// play frames until none is running.
class DeviceTimeCheckTest : public ScenarioTest {
protected:
    void SetUp() override {
        server.http.Get("/ntpjson/", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            std::string body;
            int status = 200;
            int delayMs = 0;
            {
                // The answer is copied and the lock released before the delay, so a slow answer
                // never holds up a test that calls Answer() meanwhile.
                std::lock_guard<std::mutex> lock(mutex);
                body = answer;
                status = answerStatus;
                delayMs = answerDelayMs;
            }
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.Start();
        GameServer::SetBase(server.Base());
    }
    void TearDown() override { GameServer::SetBase(""); }

    // Sets all three values under one lock, so a request can't pair a new body with an old status.
    // A request that has already copied its answer keeps the old one.
    void Answer(const std::string& body, int status = 200, int delayMs = 0) {
        std::lock_guard<std::mutex> lock(mutex);
        answer = body;
        answerStatus = status;
        answerDelayMs = delayMs;
    }
    // The time answer with the server's clock `offset` seconds from the device's.
    static std::string TimeAnswer(int64_t offset) {
        // Read from the device clock at the moment of the call, so the clock must be set first.
        // With the device at second 1000, an offset of -299 gives st 701.
        const int64_t st = DeviceClock::NowUtcMs() / 1000 + offset;
        return R"({"id":"hopisle","it":"2026-12-25T01:00:00Z","st":)" + std::to_string(st) + "}";
    }

    // A loaded farm whose own check has come and gone, against a server clock serverOffset
    // seconds from the device's when given.
    void LoadFarm(HeadlessGame& game, std::optional<int64_t> serverOffset = std::nullopt) {
        // The clock comes before the answer, which is computed from it. Without an offset the
        // answer stays as it was, at first "{}", which holds no time.
        game.SetClock("2026-12-25T10:00:00+09:00");
        if (serverOffset) Answer(TimeAnswer(*serverOffset));
        OpeningSeen();
        PlayerData::Instance()->_tutorialState = 150;   // a returning player: the screen is theirs
        ASSERT_TRUE(game.RunUntil([] { return GameManager::Instance() && GameManager::Instance()->IsDoneLoading(); }, 8));
        // The game's own check must be over before a test counts requests or starts its own
        // checks.
        WaitForChecks(game);
    }
    // Plays frames at a real pace until no check runs (the time-out is on a steady clock).
    static void WaitForChecks(HeadlessGame& game) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // One frame first, so that a check the game is about to start can show up in the count.
        game.RunFrames(1);
        while (DeviceTimeChecker::Instance()->RunningChecks() > 0 && std::chrono::steady_clock::now() < until) {
            game.RunFrames(1);
            // Frames alone would race ahead of the server; the short sleep gives its answer and
            // the time-out real time to arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The callback writes into a local variable, so the wait comes before the return. An empty
    // result means that no callback came.
    std::optional<DeviceTimeCheckerResult> Check(HeadlessGame& game, bool isShowModal) {
        std::optional<DeviceTimeCheckerResult> result;
        DeviceTimeChecker::Check([&result](DeviceTimeCheckerResult r) { result = r; }, isShowModal);
        WaitForChecks(game);
        return result;
    }
    static bool MessageShown() {
        DeviceTimeChecker* checker = DeviceTimeChecker::Instance();
        return checker->_modal && checker->_modal->gameObject()->ActiveSelf();
    }

    LoopbackServer server;
    std::mutex mutex;
    std::string answer = "{}";
    int answerStatus = 200;
    int answerDelayMs = 0;
    std::atomic<int> requests{0};
};

TEST_F(DeviceTimeCheckTest, AnswersThatAreNotTheTimeAreUnknownAndTheClocksAreComparedWithinTheTolerance) {
    HeadlessGame game(dataDir);
    LoadFarm(game);
    struct Case {
        const char* what;
        std::string body;
        int status;
        int delayMs;
        DeviceTimeCheckerResult expected;
        const char* message;
    };
    // An empty body stands for a time answer built inside the loop, since it depends on the clock
    // at that moment. The tolerance ends between 299 and 300 s, in both directions. The "status
    // 500" and "after 3.5 s" cases also get a well-formed time, 300 s off, so a checker that
    // ignored the status or the delay would report NG instead of UNKNOWN.
    const Case cases[] = {
        {"299 s behind", "", 200, 0, DeviceTimeCheckerResult::OK, nullptr},
        {"300 s behind", "", 200, 0, DeviceTimeCheckerResult::NG, "device_time_warning"},
        {"300 s ahead", "", 200, 0, DeviceTimeCheckerResult::NG, "device_time_warning"},
        {"status 500", "", 500, 0, DeviceTimeCheckerResult::UNKNOWN, "network_warning"},
        {"an empty object", "{}", 200, 0, DeviceTimeCheckerResult::UNKNOWN, "network_warning"},
        {"not JSON", "<html>gateway</html>", 200, 0, DeviceTimeCheckerResult::UNKNOWN, "network_warning"},
        {"st as text", R"({"id":"hopisle","st":"1798185600"})", 200, 0, DeviceTimeCheckerResult::UNKNOWN, "network_warning"},
        {"st of 0", R"({"st":0})", 200, 0, DeviceTimeCheckerResult::UNKNOWN, "network_warning"},
        {"after 3.5 s", "", 200, 3500, DeviceTimeCheckerResult::UNKNOWN, "network_warning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string body = c.body;
        if (body.empty()) {
            // At the start of a second, so the few frames of the check stay within it.
            DeviceClock::SetNow((DeviceClock::NowUtcMs() / 1000 + 1) * 1000);
            // Made a string so that == compares the text and not the pointers.
            const std::string what = c.what;
            body = TimeAnswer(what == "299 s behind" ? -299 : what == "300 s behind" ? -300 : 300);
        }
        Answer(body, c.status, c.delayMs);
        const auto started = std::chrono::steady_clock::now();
        const auto result = Check(game, true);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
        if (c.delayMs > 0) {
            // The answer takes 3.5 s, so finishing within 3.4 s shows that the check gave up by
            // itself and didn't wait for it. Measured on the steady clock, because the test moves
            // the device clock.
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3400));
        }
        EXPECT_EQ(MessageShown(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(DeviceTimeChecker::Instance()->_text->text, GameManager::GetString(c.message));
        }
        // All cases share one game; a message left open would count as shown in the next case.
        DeviceTimeChecker::Instance()->_modal->Close(true);
    }
}

TEST_F(DeviceTimeCheckTest, TheMainLoopsCheckShowsNoMessageAndAnOffClockShowsTheWarningButton) {
    HeadlessGame game(dataDir);
    // An hour apart, far beyond the tolerance, so the check made after loading gives NG.
    LoadFarm(game, -3600);
    GameManager& gm = *GameManager::Instance();
    EXPECT_EQ(requests.load(), 1) << "one check after loading";
    ASSERT_NE(gm._deviceTimeWarningButton, nullptr);
    EXPECT_TRUE(gm._deviceTimeWarningButton->ActiveSelf());
    EXPECT_FALSE(MessageShown());

    // Once per focus period: a good clock afterwards does not take the button away.
    Answer(TimeAnswer(0));
    game.RunSeconds(2);
    // Two more seconds of play in the same focus period send no further request.
    EXPECT_EQ(requests.load(), 1);
    game.LoseFocus();
    game.GainFocus();
    // The second check has to finish before the count and the button are read; its answer is the
    // good clock set above.
    WaitForChecks(game);
    EXPECT_EQ(requests.load(), 2);
    EXPECT_TRUE(gm._deviceTimeWarningButton->ActiveSelf());
    EXPECT_FALSE(MessageShown());

    // The button opens the explanation.
    std::string error = PlayScript(game, "tap deviceTimeWarningButton\nwait 1");
    EXPECT_EQ(error, "");
    auto* modal = DialogKit::Find("DeviceTimeWarningModal");
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->IsShown());
}

TEST_F(DeviceTimeCheckTest, AGoodClockLeavesTheButtonHidden) {
    // The same clock on both sides: the check runs as in the test before, but nothing raises the
    // button.
    HeadlessGame game(dataDir);
    LoadFarm(game, 0);
    EXPECT_FALSE(GameManager::Instance()->_deviceTimeWarningButton->ActiveSelf());
}

TEST_F(DeviceTimeCheckTest, OverlappingChecksKeepTheirOwnMessageChoiceAndTheBusyPictureTurnsWhileOneRuns) {
    HeadlessGame game(dataDir);
    LoadFarm(game);
    // The delay is real time while the frames below run without pauses, so both checks are still
    // waiting when the picture is looked at.
    Answer("{}", 500, 600);
    std::vector<DeviceTimeCheckerResult> results;
    DeviceTimeChecker::Check([&](DeviceTimeCheckerResult r) { results.push_back(r); }, true);
    // The later check wants no message; it must neither silence the first one nor replace its
    // callback.
    DeviceTimeChecker::Check([&](DeviceTimeCheckerResult r) { results.push_back(r); }, false);
    DeviceTimeChecker& checker = *DeviceTimeChecker::Instance();
    game.RunFrames(15);   // half a second of play: the picture turns by about 60°
    EXPECT_EQ(checker.RunningChecks(), 2);
    EXPECT_TRUE(checker._busy->ActiveSelf());
    // Either direction of turning will do, and 20° leaves a wide margin below the expected 60°.
    EXPECT_GT(std::abs(checker._image->GetLocalEulerAngles().z), 20.0f);
    // Both callbacks write to the local list, so they must have run before the results are read
    // and the test ends.
    WaitForChecks(game);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_TRUE(MessageShown()) << "the first check asked for messages";
    EXPECT_FALSE(checker._busy->ActiveSelf());
}

}   // namespace
