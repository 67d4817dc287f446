// The daily login bonus played headless against a time server of the test's own on loopback:
// the five-day card and its stamps, the UTC day in far time zones, the ad's double, a clock the
// server disagrees with, and a bonus pressed twice while the clock check is still out.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/startup/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/RecordingRewardedAds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DeviceTimeChecker.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/GameServer.h"
#include "game/ui/DailyBonusModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";

// Answers "/ntpjson/" with the time it is told; holds its answers back while asked to.
class TimeServer {
public:
    enum class Answer { Agree, Disagree, Garbage };

    TimeServer() {
        _server.Get("/ntpjson/", [this](const httplib::Request&, httplib::Response& res) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
            while (_hold && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (_answer == Answer::Garbage) {
                res.set_content("<html>maintenance</html>", "text/html");
                return;
            }
            const int64_t st = _seconds + (_answer == Answer::Disagree ? 3600 : 0);
            res.set_content(R"({"id":"hopisle","it":"","st":)" + std::to_string(st) + "}", "application/json");
        });
        _server.set_keep_alive_max_count(1);
        const int port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        GameServer::SetBase("http://127.0.0.1:" + std::to_string(port));
    }
    ~TimeServer() {
        _hold = false;
        _server.stop();
        _thread.join();
        GameServer::SetBase("");
    }
    // The next answers carry the device clock as it is now (the server's own clock).
    void Tell(Answer answer) {
        _seconds = DeviceClock::NowUtcMs() / 1000;
        _answer = answer;
    }
    void Hold(bool hold) { _hold = hold; }

private:
    httplib::Server _server;
    std::thread _thread;
    std::atomic<int64_t> _seconds{0};
    std::atomic<Answer> _answer{Answer::Agree};
    std::atomic<bool> _hold{false};
};

class LoginBonusScenario : public ScenarioTest {
protected:
    // A player past the tutorial whose last bonus was day `day` of the card, taken yesterday.
    static void Start(HeadlessGame& game, int day, const char* clock = CLOCK) {
        game.SetClock(clock);
        OpeningSeen();
        PlayerData* record = PlayerData::Instance();
        record->_tutorialState = 150;
        record->_lv = 30;
        record->_receiveLvUpBonus = 30;
        record->_loginBonusDay = day;
        record->_loginBonusDate = 20000101;
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }
    static DailyBonusModal* Card() { return DialogKit::Find<DailyBonusModal>(DailyBonusModal::NAME); }
    static RecordingRewardedAds& Ads() { return *RewardedAds::Recording(); }
    static bool Shown(SceneObject* o) { return o && o->ActiveSelf(); }
    // Plays frames until every clock check has its answer (each gives up after 3 s of real time).
    static void AwaitChecks(HeadlessGame& game) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (DeviceTimeChecker::Instance()->RunningChecks() > 0 && std::chrono::steady_clock::now() < until)
            game.RunFrames(1);
        game.RunFrames(2);
    }
    static int StampsShown() {
        int n = 0;
        for (SceneObject* stamp : Card()->_stampList) n += Shown(stamp);
        return n;
    }
    // Opens the card from the gift box, waiting for the once-a-second poll to show the box.
    static std::string OpenCard(HeadlessGame& game) { return PlayScript(game, "wait 1.2\ntap boxButton\n"); }
    // A data folder of its own for each case of a table.
    std::string CaseDir() { return dataDir + "/case" + std::to_string(_cases++); }
    int _cases = 0;
};
}   // namespace

