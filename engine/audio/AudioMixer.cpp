/*
 * Keeps each group's volume in decibels and sends the matching linear gain to the audio system's
 * bus whenever it is set. A parameter leads to a group name, and the group to its volume.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

float AudioMixer::DecibelToGain(float decibels) {
    if (!(decibels > SILENT_DB)) return 0.0f;   // NaN reads as silence too
    // 20 dB gives a gain of 10, and higher values are held there.
    return std::pow(10.0f, std::min(decibels, MAX_DB) / 20.0f);
}

float AudioMixer::GainToDecibel(float gain) {
    // Zero, negative and NaN gains stop here, before the logarithm; 0.5 gives about −6 dB.
    if (!(gain > 0.0f)) return SILENT_DB;
    return std::clamp(20.0f * std::log10(gain), SILENT_DB, MAX_DB);
}

void AudioMixer::AddGroup(const std::string& group) {
    // emplace leaves an existing group alone, so adding it again does not reset its volume.
    if (_groupDb.emplace(group, 0.0f).second) AudioSystem::SetBusGain(group, 1.0f);
}

void AudioMixer::ExposeParameter(const std::string& parameter, const std::string& group) {
    AddGroup(group);
    _parameters[parameter] = group;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return false;
    // std::clamp would let NaN through, hence the separate test.
    const float db = std::isnan(decibels) ? SILENT_DB : std::clamp(decibels, SILENT_DB, MAX_DB);
    _groupDb[it->second] = db;
    AudioSystem::SetBusGain(it->second, DecibelToGain(db));
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return false;
    decibels = GroupDecibels(it->second);
    return true;
}

float AudioMixer::GroupDecibels(const std::string& group) const {
    auto it = _groupDb.find(group);
    return it == _groupDb.end() ? 0.0f : it->second;
}

float AudioMixer::GroupGain(const std::string& group) const { return DecibelToGain(GroupDecibels(group)); }
