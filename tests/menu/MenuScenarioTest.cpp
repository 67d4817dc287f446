// The menu's dialogs played headless: daily missions paid once whatever happens while the clock
// check runs, achievement stages, settings that hold after a restart, the language switch that
// re-texts the whole screen, and every dialog of the game shown in the three languages with no
// text missing from the table.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/DeviceTimeChecker.h"
#include "game/core/GameManager.h"
#include "game/core/Localize.h"
#include "game/menu/AchivementModal.h"
#include "game/menu/DailyMissionModal.h"
#include "game/menu/MenuModal.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/services/GameServer.h"
#include "game/ui/DialogKit.h"
#include "game/ui/Modal.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";

// The game server's time answer on loopback, a little late so that a check stays open for a
// while; its "st" is set by the test (the device clock's, or one far off).
class TimeServer {
public:
    explicit TimeServer(int64_t st) : _st(st) {
        _server.Get("/ntpjson/", [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content(R"({"id":"hopisle","it":"2026-12-23T03:30:00Z","st":)" + std::to_string(_st.load()) + "}",
                            "application/json");
        });
        _server.set_keep_alive_max_count(1);
        const int port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        GameServer::SetBase("http://127.0.0.1:" + std::to_string(port));
    }
    ~TimeServer() {
        GameServer::SetBase("");
        _server.stop();
        _thread.join();
    }

private:
    std::atomic<int64_t> _st;
    httplib::Server _server;
    std::thread _thread;
};

class MenuScenario : public ScenarioTest {
protected:
    // A returning player, level 30, in a language, on the island.
    static void Start(HeadlessGame& game, int lang = Localize::LANG_JAPANESE) {
        game.SetClock(CLOCK);
        OpeningSeen();
        PlayerData* record = PlayerData::Instance();
        if (record->_tutorialState < 150) {
            record->_tutorialState = 150;
            record->_lv = 30;
            record->_receiveLvUpBonus = 30;
            record->SetLang(lang);
        }
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }
    // Plays frames until every clock check has answered (they wait on a real web server).
    static void AwaitChecks(HeadlessGame& game) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (DeviceTimeChecker::Instance()->RunningChecks() > 0 && std::chrono::steady_clock::now() < until)
            game.RunFrames(1);
        game.RunFrames(2);
    }
    static DailyMissionModal* Missions() { return DialogKit::Find<DailyMissionModal>(DailyMissionModal::NAME); }
    static AchivementModal* Achivements() { return DialogKit::Find<AchivementModal>(AchivementModal::NAME); }
    template <class Row>
    static Row* ShownRow(ScrollList* list, int index) {
        SceneObject* o = list ? list->GetShownItemByIndex(index) : nullptr;
        return o ? o->GetComponent<Row>() : nullptr;
    }
    // Centres a row of an open list and taps it.
    static std::string TapRow(HeadlessGame& game, ScrollList* list, int index) {
        list->MovePanelToItemIndex(index);
        game.RunFrames(2);
        return PlayScript(game, "tap MissionRow" + std::to_string(index) + "\n");
    }

    static std::vector<Text*> ShownLabels() {
        std::vector<Text*> labels;
        for (const auto& root : SceneManager::GetActiveScene().Roots()) root->GetComponentsInChildren<Text>(labels);
        return labels;
    }
    static const std::string& In(const LocalizeParam& row, int lang) {
        if (lang == Localize::LANG_JAPANESE) return row.ja;
        return lang == Localize::LANG_CHINESE_TRADITIONAL ? row.zhtw : row.en;
    }
    // The shown labels that still speak `from` after the switch to `to`: a text of the table in
    // the old language that reads otherwise in the new one, or, going to English, any Japanese or
    // Chinese character outside the texts every language shares (the languages' own names).
    static std::vector<std::string> LabelsLeftIn(int from, int to) {
        std::set<std::string> stale, shared;
        for (const LocalizeParam& row : GameManager::Tables().localize._param) {
            if (In(row, from) != In(row, to)) stale.insert(In(row, from));
            if (row.ja == row.en && row.en == row.zhtw) shared.insert(row.en);
        }
        std::vector<std::string> left;
        for (Text* label : ShownLabels()) {
            const std::string& t = label->text;
            bool wrong = stale.count(t) > 0;
            if (to == Localize::LANG_ENGLISH && !shared.count(t))
                for (unsigned char c : t) wrong = wrong || c >= 0xE3;   // the lead byte of kana and CJK ideographs
            if (wrong) left.push_back(label->gameObject()->GetName() + ": " + t);
        }
        return left;
    }
};
}   // namespace