// Day 5 pays 500 and fills the card; the next UTC day starts a clean card at day 1 with 100.
TEST_F(LoginBonusScenario, TheFifthDayFillsTheCardAndTheNextDayStartsAFreshOne) {
    TimeServer server;
    HeadlessGame game(dataDir);
    Start(game, 4);
    PlayerData* record = PlayerData::Instance();
    ASSERT_EQ(OpenCard(game), "");
    ASSERT_TRUE(Card()->IsShown());
    EXPECT_EQ(Card()->_textPrice->text, "500");
    EXPECT_EQ(StampsShown(), 4);
    EXPECT_FALSE(Shown(Card()->_stampList[4]));

    const int64_t gold = record->GetGold();
    server.Tell(TimeServer::Answer::Agree);
    ASSERT_EQ(PlayScript(game, "tap DailyBonusReceiveButton\n"), "");
    AwaitChecks(game);
    EXPECT_EQ(record->GetGold() - gold, 500);
    EXPECT_EQ(record->_loginBonusDay, 5);
    EXPECT_EQ(StampsShown(), 5) << "today's stamp lands";
    EXPECT_FALSE(Shown(UIManager::Instance()->_boxButton)) << "the gift box leaves the row";
    game.RunSeconds(1.5f);
    EXPECT_FALSE(Card()->IsShown()) << "the card closes itself a second later";

    ASSERT_EQ(PlayScript(game, "clock +86400\n"), "");
    ASSERT_EQ(OpenCard(game), "");
    EXPECT_EQ(Card()->_textPrice->text, "100");
    EXPECT_EQ(StampsShown(), 0) << "none of the old card's stamps";
    server.Tell(TimeServer::Answer::Agree);
    ASSERT_EQ(PlayScript(game, "tap DailyBonusReceiveButton\n"), "");
    AwaitChecks(game);
    EXPECT_EQ(record->GetGold() - gold, 600);
    EXPECT_EQ(record->_loginBonusDay, 1);
    EXPECT_EQ(StampsShown(), 1);
}

// The day is the UTC day: an hour across UTC midnight opens a new bonus whatever the local date
// does, and a local midnight alone opens none.
TEST_F(LoginBonusScenario, TheBonusDayIsTheUtcDayInEveryTimeZone) {
    struct Case {
        const char* clock;
        bool newBonus;
    };
    for (Case c : {Case{"2026-12-24T08:30:00+09:00", true},       // 23:30 UTC, local morning
                   Case{"2026-12-23T13:30:00-10:00", true},       // 23:30 UTC, local afternoon
                   Case{"2026-12-23T23:30:00+14:00", false}}) {   // local midnight, 09:30 UTC
        SCOPED_TRACE(c.clock);
        TimeServer server;
        HeadlessGame game(CaseDir());
        Start(game, 0, c.clock);
        PlayerData* record = PlayerData::Instance();
        ASSERT_EQ(OpenCard(game), "");
        server.Tell(TimeServer::Answer::Agree);
        ASSERT_EQ(PlayScript(game, "tap DailyBonusReceiveButton\n"), "");
        AwaitChecks(game);
        ASSERT_FALSE(record->CanReceiveLoginBonus());
        game.RunSeconds(1.5f);

        ASSERT_EQ(PlayScript(game, "clock +3600\nwait 1.2\n"), "");
        EXPECT_EQ(record->CanReceiveLoginBonus(), c.newBonus);
        EXPECT_EQ(Shown(UIManager::Instance()->_boxButton), c.newBonus);
        if (c.newBonus) {
            const int64_t gold = record->GetGold();
            ASSERT_EQ(OpenCard(game), "");
            EXPECT_EQ(Card()->_textPrice->text, "100") << "the second day of the card";
            server.Tell(TimeServer::Answer::Agree);
            ASSERT_EQ(PlayScript(game, "tap DailyBonusReceiveButton\n"), "");
            AwaitChecks(game);
            EXPECT_EQ(record->GetGold() - gold, 100);
            EXPECT_EQ(record->_loginBonusDay, 2);
        }
    }
}

// The ad doubles the day's amount, and the price says so only once the reward has come; an ad
// closed early pays nothing and leaves the bonus open.
TEST_F(LoginBonusScenario, AnAdWatchedToTheEndDoublesTheBonus) {
    for (const char* ending : {"close", "watch"}) {
        SCOPED_TRACE(ending);
        TimeServer server;
        HeadlessGame game(CaseDir());
        Start(game, 2);
        PlayerData* record = PlayerData::Instance();
        ASSERT_TRUE(AdManager::IsLoaded());
        ASSERT_EQ(OpenCard(game), "");
        EXPECT_TRUE(Shown(Card()->_adButton));
        EXPECT_EQ(RectTransform::Of(Card()->_receiveButton)->anchoredPosition.x, DailyBonusModal::RECEIVE_X_BESIDE_AD);
        const int64_t gold = record->GetGold();
        server.Tell(TimeServer::Answer::Agree);
        ASSERT_EQ(PlayScript(game, "tap DailyBonusAdButton\n"), "");
        EXPECT_FALSE(Shown(Card()->_receiveButton));
        EXPECT_FALSE(Shown(Card()->_adButton));
        AwaitChecks(game);
        ASSERT_TRUE(Ads().IsShowing()) << "the ad plays once the clock is right";
        EXPECT_EQ(Card()->_textPrice->text, "150");
        ASSERT_EQ(PlayScript(game, std::string("ad ") + ending + "\nwait 0.1\n"), "");
        if (std::string(ending) == "watch") {
            EXPECT_EQ(record->GetGold() - gold, 300);
            EXPECT_EQ(Card()->_textPrice->text, "300");
            EXPECT_FALSE(record->CanReceiveLoginBonus());
        } else {
            EXPECT_EQ(record->GetGold(), gold);
            EXPECT_TRUE(record->CanReceiveLoginBonus());
            EXPECT_EQ(record->_loginBonusDay, 2);
        }
    }
}

