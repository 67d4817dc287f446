#pragma once
// Where sounds are finally heard. Voices are numbered by the device; a voice that has ended or
// was cut off simply reads as not playing, and operations on it do nothing.
//
// Gains are linear. A voice is heard at its own gain times the gain of the bus it plays on.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

class AudioDevice {
public:
    struct Request {
        std::shared_ptr<const AudioClip> clip;
        std::string bus;
        float gain = 1.0f;
        bool loop = false;
    };

    virtual ~AudioDevice() = default;

    // The new voice's number (above 0), or 0 when nothing could be played.
    virtual int Play(const Request& request) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVoiceGain(int voice, float gain) = 0;
    virtual void SetBusGain(const std::string& bus, float gain) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual const char* Name() const = 0;

protected:
    // Voice numbers are unique across devices, so a number kept from before a change of device
    // never names a voice of the new one.
    static int NewVoiceId() { return ++_lastVoiceId; }

private:
    static inline int _lastVoiceId = 0;
};
