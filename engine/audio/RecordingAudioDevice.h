#pragma once
// The audio device's recording twin: it plays nothing and remembers what it was asked to play
// (headless runs, tests, and a window whose sound card did not open).
// A voice lasts as long as its clip in the engine's unscaled time (looping voices until stopped).
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

class RecordingAudioDevice : public AudioDevice {
public:
    struct Record {
        int voice = 0;
        std::string key;   // the clip's path
        std::string bus;
        float gain = 0.0f;   // as heard when it started: voice gain × bus gain
        float voiceGain = 0.0f;
        bool loop = false;
    };
    // The oldest records are dropped beyond this many, so a long headless run stays small.
    static constexpr size_t MAX_RECORDS = 4096;

    int Play(const Request& request) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVoiceGain(int voice, float gain) override;
    void SetBusGain(const std::string& bus, float gain) override;
    bool IsPlaying(int voice) const override;
    const char* Name() const override { return "recording"; }

    const std::vector<Record>& Played() const { return _played; }
    void ClearPlayed() { _played.clear(); }
    // Voices still sounding (or paused), oldest first.
    std::vector<int> ActiveVoices() const;
    bool IsPaused(int voice) const;
    float BusGain(const std::string& bus) const;
    // What the voice is heard at now; 0 when it is not playing or is paused.
    float HeardGain(int voice) const;
    const Record* RecordOf(int voice) const;

private:
    struct Voice {
        Record record;
        double started = 0;   // unscaled time, moved on by pauses
        double pausedAt = 0;
        double length = 0;
        bool paused = false;
    };
    void Prune();
    bool Ended(const Voice& v) const;

    std::map<int, Voice> _voices;
    std::map<std::string, float> _busGain;
    std::vector<Record> _played;
};
