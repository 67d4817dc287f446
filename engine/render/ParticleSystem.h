#pragma once
// A small particle effect simulated on the CPU and drawn as camera-facing quads. Particles live
// in world space, so a moving emitter leaves a trail. A one-shot effect destroys its object when
// its last particle is gone.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"

struct ParticleSettings {
    enum class Shape { Sphere, Hemisphere, Cone, Ring };
    enum class Look { Soft, Star, Spark, Puff };

    float duration = 1.0f;   // seconds of emission
    bool loop = false;
    int burst = 20;      // particles at the start of each cycle
    float rate = 0.0f;   // particles a second during the cycle
    int maxParticles = 200;
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 2.0f;
    float sizeMin = 0.2f, sizeMax = 0.4f;
    float sizeAtEnd = 1.0f;   // size multiplier at the end of a particle's life
    float spin = 0.0f;        // degrees a second, random sign
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 gravity{0.0f};
    float drag = 0.0f;   // fraction of speed lost a second
    Shape shape = Shape::Sphere;
    float radius = 0.2f;       // where particles start
    float coneAngle = 25.0f;   // degrees from +y
    Look look = Look::Soft;
    bool additive = false;   // glows (adds light) instead of covering
    bool destroyWhenDone = true;
};

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age, lifetime, size, rotation, spin;
    };

    ParticleSettings settings;
    std::string templateName;

    void Play();
    void Stop();   // no new particles; the living ones fade out
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    void Simulate(float seconds);

    static const std::vector<ParticleSystem*>& All() { return InstanceList<ParticleSystem>::All(); }
    ParticleSystem();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Emit(int count);
    float Rand01();
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _started = false;
    float _cycleTime = 0.0f;
    float _rateCarry = 0.0f;
    uint32_t _seed = 1;
    InstanceList<ParticleSystem>::Entry _listed{this};
};
