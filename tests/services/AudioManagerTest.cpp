/*
 * Plays music, effects and voices through the audio manager against a recording device, and checks
 * which clip reached which bus, how loud it was and whether it still sounds. The fixture registers
 * short generated tones and then binds the manager's keys to them, so no sound files are needed.
 * The static calls act on the manager object in the scene, and one test removes that object to see
 * them decline. The last test reads the built-in catalog alone and needs neither manager nor
 * device.
 */
#include "game/services/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
PcmClip Tone(float seconds) {
    PcmClip pcm;
    pcm.channels = 1;
    // The sample count is the length times the clip's own rate, so one second gives sampleRate
    // samples. They are all the same non-zero value, as the tests look at playback and not at the
    // sound.
    pcm.samples.assign(size_t(seconds * pcm.sampleRate), 2000);
    return pcm;
}

class AudioManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The audio state is shared by the whole process, so it is reset before the manager
        // exists, and the sounds are registered before the Load calls that look them up.
        AudioSystem::Reset();
        for (const char* name : {"Sounds/main", "Sounds/fever", "Sounds/click", "Sounds/coin", "Sounds/decision42",
                                 "Sounds/o_03_1", "Sounds/other"})
            AssetRegistry::RegisterSound(name, [] { return Tone(1.0f); });
        audio = SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
        AudioManager::LoadBgm("main", "main");
        AudioManager::LoadBgm("fever", "fever");
        AudioManager::LoadSe("click", "click");
        AudioManager::LoadSe("coin", "coin");
        // The one key here that differs from its resource name, so that a test can tell whether a
        // clip is found through its registration or just by its key.
        AudioManager::LoadSe("heart", "decision42");
        AudioManager::LoadVoice("o_03_1", "o_03_1");
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioSystem::Reset();
        AssetRegistry::Clear();
    }
    RecordingAudioDevice& Device() { return *AudioSystem::Recording(); }
    // Refers to the latest clip handed to the device, so something must have been played first:
    // back() on an empty list is undefined. Calls that play silence add no record.
    const RecordingAudioDevice::Record& Last() { return Device().Played().back(); }

    AudioManager* audio = nullptr;
};
}   // namespace

TEST_F(AudioManagerTest, EachKindPlaysItsClipOnItsOwnBus) {
    EXPECT_TRUE(AudioManager::PlayBgm("main", true));
    EXPECT_EQ(Last().key, "Sounds/main");
    EXPECT_EQ(Last().bus, "BGM");
    EXPECT_TRUE(Last().loop);
    EXPECT_TRUE(AudioManager::PlaySe("heart", -1));
    EXPECT_EQ(Last().key, "Sounds/decision42") << "the key names the resource it was registered with";
    EXPECT_EQ(Last().bus, "SE");
    EXPECT_FALSE(Last().loop);
    EXPECT_TRUE(AudioManager::PlaySe("click", 0));
    EXPECT_EQ(Last().bus, "SE");
    EXPECT_TRUE(AudioManager::PlayVoice("o_03_1"));
    EXPECT_EQ(Last().key, "Sounds/o_03_1");
    EXPECT_EQ(Last().bus, "VOICE");
    EXPECT_EQ(Device().Played().size(), 4u);
}

TEST_F(AudioManagerTest, VolumeParametersReachTheRightBus) {
    struct Case {
        void (*set)(float);
        const char* parameter;
        const char* bus;
    } cases[] = {{AudioManager::SetBGM, "BGMVol", "BGM"},
                 {AudioManager::SetSE, "SEVol", "SE"},
                 {AudioManager::SetVOICE, "VOICEVol", "VOICE"}};
    for (const Case& c : cases) {
        // All buses start at full gain, so a volume that reaches a wrong bus shows up as well as
        // one that misses its own. The setters take decibels: -20 gives 10^(-20/20) = 0.1.
        for (const char* bus : {"BGM", "SE", "VOICE"}) AudioSystem::SetBusGain(bus, 1.0f);
        c.set(-20.0f);
        float db = 0;
        EXPECT_TRUE(audio->GetAudioMixer().GetFloat(c.parameter, db));
        EXPECT_EQ(db, -20.0f);
        for (const char* bus : {"BGM", "SE", "VOICE"})
            EXPECT_NEAR(Device().BusGain(bus), std::string(bus) == c.bus ? 0.1f : 1.0f, 1e-4f) << c.parameter << " " << bus;
        c.set(0.0f);
    }
}

TEST_F(AudioManagerTest, ANumberedChannelCutsOffWhileTheSharedSourceOverlaps) {
    AudioManager::PlaySe("click", 0);
    const int firstClick = Last().voice;
    AudioManager::PlaySe("click", 0);
    EXPECT_FALSE(Device().IsPlaying(firstClick)) << "the second click cuts off the first";
    EXPECT_TRUE(Device().IsPlaying(Last().voice));

    AudioManager::PlaySe("coin", -1);
    const int firstCoin = Last().voice;
    AudioManager::PlaySe("coin", -1);
    EXPECT_TRUE(Device().IsPlaying(firstCoin)) << "two coins overlap";
    EXPECT_TRUE(Device().IsPlaying(Last().voice));

    AudioManager::PlaySe("coin", 3);
    // The shared source now holds three coins, the two played with -1 and this one. Channel 3
    // holds one coin and channel 0 only the second click. No frames run in this test, so none of
    // the one-second tones ends before the counts are read.
    AudioManager::PlaySe("coin", 4);   // past the last channel: the shared source
    EXPECT_EQ(audio->GetSourceSe(3).SoundingCount(), 1);
    EXPECT_EQ(audio->GetSourceSeDefault().SoundingCount(), 3);
    EXPECT_EQ(audio->GetSourceSe(0).SoundingCount(), 1);
}

