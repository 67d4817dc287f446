#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/SdlAudioDevice.h"

// SDL's "dummy" driver mixes into nothing, so the SDL device runs where there is no sound card.
TEST(SdlAudioDevice, PlaysStopsAndReusesChannelsOverTheDummyDriver) {
    std::unique_ptr<AudioDevice> device = SdlAudioDevice::Open("dummy");
    if (!device) GTEST_SKIP() << "SDL audio is not available here";

    auto mono = std::make_shared<PcmClip>();
    mono->channels = 1;
    mono->sampleRate = 22050;   // converted to the device's format
    mono->samples.assign(22050, 1200);
    auto stereo = std::make_shared<PcmClip>();
    stereo->samples.assign(2 * 44100 * 5, -800);
    auto a = std::make_shared<AudioClip>("Sounds/mono", mono);
    auto b = std::make_shared<AudioClip>("Sounds/stereo", stereo);
    auto empty = std::make_shared<AudioClip>("Sounds/empty", std::make_shared<PcmClip>());

    EXPECT_EQ(device->Play({empty, "SE", 1.0f, false}), 0) << "nothing to play";
    const int v1 = device->Play({a, "SE", 1.0f, false});
    const int v2 = device->Play({b, "BGM", 0.5f, true});
    ASSERT_GT(v1, 0);
    ASSERT_GT(v2, 0);
    EXPECT_NE(v1, v2);
    EXPECT_TRUE(device->IsPlaying(v2));
    device->SetBusGain("BGM", 0.0f);
    device->SetVoiceGain(v2, 1.0f);
    device->Pause(v2);
    device->Resume(v2);
    device->Stop(v2);
    EXPECT_FALSE(device->IsPlaying(v2));
    device->Stop(v2);   // twice is harmless

    // More voices than channels: the extra ones are dropped, nothing breaks.
    int played = 0;
    for (int i = 0; i < SdlAudioDevice::CHANNELS + 8; ++i) played += device->Play({b, "SE", 1.0f, true}) ? 1 : 0;
    EXPECT_LE(played, SdlAudioDevice::CHANNELS);
    EXPECT_GT(played, 0);
}