// A mission pays its gold once: a second tap while the check runs, the dialog closed and opened
// again meanwhile, and a row that shows another mission by the time the check answers change
// nothing. A check that does not pass pays nothing and leaves the mission to be claimed.
TEST_F(MenuScenario, AMissionClaimedTwicePaysOnce) {
    struct Case {
        const char* name;
        int64_t serverOffset;
        int64_t gold;
    };
    for (Case c : {Case{"clock an hour off", 3600, 0}, Case{"clock agrees", 0, 30}}) {
        SCOPED_TRACE(c.name);
        HeadlessGame game(dataDir);
        Start(game);
        PlayerData* record = PlayerData::Instance();
        record->ResetDailyMission();
        for (int no = 1; no < DailyMissionModal::LIST_SIZE; ++no)
            record->AddDailyMissionValue(no, PlayerData::GetDailyMissionGoal(no) - record->GetDailyMissionValue(no));
        TimeServer server(DeviceClock::NowUtcMs() / 1000 + c.serverOffset);
        const int64_t gold = record->GetGold();

        ASSERT_EQ(PlayScript(game, "tap missionButton\nwait 0.5\n"), "");
        DailyMissionModal* missions = Missions();
        ASSERT_TRUE(missions->IsShown());
        ASSERT_EQ(TapRow(game, missions->_loopListView, 2), "");
        ASSERT_EQ(TapRow(game, missions->_loopListView, 2), "") << "a second tap while the first check runs";
        auto* tapped = ShownRow<DailyMissionItemModal>(missions->_loopListView, 2);
        ASSERT_NE(tapped, nullptr);
        missions->Close(false);
        game.RunFrames(2);
        missions->Open();
        game.RunSeconds(0.1f);
        ASSERT_EQ(TapRow(game, missions->_loopListView, 2), "") << "and one more after a reopen";
        // The list moves on: the tapped row now shows another mission.
        missions->_loopListView->MovePanelToItemIndex(8);
        game.RunFrames(2);
        ASSERT_GT(DeviceTimeChecker::Instance()->RunningChecks(), 0) << "the checks are still open";
        AwaitChecks(game);

        EXPECT_EQ(record->GetGold() - gold, c.gold);
        EXPECT_EQ(record->CanReceiveDailyMission(2), c.gold == 0);
        for (int no : {0, 1, 3, 7, 8}) EXPECT_TRUE(record->CanReceiveDailyMission(no)) << "mission " << no;
        if (c.gold == 0) continue;
        EXPECT_NE(tapped->mItemDataIndex, 2) << "the tapped row was recycled meanwhile";
        ASSERT_EQ(TapRow(game, missions->_loopListView, 2), "");
        AwaitChecks(game);
        EXPECT_EQ(record->GetGold() - gold, 30) << "a claimed mission pays no more";
        auto* row = ShownRow<DailyMissionItemModal>(missions->_loopListView, 2);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->_row.icon->SpriteName(), "main_mission_daily_comp");
        EXPECT_EQ(row->_row.numText->text, "");
    }
    // Claimed and saved: the restart knows it.
    HeadlessGame again(dataDir);
    Start(again);
    EXPECT_FALSE(PlayerData::Instance()->CanReceiveDailyMission(2));
}

// Achievement stages are collected one a tap, 100 gold each, at the centre of the list only; the
// tab badges tell which list has something to collect.
TEST_F(MenuScenario, AchievementStagesAreCollectedOneATap) {
    HeadlessGame game(dataDir);
    Start(game);
    PlayerData* record = PlayerData::Instance();
    record->_lv = 30;   // achievement 0 (level): stages at 5 and 20 reached, 40 not
    const int64_t gold = record->GetGold();
    ASSERT_EQ(PlayScript(game, "tap missionButton\nwait 0.5\ntap AchivementTabButton\nwait 1.5\n"), "");
    AchivementModal* achivements = Achivements();
    ASSERT_TRUE(achivements->IsShown());
    EXPECT_FALSE(Missions()->IsShown());
    EXPECT_TRUE(achivements->_tabs.missionMark->ActiveSelf());
    EXPECT_EQ(achivements->_tabs.dailyMark->ActiveSelf(), MissionRows::AnyDailyClaimable());

    // Row 1 is not centred: the tap brings it to the centre and pays nothing.
    achivements->_loopListView->MovePanelToItemIndex(0);
    game.RunFrames(2);
    ASSERT_EQ(PlayScript(game, "tap MissionRow1\nwait 1\n"), "");
    EXPECT_EQ(record->GetGold(), gold);
    EXPECT_EQ(achivements->_loopListView->GetNearestItemIndex(), 1);

    for (int tap = 0; tap < 3; ++tap) ASSERT_EQ(TapRow(game, achivements->_loopListView, 0), "");
    EXPECT_EQ(record->GetAchivementLv(0), 2);
    EXPECT_EQ(record->GetGold() - gold, 200);
    EXPECT_FALSE(record->CanReceiveAchivement(0));
    auto* row = ShownRow<AchivementItemModal>(achivements->_loopListView, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->_row.numText->text, "30 / 40");
    EXPECT_EQ(row->_row.icon->SpriteName(), "main_mission_trophy_0");
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(row->_row.stars[size_t(k)]->color, k < 2 ? MissionRows::STAR_ON : MissionRows::STAR_OFF) << k;

    // And back to the daily missions through their tab.
    ASSERT_EQ(PlayScript(game, "tap DailyTabButton\nwait 0.5\n"), "");
    EXPECT_TRUE(Missions()->IsShown());
    EXPECT_FALSE(achivements->IsShown());
}

