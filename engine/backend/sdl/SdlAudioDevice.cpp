/*
 * Plays clips through SDL_mixer, one channel to a voice. Play gets the clip's samples from
 * ChunkFor, converted once to the format Open read back from the device, starts them on a free
 * channel and records the voice. Later calls reach the channel through ChannelOf, which answers -1
 * once the sound has ended or another voice has the channel. Voice and bus gains are stored apart
 * and multiplied in ApplyGain, so either can change alone.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const char* driver) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Recorded before the mixer is tried, so the destructor releases the subsystem even when
    // Mix_OpenAudio fails.
    device->_ownsSubsystem = ok;
    ok = ok && Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, 1024) == 0;
    if (!ok) {
        Log::Line(std::string("Sound is off: the audio device did not open (") + SDL_GetError() + ")");
        return nullptr;   // the destructor gives the subsystem back
    }
    // The device may run at another rate or layout than asked for, so ChunkFor converts to these
    // values. A non-zero format also tells the destructor that the mixer is open.
    Uint16 format = 0;
    Mix_QuerySpec(&device->_frequency, &format, &device->_channels);
    device->_format = format;
    Mix_AllocateChannels(CHANNELS);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Silence comes before freeing, because the mixer reads the samples in place while it plays.
    if (!_chunks.empty() || !_voices.empty()) Mix_HaltChannel(-1);
    for (auto& [_, c] : _chunks)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    _chunks.clear();
    if (_format != 0) Mix_CloseAudio();
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const PcmClip>& pcm) {
    if (!pcm || pcm->samples.empty() || pcm->channels < 1 || pcm->sampleRate < 1) return nullptr;
    // The clip's address can serve as the key because the cached entry holds the clip, so no other
    // clip can take that address meanwhile.
    if (auto it = _chunks.find(pcm.get()); it != _chunks.end()) return it->second.chunk;

    Chunk c;
    c.pcm = pcm;
    const Uint32 bytes = Uint32(pcm->samples.size() * sizeof(int16_t));
    SDL_AudioCVT cvt;
    const int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm->channels), pcm->sampleRate, SDL_AudioFormat(_format),
                                       Uint8(_channels), _frequency);
    if (need < 0) return nullptr;
    if (need == 0) {
        // Already in the device's format: the chunk reads the clip's own samples.
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm->samples.data())), bytes);
    } else {
        // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes with a
        // len_mult of 4 take 4000.
        c.converted.resize(size_t(bytes) * size_t(std::max(1, cvt.len_mult)));
        std::memcpy(c.converted.data(), pcm->samples.data(), bytes);
        cvt.buf = c.converted.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c.converted.resize(size_t(cvt.len_cvt));
        c.chunk = Mix_QuickLoad_RAW(c.converted.data(), Uint32(c.converted.size()));
    }
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    // Moving the entry leaves the vector's heap buffer where it is, so the chunk's pointer into it
    // stays valid.
    _chunks.emplace(pcm.get(), std::move(c));
    return chunk;
}

int SdlAudioDevice::Play(const Request& request) {
    if (!request.clip) return 0;
    Mix_Chunk* chunk = ChunkFor(request.clip->Pcm());
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) return 0;   // every channel busy: the sound is dropped
    const int voice = NewVoiceId();
    // The mixer reused a channel whose earlier sound had ended, so that voice is forgotten; 0
    // marks a channel without an owner.
    if (int old = _channelOwner[size_t(channel)]) _voices.erase(old);
    _channelOwner[size_t(channel)] = voice;
    _voices[voice] = {channel, request.bus, request.gain};
    ApplyGain(channel, request.gain, request.bus);
    // Forget voices whose channels have gone quiet.
    std::erase_if(_voices, [&](const auto& v) { return v.first != voice && ChannelOf(v.first) < 0; });
    return voice;
}

int SdlAudioDevice::ChannelOf(int voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return -1;
    const int ch = it->second.channel;
    // SDL_mixer counts a paused channel as playing, so a paused voice keeps its channel and can be
    // resumed.
    if (_channelOwner[size_t(ch)] != voice || !Mix_Playing(ch)) return -1;
    return ch;
}

void SdlAudioDevice::Stop(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
    _voices.erase(voice);
}

void SdlAudioDevice::Pause(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioDevice::Resume(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioDevice::SetVoiceGain(int voice, float gain) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.gain = gain;
    if (int ch = ChannelOf(voice); ch >= 0) ApplyGain(ch, gain, it->second.bus);
}

void SdlAudioDevice::SetBusGain(const std::string& bus, float gain) {
    _busGain[bus] = gain;
    for (const auto& [voice, v] : _voices)
        if (v.bus == bus && ChannelOf(voice) >= 0) ApplyGain(v.channel, v.gain, v.bus);
}

bool SdlAudioDevice::IsPlaying(int voice) const { return ChannelOf(voice) >= 0; }

float SdlAudioDevice::BusGainOf(const std::string& bus) const {
    auto it = _busGain.find(bus);
    return it == _busGain.end() ? 1.0f : it->second;
}

void SdlAudioDevice::ApplyGain(int channel, float gain, const std::string& bus) const {
    // Gain 0.5 on a bus at 0.5 gives 0.25, volume 32 of 128; a product above 1 is held at 128.
    const float heard = std::clamp(gain * BusGainOf(bus), 0.0f, 1.0f);
    Mix_Volume(channel, int(std::lround(heard * MIX_MAX_VOLUME)));
}