// A clock the server disagrees with, a server that cannot be read and no server at all: nothing
// is paid, no ad is played, the record keeps the bonus open.
TEST_F(LoginBonusScenario, NoBonusWhileTheClockCannotBeTrusted) {
    enum class Server { Disagrees, Garbage, None };
    for (Server s : {Server::Disagrees, Server::Garbage, Server::None}) {
        for (const char* button : {"DailyBonusReceiveButton", "DailyBonusAdButton"}) {
            SCOPED_TRACE(std::string(button) + " " + std::to_string(int(s)));
            std::optional<TimeServer> server;
            if (s != Server::None) server.emplace();
            HeadlessGame game(CaseDir());
            Start(game, 1);
            PlayerData* record = PlayerData::Instance();
            ASSERT_EQ(OpenCard(game), "");
            if (server) server->Tell(s == Server::Disagrees ? TimeServer::Answer::Disagree : TimeServer::Answer::Garbage);
            const int64_t gold = record->GetGold();
            const int shows = Ads().ShowCount();
            ASSERT_EQ(PlayScript(game, std::string("tap ") + button + "\n"), "");
            AwaitChecks(game);
            game.RunSeconds(1.5f);
            EXPECT_EQ(record->GetGold(), gold);
            EXPECT_TRUE(record->CanReceiveLoginBonus());
            EXPECT_EQ(record->_loginBonusDay, 1);
            EXPECT_EQ(Ads().ShowCount(), shows);
            EXPECT_TRUE(Card()->IsShown()) << "the card stays, without its buttons";
            EXPECT_FALSE(Shown(Card()->_receiveButton));
        }
    }
}

// The card closed and opened again while the first press's clock check is out, and pressed
// again: both checks come back OK, and the bonus is paid once.
TEST_F(LoginBonusScenario, TwoPressesWhileTheCheckIsOutPayOnce) {
    for (const char* first : {"DailyBonusReceiveButton", "DailyBonusAdButton"}) {
        SCOPED_TRACE(first);
        TimeServer server;
        HeadlessGame game(CaseDir());
        Start(game, 3);
        PlayerData* record = PlayerData::Instance();
        const int64_t gold = record->GetGold();
        const int taken = record->_loginbonusReceveNum;
        ASSERT_EQ(OpenCard(game), "");
        server.Tell(TimeServer::Answer::Agree);
        server.Hold(true);
        ASSERT_EQ(PlayScript(game, std::string("tap ") + first + "\nwait 0.2\n"), "");
        ASSERT_EQ(DeviceTimeChecker::Instance()->RunningChecks(), 1);
        Card()->Close(false);
        ASSERT_EQ(PlayScript(game, "wait 0.2\ntap boxButton\n"), "") << "the box is still there";
        EXPECT_TRUE(Shown(Card()->_receiveButton)) << "a new showing offers the bonus again";
        ASSERT_EQ(PlayScript(game, "tap DailyBonusReceiveButton\nwait 0.2\n"), "");
        ASSERT_EQ(DeviceTimeChecker::Instance()->RunningChecks(), 2);
        server.Hold(false);
        AwaitChecks(game);
        if (Ads().IsShowing()) {
            ASSERT_EQ(PlayScript(game, "ad watch\nwait 0.1\n"), "");
        }
        game.RunSeconds(1.5f);
        EXPECT_EQ(record->GetGold() - gold, 150);
        EXPECT_EQ(record->_loginbonusReceveNum - taken, 1);
        EXPECT_EQ(record->_loginBonusDay, 4);
    }
}
