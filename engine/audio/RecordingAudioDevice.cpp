/*
 * Imitates playback by the clock alone: Play notes the request and its start time, and Ended
 * compares the time passed with the clip's length. A finished voice stays in the map until Stop or
 * the next Play removes it, so the queries that ask whether a voice sounds test Ended themselves.
 * The history of requests holds copies, which later gain changes do not touch.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/core/Time.h"

namespace {
double Now() { return Time::unscaledTime; }
}   // namespace

int RecordingAudioDevice::Play(const Request& request) {
    Prune();
    if (!request.clip) return 0;
    Voice v;
    v.record.voice = NewVoiceId();
    v.record.key = request.clip->Path();
    v.record.bus = request.bus;
    v.record.voiceGain = request.gain;
    v.record.gain = request.gain * BusGain(request.bus);
    v.record.loop = request.loop;
    v.started = Now();
    v.length = request.loop ? 0.0 : request.clip->LengthSeconds();
    // Dropping 2048 records at once keeps the costly shift of the vector rare; 2049 are left after
    // the push.
    if (_played.size() >= MAX_RECORDS) _played.erase(_played.begin(), _played.begin() + MAX_RECORDS / 2);
    _played.push_back(v.record);
    const int id = v.record.voice;
    _voices.emplace(id, std::move(v));
    return id;
}

void RecordingAudioDevice::Stop(int voice) { _voices.erase(voice); }

void RecordingAudioDevice::Pause(int voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.paused || Ended(it->second)) return;
    it->second.paused = true;
    it->second.pausedAt = Now();
}

void RecordingAudioDevice::Resume(int voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.paused) return;
    it->second.paused = false;
    // Moves the start on by the length of the pause: started at 10, paused at 12 and resumed at
    // 15, it becomes 13, so 2 seconds count as played.
    it->second.started += Now() - it->second.pausedAt;
}

void RecordingAudioDevice::SetVoiceGain(int voice, float gain) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.record.voiceGain = gain;
}

void RecordingAudioDevice::SetBusGain(const std::string& bus, float gain) { _busGain[bus] = gain; }

bool RecordingAudioDevice::IsPlaying(int voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && !Ended(it->second);
}

std::vector<int> RecordingAudioDevice::ActiveVoices() const {
    std::vector<int> out;
    for (const auto& [id, v] : _voices)
        if (!Ended(v)) out.push_back(id);
    return out;
}

bool RecordingAudioDevice::IsPaused(int voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && it->second.paused;
}

float RecordingAudioDevice::BusGain(const std::string& bus) const {
    auto it = _busGain.find(bus);
    return it == _busGain.end() ? 1.0f : it->second;
}

float RecordingAudioDevice::HeardGain(int voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.paused || Ended(it->second)) return 0.0f;
    return it->second.record.voiceGain * BusGain(it->second.record.bus);
}

// Finds a finished voice too until it is pruned. The pointer dies when the voice is erased.
const RecordingAudioDevice::Record* RecordingAudioDevice::RecordOf(int voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second.record;
}

bool RecordingAudioDevice::Ended(const Voice& v) const {
    // A paused voice never ends, however long it waits, so Prune keeps it for Resume.
    if (v.record.loop || v.paused) return false;
    return Now() - v.started >= v.length;
}

void RecordingAudioDevice::Prune() {
    for (auto it = _voices.begin(); it != _voices.end();) it = Ended(it->second) ? _voices.erase(it) : std::next(it);
}