TEST_F(AudioManagerTest, UnknownKeysPlayNothingAndMissingClipsPlaySilence) {
    EXPECT_FALSE(AudioManager::PlaySe("nothing", -1));
    EXPECT_FALSE(AudioManager::PlaySe("main", -1)) << "music is not an effect";
    EXPECT_FALSE(AudioManager::PlayBgm("coin", true));
    EXPECT_FALSE(AudioManager::PlayVoice("o_19_2"));
    EXPECT_TRUE(Device().Played().empty());

    // An entry is made even if its clip can't be found: the resource name is kept and the clip is
    // null. Playing it answers true, unlike an unknown key, and nothing reaches the device.
    AudioManager::LoadSe("ghost", "no-such-file");
    ASSERT_NE(audio->Find(AudioManager::eType::Se, "ghost"), nullptr);
    EXPECT_EQ(audio->Find(AudioManager::eType::Se, "ghost")->ResName, "Sounds/no-such-file");
    EXPECT_EQ(audio->Find(AudioManager::eType::Se, "ghost")->Clip, nullptr);
    EXPECT_TRUE(AudioManager::PlaySe("ghost", -1));
    EXPECT_TRUE(AudioManager::PlaySe("ghost", 2));
    EXPECT_TRUE(Device().Played().empty()) << "silence";
}

TEST_F(AudioManagerTest, RegisteringAKeyAgainKeepsOnlyTheSecondResource) {
    AudioManager::LoadSe("coin", "other");
    AudioManager::PlaySe("coin", -1);
    EXPECT_EQ(Last().key, "Sounds/other");
}

TEST_F(AudioManagerTest, MutedEffectsStillAnswerTrueButAreNotHeard) {
    AudioManager::SetSE(-80.0f);
    EXPECT_TRUE(AudioManager::PlaySe("coin", -1));
    // By the formula -80 dB would be 0.0001, but the gain has to be exactly 0: this level counts
    // as silence. The clip is still recorded as played.
    EXPECT_EQ(Last().gain, 0.0f);
    EXPECT_EQ(Device().HeardGain(Last().voice), 0.0f);
    AudioManager::PlayBgm("main", true);
    EXPECT_EQ(Last().gain, 1.0f) << "music keeps its own volume";
}

TEST_F(AudioManagerTest, MusicPausesResumesAndSwitchesAlone) {
    AudioManager::PlayBgm("main", true);
    const int mainVoice = Last().voice;
    AudioManager::PlaySe("coin", -1);
    const int coin = Last().voice;
    AudioManager::Pause();
    EXPECT_TRUE(Device().IsPaused(mainVoice));
    EXPECT_FALSE(Device().IsPaused(coin)) << "only the music pauses";
    AudioManager::UnPause();
    EXPECT_FALSE(Device().IsPaused(mainVoice));

    EXPECT_TRUE(AudioManager::PlayBgm("fever", false));
    EXPECT_FALSE(Device().IsPlaying(mainVoice)) << "one music at a time";
    EXPECT_FALSE(Last().loop);
    EXPECT_TRUE(AudioManager::StopBgm());
    EXPECT_FALSE(audio->GetSourceBgm().IsPlaying());
}

TEST_F(AudioManagerTest, WithoutAManagerTheClassCallsDoNothing) {
    // From here on `audio` must not be used, as its object is gone after the tick. The log is
    // captured only from then, so the message found below comes from the calls without a manager.
    SceneObject::Destroy(audio->GetSceneObject());
    Engine::Tick(0.016f);
    Log::StartCapture();
    EXPECT_FALSE(AudioManager::PlaySe("coin", -1));
    EXPECT_FALSE(AudioManager::PlayBgm("main", true));
    EXPECT_FALSE(AudioManager::StopBgm());
    AudioManager::SetBGM(-10.0f);
    AudioManager::LoadSe("coin", "coin");
    AudioManager::Pause();
    Log::StopCapture();
    EXPECT_TRUE(Log::CapturedContains("AudioManager"));
    EXPECT_TRUE(Device().Played().empty());
}

TEST(AudioManagerCatalog, VoicesAndOrderAreTheGames) {
    const auto& c = AudioManager::Catalog();
    // The positions hold the voices together as a block: o_00_0 is at 24, and with three voices
    // for each number o_19_2 falls at 24 + 19 * 3 + 2 = 83, right before the last entry at 84.
    ASSERT_EQ(c.size(), 85u);
    EXPECT_EQ(c.front().key, "main");
    EXPECT_EQ(c[1].key, "fever");
    EXPECT_EQ(c[2].key, "error");
    EXPECT_EQ(c[24].key, "o_00_0");
    EXPECT_EQ(c[25].key, "o_00_1");
    EXPECT_EQ(c[83].key, "o_19_2");
    EXPECT_EQ(c.back().key, "farm_lvup");
    EXPECT_EQ(c.back().resName, "decision24");
    EXPECT_EQ(AudioManager::VoiceKey(7, 2), "o_07_2");
}
