/*
 * Checks decibel conversion, group volumes and the life of playing sounds against a device that
 * records what it is told instead of making noise. Mixer parameters change the gain of a named
 * bus, and sources start voices on such a bus, so the gain heard is the product of both. The audio
 * system and the clock are static and are reset around each fixture test. Time does not run by
 * itself here: tests write the unscaled time directly to let clips end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Time.h"

namespace {
// Builds a mono clip whose sample count, seconds times the sample rate, sets how long it lasts.
// The sample value itself plays no part in these tests.
std::shared_ptr<const AudioClip> ClipOf(const std::string& path, float seconds) {
    auto pcm = std::make_shared<PcmClip>();
    pcm->channels = 1;
    pcm->samples.assign(size_t(seconds * pcm->sampleRate), 1000);
    return std::make_shared<AudioClip>(path, pcm);
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Reset();
        Time::Reset();
    }
    void TearDown() override {
        AudioSystem::Reset();
        Time::Reset();
    }
    // Looks the device up on each call, because a test may replace it and a kept reference would
    // then dangle.
    RecordingAudioDevice& Device() { return *AudioSystem::Recording(); }
};
}   // namespace

// Gain is 10 to the power of dB / 20, so -6 gives 0.501. From -80 down it is exactly 0, where the
// formula alone would still give 0.0001.
TEST(AudioMixerDecibels, ConvertToLinearGain) {
    struct Case {
        float db, gain;
    } cases[] = {{0, 1.0f}, {-6, 0.501f}, {-10, 0.316f}, {-20, 0.1f}, {6, 1.995f}, {-79.9f, 1.01e-4f}, {-80, 0}, {-200, 0}};
    // Allows one percent of the expected gain, plus a tiny fixed amount so that the rows expecting
    // zero have a tolerance too.
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DecibelToGain(c.db), c.gain, c.gain * 0.01f + 1e-6f) << c.db;
    // A value that is not a number must come out as silence and not spread into the mix.
    EXPECT_EQ(AudioMixer::DecibelToGain(std::nanf("")), 0.0f);
    EXPECT_EQ(AudioMixer::GainToDecibel(0.0f), -80.0f);
    EXPECT_NEAR(AudioMixer::GainToDecibel(0.5f), -6.02f, 0.01f);
}

TEST_F(AudioEngineTest, ParametersSetTheVolumeOfTheirOwnGroupOnly) {
    AudioMixer mixer;
    mixer.ExposeParameter("BGMVol", "BGM");
    mixer.ExposeParameter("SEVol", "SE");
    EXPECT_TRUE(mixer.SetFloat("SEVol", -6.0f));
    EXPECT_NEAR(Device().BusGain("SE"), 0.501f, 0.001f);
    EXPECT_EQ(Device().BusGain("BGM"), 1.0f);
    EXPECT_FALSE(mixer.SetFloat("VOICEVol", -6.0f)) << "not exposed";

    float db = 0;
    EXPECT_TRUE(mixer.SetFloat("BGMVol", -300.0f));
    EXPECT_TRUE(mixer.GetFloat("BGMVol", db));
    // The mixer stores the limited value, so reading it back gives -80 and not the -300 passed in.
    EXPECT_EQ(db, -80.0f) << "clamped to silence";
    EXPECT_EQ(Device().BusGain("BGM"), 0.0f);

    // A device set later hears the same volumes.
    AudioSystem::SetDevice(std::make_unique<RecordingAudioDevice>());
    EXPECT_NEAR(Device().BusGain("SE"), 0.501f, 0.001f);
    EXPECT_EQ(Device().BusGain("BGM"), 0.0f);
}

TEST_F(AudioEngineTest, SourcePlaysCutsOffOverlapsAndFollowsItsGroupVolume) {
    AudioMixer mixer;
    mixer.ExposeParameter("SEVol", "SE");
    AudioSource source("SE");
    source.clip = ClipOf("Sounds/a", 1.0f);
    source.loop = true;
    source.Play();
    // Kept because playing again gives the source another voice; zero would mean that none was
    // started.
    const int first = source.Voice();
    ASSERT_NE(first, 0);
    ASSERT_EQ(Device().Played().size(), 1u);
    EXPECT_EQ(Device().Played()[0].key, "Sounds/a");
    EXPECT_EQ(Device().Played()[0].bus, "SE");
    EXPECT_TRUE(Device().Played()[0].loop);

    source.Play();   // starts again from the beginning: the old voice is cut off
    EXPECT_FALSE(Device().IsPlaying(first));
    EXPECT_TRUE(source.IsPlaying());

    auto shot = ClipOf("Sounds/b", 0.5f);
    source.PlayOneShot(shot);
    source.PlayOneShot(shot);
    // Three are the restarted clip and the two one-shots; the voice that was cut off no longer
    // counts.
    EXPECT_EQ(source.SoundingCount(), 3) << "one-shots overlap each other and the clip";

    mixer.SetFloat("SEVol", -6.0f);
    EXPECT_NEAR(Device().HeardGain(source.Voice()), 0.501f, 0.001f) << "a playing sound follows its group";
    source.SetVolume(0.5f);
    // The source's volume and its group's gain multiply: 0.5 * 0.501 is about 0.25.
    EXPECT_NEAR(Device().HeardGain(source.Voice()), 0.25f, 0.001f);

    source.Pause();
    EXPECT_EQ(Device().HeardGain(source.Voice()), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "paused is not stopped";
    source.UnPause();
    EXPECT_GT(Device().HeardGain(source.Voice()), 0.0f);

    source.Stop();
    EXPECT_EQ(source.SoundingCount(), 0);
    EXPECT_TRUE(Device().ActiveVoices().empty());
}

// The clip lasts 0.5 s and is paused after 0.4. The 1.6 s of pause do not count, so on resuming at
// 2.0 it has until 2.1: it is over when checked at 2.2.
TEST_F(AudioEngineTest, NullDeviceVoicesLastAsLongAsTheirClipAndPausesHoldThem) {
    AudioSource source("SE");
    source.clip = ClipOf("Sounds/half", 0.5f);
    source.Play();
    Time::unscaledTime = 0.4f;
    EXPECT_TRUE(source.IsPlaying());
    source.Pause();
    Time::unscaledTime = 2.0f;
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying()) << "0.1 s are left after the pause";
    Time::unscaledTime = 2.2f;
    EXPECT_FALSE(source.IsPlaying());

    source.loop = true;
    source.Play();
    Time::unscaledTime = 100.0f;
    EXPECT_TRUE(source.IsPlaying()) << "a loop plays until stopped";
}

TEST_F(AudioEngineTest, AnEmptyClipPlaysSilenceAndADestroyedSourceFallsSilent) {
    {
        AudioSource source("SE");
        source.Play();   // no clip
        source.PlayOneShot(nullptr);
        // Playing without a clip must not even reach the device, so nothing is recorded.
        EXPECT_TRUE(Device().Played().empty());
        source.clip = ClipOf("Sounds/x", 1.0f);
        source.loop = true;
        source.Play();
        EXPECT_EQ(Device().ActiveVoices().size(), 1u);
    }
    // The looping voice would go on without end if the source's destructor did not stop it.
    EXPECT_TRUE(Device().ActiveVoices().empty());
}
