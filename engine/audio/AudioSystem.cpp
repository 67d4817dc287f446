/*
 * Holds the one audio device in use and a table of bus gains, both in a single state built on
 * first call. Each gain goes to the table and to the device, so the table can be replayed onto a
 * new device.
 */
#include "engine/audio/AudioSystem.h"

#include <map>

#include "engine/audio/RecordingAudioDevice.h"

namespace {
struct AudioState {
    std::unique_ptr<AudioDevice> device = std::make_unique<RecordingAudioDevice>();
    std::map<std::string, float> busGain;
};
// Never destroyed: sources owned by objects that outlive main's statics still reach it.
AudioState& State() {
    static AudioState* state = new AudioState;
    return *state;
}
}   // namespace

AudioDevice& AudioSystem::Device() { return *State().device; }

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    AudioState& s = State();
    s.device = device ? std::move(device) : std::make_unique<RecordingAudioDevice>();
    // The new device was not there when these gains were set: a bus put at 0.5 before the swap is
    // told 0.5 again here.
    for (const auto& [bus, gain] : s.busGain) s.device->SetBusGain(bus, gain);
}

RecordingAudioDevice* AudioSystem::Recording() { return dynamic_cast<RecordingAudioDevice*>(State().device.get()); }

void AudioSystem::SetBusGain(const std::string& bus, float gain) {
    State().busGain[bus] = gain;
    State().device->SetBusGain(bus, gain);
}

float AudioSystem::BusGain(const std::string& bus) {
    auto& gains = State().busGain;
    auto it = gains.find(bus);
    return it == gains.end() ? 1.0f : it->second;
}

void AudioSystem::Reset() {
    State().busGain.clear();
    State().device = std::make_unique<RecordingAudioDevice>();
}
