#pragma once
// A player of clips on one mixer group: one clip at a time with Play (optionally looping), plus
// any number of overlapping one-shots. Destroying the source silences everything it started.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

class AudioSource {
public:
    explicit AudioSource(std::string outputGroup = "Master") : outputGroup(std::move(outputGroup)) {}
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    std::string outputGroup;   // the mixer group (bus) it plays on; read when a sound starts

    float Volume() const { return _volume; }
    void SetVolume(float volume);   // 0..1, applies to what is playing too

    // Cuts off the current clip and plays `clip` from its start; an empty clip plays silence.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    // Pause and resume the clip and the one-shots.
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);

    bool IsPlaying() const;   // the clip started by Play (true while paused)
    bool IsPaused() const { return _paused; }
    // The clip's voice and the one-shots still sounding.
    int SoundingCount() const;
    int Voice() const { return _voice; }   // the device's voice of the clip, 0 when none

private:
    struct OneShot {
        int voice;
        float scale;
    };
    void Forget();   // drops one-shots that have ended
    float _volume = 1.0f;
    bool _paused = false;
    int _voice = 0;
    std::vector<OneShot> _oneShots;
};
