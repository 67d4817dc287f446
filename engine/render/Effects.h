#pragma once
// Particle effects by template name. The engine names none: a game registers its templates,
// most often a ready-made look (ParticlePresets) in its own colours.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"

class SceneObject;

// Ready-made looks to start a template from.
struct ParticlePresets {
    static ParticleSettings Sparkles();    // a rising twinkle of stars
    static ParticleSettings Stars();       // stars thrown up that fall back
    static ParticleSettings Dust();        // a ring of dust along the ground
    static ParticleSettings SmokePuff();   // a white puff rising
    static ParticleSettings Hit();         // sparks flying off
    static ParticleSettings Poof();        // a round pink puff
    static ParticleSettings Fireflies();   // slow glowing motes, looping
};

class Effects {
public:
    static void RegisterTemplate(const std::string& name, const ParticleSettings& settings);
    static bool HasTemplate(const std::string& name);
    // Null when no template has the name.
    static const ParticleSettings* GetTemplate(const std::string& name);
    static std::vector<std::string> TemplateNames();

    // A new object playing the effect at a world position (under a parent, when given, keeping
    // that world position). One-shot effects destroy themselves when done. Null for an unknown
    // name.
    static SceneObject* Spawn(const std::string& name, const glm::vec3& position, SceneObject* parent = nullptr);
    // The effect as a child at a local position.
    static SceneObject* SpawnLocal(const std::string& name, SceneObject* parent, const glm::vec3& localPosition);
};
