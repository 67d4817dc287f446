#pragma once
// A mixer of named groups (buses). Each group has a volume in decibels — 0 is full volume,
// −80 and below is silence — reachable through exposed parameters by name ("BGMVol" → "BGM").
// A change reaches the sounds already playing on that group at once.
#include <map>
#include <string>

class AudioMixer {
public:
    static constexpr float SILENT_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;

    // 0 dB → 1, −6 dB → about 0.5, −80 dB or less → 0.
    static float DecibelToGain(float decibels);
    // 0 → −80 dB.
    static float GainToDecibel(float gain);

    void AddGroup(const std::string& group);
    // A parameter that sets the volume of `group` (which is added when missing).
    void ExposeParameter(const std::string& parameter, const std::string& group);

    // False when no such parameter is exposed. Values are clamped to −80..20 dB.
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;

    float GroupDecibels(const std::string& group) const;
    float GroupGain(const std::string& group) const;

private:
    std::map<std::string, float> _groupDb;
    std::map<std::string, std::string> _parameters;
};
