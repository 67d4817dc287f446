/*
 * Starts sounds on the audio device and keeps only their voice numbers: one for the clip and a
 * list for the one-shots. The device is fetched anew in each call, and numbers of ended sounds may
 * linger, which works because the device ignores operations on them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

// Stopping needs the audio system, so a source must be destroyed while the device can still be
// used.
AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice& device = AudioSystem::Device();
    if (_voice) device.SetVoiceGain(_voice, _volume);
    // Each one-shot keeps its own scale so a later volume change preserves it: volume 0.5 with
    // scale 0.5 plays at 0.25.
    for (const OneShot& s : _oneShots) device.SetVoiceGain(s.voice, _volume * s.scale);
}

void AudioSource::Play() {
    AudioDevice& device = AudioSystem::Device();
    if (_voice) device.Stop(_voice);
    _voice = 0;
    _paused = false;
    if (!clip) return;   // nothing to hear
    _voice = device.Play({clip, outputGroup, _volume, loop});
}

void AudioSource::Stop() {
    AudioDevice& device = AudioSystem::Device();
    if (_voice) device.Stop(_voice);
    for (const OneShot& s : _oneShots) device.Stop(s.voice);
    _voice = 0;
    _oneShots.clear();
    _paused = false;
}

void AudioSource::Pause() {
    if (_paused) return;
    _paused = true;
    AudioDevice& device = AudioSystem::Device();
    if (_voice) device.Pause(_voice);
    for (const OneShot& s : _oneShots) device.Pause(s.voice);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    AudioDevice& device = AudioSystem::Device();
    if (_voice) device.Resume(_voice);
    for (const OneShot& s : _oneShots) device.Resume(s.voice);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    // Ended one-shots are dropped here, so the list does not keep growing with every sound played.
    Forget();
    if (!oneShot) return;
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    const int voice = AudioSystem::Device().Play({oneShot, outputGroup, _volume * scale, false});
    // Voice 0 means nothing was played, so there is nothing to track.
    if (voice) _oneShots.push_back({voice, scale});
}

bool AudioSource::IsPlaying() const { return _voice && AudioSystem::Device().IsPlaying(_voice); }

int AudioSource::SoundingCount() const {
    const AudioDevice& device = AudioSystem::Device();
    int n = _voice && device.IsPlaying(_voice) ? 1 : 0;
    for (const OneShot& s : _oneShots) n += device.IsPlaying(s.voice) ? 1 : 0;
    return n;
}

void AudioSource::Forget() {
    const AudioDevice& device = AudioSystem::Device();
    std::erase_if(_oneShots, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
}
