// The tutorial bot plays a new player's first hour from an empty data folder with touches only,
// as the README's --play-tutorial does: once straight through, once quitting and coming back at
// every checkpoint. Either way each credit is paid once and the game afterwards is free.
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceClock.h"
#include "game/core/Config.h"
#include "game/core/TutorialBot.h"
#include "game/core/TutorialManager.h"
#include "game/core/TutorialSteps.h"
#include "game/progress/PlayerData.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";
constexpr float LIMIT = 3600;   // simulated seconds

class TutorialBotTest : public ScenarioTest {
protected:
    void Start() {
        Random::Seed(5);
        game = std::make_unique<HeadlessGame>(dataDir);
        ASSERT_TRUE(game->SetClock(CLOCK));
    }
    // The clock goes on across the restart, as a player's does.
    void Restart() {
        game->Quit();
        const int64_t now = DeviceClock::NowUtcMs();
        game.reset();
        PlayerData::ResetInstanceForTests();
        Start();
        DeviceClock::SetNow(now);
    }
    // After the tutorial: the record on disk says so, and a new start shows no tutorial.
    void ExpectDoneAndFree() {
        PlayerData& record = *PlayerData::Instance();
        EXPECT_EQ(record.GetTutorialState(), Config::TUTORIAL_END_NUM);
        // 100 gold at step 21 and 500 at the end, less the 100 that called the first visitor early.
        EXPECT_EQ(record.GetGold(), 500);
        Restart();
        EXPECT_EQ(PlayerData::Instance()->GetTutorialState(), Config::TUTORIAL_END_NUM) << "saved at the end";
        game->RunSeconds(6);
        TutorialManager* tutorial = TutorialManager::InstanceOrNull();
        EXPECT_TRUE(!tutorial || !tutorial->IsRunning());
        EXPECT_TRUE(!tutorial || !tutorial->IsSpotlightShown());
        EXPECT_TRUE(!tutorial || tutorial->TutorialBunny() == nullptr);
        EXPECT_EQ(PlayerData::Instance()->GetGold(), 500) << "nothing paid again";
    }
    std::unique_ptr<HeadlessGame> game;
};
}   // namespace

TEST_F(TutorialBotTest, PlaysTheWholeTutorialFromAnEmptyFolder) {
    Start();
    TutorialBot bot;
    std::string error;
    ASSERT_TRUE(bot.Play(game->Loop(), LIMIT, nullptr, error)) << error;
    ExpectDoneAndFree();
}

TEST_F(TutorialBotTest, ComesBackAtEveryCheckpointAndStillEnds) {
    Start();
    TutorialBot bot;
    std::set<int> restarted;
    for (float played = 0; played < LIMIT; played += TutorialBot::SETTLE_SECONDS) {
        // Quit once after passing each checkpoint, wherever the game stands then.
        const int step = PlayerData::Instance()->GetTutorialState();
        int passed = -1;
        for (int s = 0; s <= step && s < Config::TUTORIAL_END_NUM; ++s)
            if (TutorialSteps::At(s).checkpoint) passed = s;
        if (passed >= 0 && step < Config::TUTORIAL_END_NUM && restarted.insert(passed).second) {
            Restart();
            bot = TutorialBot();
            ASSERT_EQ(PlayerData::Instance()->GetTutorialState(), TutorialSteps::ResumeStep(step))
                << "a restart at " << step << " comes back at its checkpoint";
        }
        if (!bot.Act(game->Loop())) break;
    }
    ASSERT_EQ(PlayerData::Instance()->GetTutorialState(), Config::TUTORIAL_END_NUM);
    EXPECT_GE(restarted.size(), 5u);
    ExpectDoneAndFree();
}