// Every setting is kept in the record and comes back after a restart: the volumes on the mixer,
// quality and frame rate, names, the rotation lock and the language.
TEST_F(MenuScenario, SettingsHoldAfterARestart) {
    {
        HeadlessGame game(dataDir);
        Start(game);
        PlayerData* record = PlayerData::Instance();
        ASSERT_EQ(PlayScript(game, "tap menuButton\nwait 0.5\n"), "");
        auto* menu = DialogKit::Find<MenuModal>(MenuModal::NAME);
        ASSERT_TRUE(menu->IsShown());
        // The music from full volume: -80, -20, -10 and back to 0.
        std::vector<float> steps;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(PlayScript(game, "tap MenuBgmButton\n"), "");
            steps.push_back(record->GetBgmVol());
        }
        EXPECT_EQ(steps, (std::vector<float>{-80, -20, -10, 0}));
        EXPECT_EQ(menu->_bgmImage->SpriteName(), "icon_sound_0");
        record->SetSeVol(-5);   // off the steps: the next press mutes
        ASSERT_EQ(PlayScript(game,
                             "tap MenuSeButton\ntap MenuVoiceButton\ntap MenuVoiceButton\ntap MenuQualityButton\n"
                             "tap MenuShownameButton\ntap MenuScreenLockButton\ntap MenuEnButton\n"),
                  "");
        EXPECT_EQ(menu->_seImage->SpriteName(), "icon_sound_80");
        EXPECT_EQ(menu->_voiceImage->SpriteName(), "icon_sound_20");
        EXPECT_EQ(Screen::qualityLevel, 1);
        EXPECT_EQ(Screen::targetFrameRate, 60);
        EXPECT_FALSE(Screen::autorotateToPortrait && Screen::autorotateToLandscapeLeft &&
                     Screen::autorotateToLandscapeRight);
        EXPECT_EQ(PlayScript(game, "tap MenuBgmButton\n"), "") << "the menu stays open through the language switch";
        EXPECT_EQ(record->GetBgmVol(), -80);
        game.Quit();
    }
    Screen::qualityLevel = 0;
    Screen::autorotateToPortrait = Screen::autorotateToLandscapeLeft = Screen::autorotateToLandscapeRight = true;
    HeadlessGame game(dataDir);
    Start(game);
    PlayerData* record = PlayerData::Instance();
    EXPECT_EQ(record->GetBgmVol(), -80);
    EXPECT_EQ(record->GetSeVol(), -80);
    EXPECT_EQ(record->GetVoiceVol(), -20);
    EXPECT_EQ(record->GetQualityLevel(), 1);
    EXPECT_FALSE(record->IsShowName());
    EXPECT_EQ(record->GetLang(), Localize::LANG_ENGLISH);
    float db = 0;
    ASSERT_TRUE(AudioManager::Instance()->GetAudioMixer().GetFloat("VOICEVol", db));
    EXPECT_EQ(db, -20);
    EXPECT_EQ(Screen::qualityLevel, 1);
    EXPECT_EQ(Screen::targetFrameRate, 60);
    EXPECT_EQ(Screen::autorotateToPortrait, record->_screenPortrait);
    EXPECT_EQ(Screen::autorotateToLandscapeLeft, record->_screenLeft);
    EXPECT_FALSE(Screen::autorotateToPortrait && Screen::autorotateToLandscapeLeft && Screen::autorotateToLandscapeRight);
    Screen::autorotateToPortrait = Screen::autorotateToLandscapeLeft = Screen::autorotateToLandscapeRight = true;
}

