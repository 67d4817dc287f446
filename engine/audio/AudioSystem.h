#pragma once
// The audio device the program runs with and the gains of its buses. It owns its device; until
// one is set the recording twin is in place, so headless runs and tests need no set-up.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

class AudioSystem {
public:
    static AudioDevice& Device();
    // The buses keep their gains across a change of device; null puts a fresh twin in place.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // The current device when it is the recording twin; else null.
    static class RecordingAudioDevice* Recording();

    static void SetBusGain(const std::string& bus, float gain);
    static float BusGain(const std::string& bus);   // 1 when never set

    // A fresh recording twin, every bus at full gain. Programs call it before they end, so the
    // sound card is closed while the clips it plays still exist.
    static void Reset();
};
