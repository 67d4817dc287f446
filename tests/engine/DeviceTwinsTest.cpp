// Every replaceable device is owned by its subsystem, which starts with the recording twin and
// goes back to a fresh one when given none.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/FileNotificationDevice.h"
#include "engine/platform/Leaderboard.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/RecordingLeaderboard.h"
#include "engine/platform/RecordingNotificationDevice.h"
#include "engine/platform/RecordingRewardedAds.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TestAdService.h"

TEST(DeviceTwins, EachSubsystemStartsWithItsTwinAndNullPutsAFreshOneBack) {
    ASSERT_NE(Renderer::Recording(), nullptr);
    ASSERT_NE(AudioSystem::Recording(), nullptr);
    ASSERT_NE(Leaderboard::Recording(), nullptr);
    ASSERT_NE(LocalNotifications::Recording(), nullptr);

    Renderer::Render();   // no set-up: the frame is recorded
    EXPECT_GE(Renderer::Recording()->FrameCount(), 1);
    Leaderboard::Device().ReportScore("board", 7);
    EXPECT_EQ(Leaderboard::Recording()->ReportCount(), 1);
    LocalNotifications::Schedule({0, 1000, "", "kept in memory", "1"});
    EXPECT_EQ(LocalNotifications::Recording()->Pending().size(), 1u);

    struct Other : Leaderboard {
        void ReportScore(const std::string&, int64_t) override {}
    };
    Leaderboard::SetDevice(std::make_unique<Other>());
    EXPECT_EQ(Leaderboard::Recording(), nullptr) << "the board set is the one in use";
    LocalNotifications::SetDevice(std::make_unique<FileNotificationDevice>());   // no file is touched before use
    EXPECT_EQ(LocalNotifications::Recording(), nullptr);
    Renderer::SetDevice(nullptr);
    Leaderboard::SetDevice(nullptr);
    AudioSystem::SetDevice(nullptr);
    LocalNotifications::SetDevice(nullptr);
    EXPECT_EQ(Renderer::Recording()->FrameCount(), 0) << "a fresh twin";
    EXPECT_EQ(Leaderboard::Recording()->ReportCount(), 0);
    EXPECT_TRUE(AudioSystem::Recording()->Played().empty());
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    Renderer::Reset();
}

TEST(DeviceTwins, TheGlobalResetPutsTheNotificationAndAdTwinsBack) {
    // The game program sets the file and the test ad; a test that resets through the engine
    // never keeps them.
    LocalNotifications::SetDevice(std::make_unique<FileNotificationDevice>());
    RewardedAds::SetDevice(std::make_unique<TestAdService>());
    ASSERT_EQ(RewardedAds::Recording(), nullptr);
    Engine::ResetGlobals();
    ASSERT_NE(LocalNotifications::Recording(), nullptr);
    ASSERT_NE(RewardedAds::Recording(), nullptr);
}