// A language switch re-texts every label at once: the open menu, the main screen, and the dialogs
// opened afterwards, built in the first language.
TEST_F(MenuScenario, SwitchingTheLanguageRetextsEveryLabel) {
    HeadlessGame game(dataDir);
    Start(game, Localize::LANG_JAPANESE);
    ASSERT_EQ(PlayScript(game, "tap menuButton\nwait 0.5\n"), "");
    ASSERT_TRUE(LabelsLeftIn(Localize::LANG_ENGLISH, Localize::LANG_JAPANESE).empty());
    struct Step {
        const char* button;
        int from, to;
    };
    for (Step s : {Step{"MenuEnButton", Localize::LANG_JAPANESE, Localize::LANG_ENGLISH},
                   Step{"MenuZhtwButton", Localize::LANG_ENGLISH, Localize::LANG_CHINESE_TRADITIONAL},
                   Step{"MenuJaButton", Localize::LANG_CHINESE_TRADITIONAL, Localize::LANG_JAPANESE}}) {
        SCOPED_TRACE(s.button);
        ASSERT_EQ(PlayScript(game, std::string("tap ") + s.button + "\n"), "");
        EXPECT_EQ(PlayerData::Instance()->GetLang(), s.to);
        EXPECT_EQ(LabelsLeftIn(s.from, s.to), std::vector<std::string>{}) << "with the menu open";
        ASSERT_EQ(PlayScript(game, std::string("tap ") + s.button + "\n"), "") << "the language in use cannot be chosen";
        EXPECT_EQ(PlayerData::Instance()->GetLang(), s.to);
    }
    ASSERT_EQ(PlayScript(game, "tap MenuEnButton\nback\nwait 0.5\n"), "");
    EXPECT_EQ(LabelsLeftIn(Localize::LANG_JAPANESE, Localize::LANG_ENGLISH), std::vector<std::string>{})
        << "on the main screen";
    for (const char* name : {"FoodListSnapModal", DailyMissionModal::NAME}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(DialogKit::Open(name));
        game.RunSeconds(0.5f);
        EXPECT_EQ(LabelsLeftIn(Localize::LANG_JAPANESE, Localize::LANG_ENGLISH), std::vector<std::string>{});
        DialogKit::Find(name)->Close(false);
        game.RunFrames(2);
    }
}

// Every dialog of the game, shown in turn in each language, asks the table for no key it lacks
// and shows no key in place of its text; the table has every text in all three languages.
TEST_F(MenuScenario, EveryDialogInEveryLanguageFindsItsTexts) {
    std::set<std::string> keys;
    for (const LocalizeParam& row : GameManager::Tables().localize._param) {
        keys.insert(row.key);
        EXPECT_FALSE(row.ja.empty() || row.en.empty() || row.zhtw.empty()) << row.key;
    }
    for (int lang : {Localize::LANG_JAPANESE, Localize::LANG_ENGLISH, Localize::LANG_CHINESE_TRADITIONAL}) {
        SCOPED_TRACE(lang);
        HeadlessGame game(dataDir);
        Start(game, lang);
        PlayerData::Instance()->SetLang(lang);
        SceneObject* container = DialogKit::Container();
        ASSERT_NE(container, nullptr);
        int walked = 0;
        for (int i = 0; i < container->ChildCount(); ++i) {
            SceneObject* child = container->GetChild(i);
            Modal* modal = child->GetComponent<Modal>();
            if (!modal) continue;
            SCOPED_TRACE(child->GetName());
            ASSERT_TRUE(DialogKit::Open(child->GetName()));
            game.RunSeconds(0.3f);
            std::vector<Text*> labels;
            child->GetComponentsInChildren<Text>(labels);
            for (Text* label : labels)
                EXPECT_FALSE(keys.count(label->text)) << label->gameObject()->GetName() << " shows the key " << label->text;
            if (modal->IsShown()) modal->Close(true);
            game.RunFrames(2);
            ++walked;
        }
        EXPECT_GT(walked, 20);
        const auto& missing = GameManager::Tables().localize.MissingKeys();
        EXPECT_EQ(std::vector<std::string>(missing.begin(), missing.end()), std::vector<std::string>{});
        std::filesystem::remove_all(dataDir);   // a new player again for the next language
        std::filesystem::create_directories(dataDir);
    }
}
