/*
 * Simulates particles on the CPU and works out their colour and size from their age. Play restarts
 * the cycle and emits the burst; Update then calls Simulate, which moves particles, drops expired
 * ones and emits more until a one-shot cycle ends or Stop is called. Emit alone creates particles,
 * drawing from the emitter's own seed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace {
uint32_t g_nextSeed = 0x9E3779B9u;
}   // namespace

ParticleSystem::ParticleSystem() {
    // Effects draw from their own numbers, so they never disturb the game's random sequence.
    g_nextSeed = g_nextSeed * 1664525u + 1013904223u;
    // The low bit is forced on because the xorshift in Rand01 would stay at zero forever from a
    // zero seed.
    _seed = g_nextSeed | 1u;
}

float ParticleSystem::Rand01() {
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return float(_seed >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
    // A looping effect shown again starts again, like the night lamps.
    if (_started && settings.loop) Play();
}

void ParticleSystem::Start() {
    if (!_started) Play();
}

// Living particles are kept, so a restart adds its burst to them, up to maxParticles.
void ParticleSystem::Play() {
    _started = true;
    _playing = true;
    _cycleTime = 0.0f;
    _rateCarry = 0.0f;
    Emit(settings.burst);
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Emit(int count) {
    const glm::vec3 origin = GetSceneObject()->GetPosition();
    const float scale = GetSceneObject()->GetLossyScale().x;
    const float kPi = 3.14159265f;
    for (int i = 0; i < count && int(_particles.size()) < settings.maxParticles; ++i) {
        glm::vec3 dir;
        switch (settings.shape) {
            case ParticleSettings::Shape::Cone: {
                // The square root spreads directions about evenly across the cone; a plain random
                // angle would crowd the axis.
                float a = glm::radians(settings.coneAngle) * std::sqrt(Rand01());
                float b = Rand01() * 2.0f * kPi;
                dir = {std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)};
                break;
            }
            case ParticleSettings::Shape::Ring: {
                float b = Rand01() * 2.0f * kPi;
                dir = {std::cos(b), 0.15f, std::sin(b)};
                break;
            }
            default: {
                float z = Rand01() * 2.0f - 1.0f;
                float b = Rand01() * 2.0f * kPi;
                float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {r * std::cos(b), z, r * std::sin(b)};
                if (settings.shape == ParticleSettings::Shape::Hemisphere) dir.y = std::abs(dir.y);
                break;
            }
        }
        dir = glm::normalize(dir);
        Particle p;
        p.position = origin + dir * settings.radius * scale * Rand01();
        p.velocity = dir * glm::mix(settings.speedMin, settings.speedMax, Rand01()) * scale;
        p.age = 0.0f;
        p.lifetime = std::max(0.01f, glm::mix(settings.lifetimeMin, settings.lifetimeMax, Rand01()));
        p.size = glm::mix(settings.sizeMin, settings.sizeMax, Rand01()) * scale;
        p.rotation = Rand01() * 360.0f;
        p.spin = settings.spin * (Rand01() < 0.5f ? -1.0f : 1.0f);
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += settings.gravity * dt;
        // Clamped so a long step stops a particle instead of reversing it: drag 2 over 0.6 s would
        // give -0.2.
        p.velocity *= std::max(0.0f, 1.0f - settings.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles; new ones
    // are not aged by this step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_playing) {
        _cycleTime += dt;
        if (settings.rate > 0) {
            // Carries the fraction between steps: at rate 20 and 0.016 s each step adds 0.32, so
            // the fourth reaches 1.28, emits one and keeps 0.28.
            _rateCarry += settings.rate * dt;
            int n = int(_rateCarry);
            _rateCarry -= float(n);
            Emit(n);
        }
        if (_cycleTime >= settings.duration) {
            if (settings.loop) {
                // Keeps the overshoot, so 1.02 s into a 1 s cycle restarts at 0.02. A step
                // spanning several cycles still gives one burst.
                _cycleTime = std::fmod(_cycleTime, std::max(settings.duration, 0.01f));
                Emit(settings.burst);
            } else {
                _playing = false;
            }
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
    if (!IsAlive() && settings.destroyWhenDone && !settings.loop) SceneObject::Destroy(GetSceneObject());
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    glm::vec4 c = glm::mix(settings.startColor, settings.endColor, t);
    // A quick fade in keeps bursts from popping.
    c.a *= std::min(1.0f, p.age / 0.06f + 0.35f);
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * glm::mix(1.0f, settings.sizeAtEnd, t);
}
