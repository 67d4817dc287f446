#pragma once
// Particle effects by template name. Built in: "Sparkles", "Dust", "SmokePuff", "Hit", "Poof",
// "Stars" and "Fireflies" (looping). Games add their own names, often as another name for one of
// these with a different colour.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"

class SceneObject;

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
