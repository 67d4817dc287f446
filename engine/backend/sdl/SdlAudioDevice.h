#pragma once
// The audio device of windowed runs, over SDL_mixer: 44.1 kHz stereo, one mixer channel per
// voice. Clips become mixer chunks on first play and are kept.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 32;

    // The SDL device when the sound card opens; otherwise null, with one log line (set as the
    // device, null leaves the recording twin in place). `driver` picks an SDL audio driver by
    // name ("dummy" in tests); null for the default.
    static std::unique_ptr<SdlAudioDevice> Open(const char* driver = nullptr);
    ~SdlAudioDevice() override;

    int Play(const Request& request) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVoiceGain(int voice, float gain) override;
    void SetBusGain(const std::string& bus, float gain) override;
    bool IsPlaying(int voice) const override;
    const char* Name() const override { return "sdl"; }

private:
    SdlAudioDevice() = default;
    struct Chunk {
        std::shared_ptr<const PcmClip> pcm;   // keeps the samples alive when the chunk points at them
        std::vector<unsigned char> converted;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1;
        std::string bus;
        float gain = 1.0f;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const PcmClip>& pcm);
    // The channel while `voice` still owns it, else −1.
    int ChannelOf(int voice) const;
    void ApplyGain(int channel, float gain, const std::string& bus) const;
    float BusGainOf(const std::string& bus) const;

    int _format = 0;
    int _channels = 2;
    int _frequency = FREQUENCY;
    std::map<const PcmClip*, Chunk> _chunks;
    std::map<int, Voice> _voices;
    std::vector<int> _channelOwner = std::vector<int>(CHANNELS, 0);
    std::map<std::string, float> _busGain;
    bool _ownsSubsystem = false;
};
