/*
 * Builds the ready-made particle looks and keeps a table of named settings from which effects are
 * spawned. A preset returns a fresh value that the caller can recolour before registering it.
 * Spawning looks the name up, creates an object, and copies the settings into a new particle
 * system on it, so a template has to be registered before its first use.
 */
#include "engine/render/Effects.h"

#include <map>

#include "engine/core/SceneObject.h"

using S = ParticleSettings;

ParticleSettings ParticlePresets::Sparkles() {
    S sparkles;
    sparkles.burst = 14;
    sparkles.rate = 10.0f;
    sparkles.duration = 0.8f;
    sparkles.lifetimeMin = 0.5f, sparkles.lifetimeMax = 0.9f;
    sparkles.speedMin = 0.4f, sparkles.speedMax = 1.4f;
    sparkles.sizeMin = 0.18f, sparkles.sizeMax = 0.34f;
    sparkles.sizeAtEnd = 0.2f;
    sparkles.spin = 180.0f;
    sparkles.startColor = {1.0f, 0.96f, 0.7f, 1.0f};
    sparkles.endColor = {1.0f, 0.85f, 0.4f, 0.0f};
    sparkles.gravity = {0.0f, 0.6f, 0.0f};
    sparkles.radius = 0.6f;
    sparkles.look = S::Look::Star;
    sparkles.additive = true;
    return sparkles;
}

ParticleSettings ParticlePresets::Stars() {
    // Starts from Sparkles and keeps its lifetimes, shrinking, spin, radius, star look and
    // additive drawing, so a change there shows here too.
    S stars = Sparkles();
    stars.burst = 10;
    stars.rate = 0.0f;
    stars.duration = 0.3f;
    stars.speedMin = 2.0f, stars.speedMax = 3.5f;
    stars.sizeMin = 0.3f, stars.sizeMax = 0.5f;
    stars.drag = 2.5f;
    // Negative y pulls these down, where Sparkles uses a positive value to drift up.
    stars.gravity = {0.0f, -2.0f, 0.0f};
    stars.shape = S::Shape::Hemisphere;
    stars.startColor = {1.0f, 0.92f, 0.35f, 1.0f};
    stars.endColor = {1.0f, 0.75f, 0.2f, 0.0f};
    return stars;
}

ParticleSettings ParticlePresets::Dust() {
    S dust;
    dust.burst = 18;
    dust.duration = 0.4f;
    dust.lifetimeMin = 0.6f, dust.lifetimeMax = 1.1f;
    dust.speedMin = 0.8f, dust.speedMax = 1.8f;
    dust.sizeMin = 0.35f, dust.sizeMax = 0.6f;
    // Above 1, unlike the sparkles' 0.2: the puffs end larger than they began.
    dust.sizeAtEnd = 1.8f;
    dust.drag = 2.0f;
    dust.gravity = {0.0f, 0.3f, 0.0f};
    dust.shape = S::Shape::Ring;
    dust.radius = 0.5f;
    dust.startColor = {0.86f, 0.76f, 0.6f, 0.8f};
    dust.endColor = {0.9f, 0.84f, 0.72f, 0.0f};
    dust.look = S::Look::Puff;
    return dust;
}

ParticleSettings ParticlePresets::SmokePuff() {
    // Keeps Dust's duration, lifetimes, drag, radius and puff look; the rest is replaced below.
    S smoke = Dust();
    smoke.burst = 12;
    smoke.shape = S::Shape::Hemisphere;
    smoke.speedMin = 0.6f, smoke.speedMax = 1.4f;
    smoke.sizeMin = 0.5f, smoke.sizeMax = 0.9f;
    smoke.sizeAtEnd = 2.2f;
    smoke.gravity = {0.0f, 0.8f, 0.0f};
    smoke.startColor = {0.95f, 0.95f, 0.95f, 0.85f};
    smoke.endColor = {0.85f, 0.85f, 0.88f, 0.0f};
    return smoke;
}

ParticleSettings ParticlePresets::Hit() {
    S hit;
    hit.burst = 16;
    hit.duration = 0.2f;
    hit.lifetimeMin = 0.25f, hit.lifetimeMax = 0.5f;
    hit.speedMin = 3.0f, hit.speedMax = 6.0f;
    hit.sizeMin = 0.1f, hit.sizeMax = 0.2f;
    hit.sizeAtEnd = 0.3f;
    hit.drag = 3.0f;
    hit.gravity = {0.0f, -6.0f, 0.0f};
    hit.shape = S::Shape::Hemisphere;
    hit.startColor = {1.0f, 0.9f, 0.6f, 1.0f};
    hit.endColor = {0.9f, 0.6f, 0.3f, 0.0f};
    hit.look = S::Look::Spark;
    hit.additive = true;
    return hit;
}

ParticleSettings ParticlePresets::Poof() {
    // Third in a chain: Dust feeds SmokePuff, which feeds this. Lifetimes and duration still come
    // from Dust, while the upward gravity and the growth to 2.2 come from SmokePuff.
    S poof = SmokePuff();
    poof.burst = 22;
    poof.shape = S::Shape::Sphere;
    poof.speedMin = 1.5f, poof.speedMax = 2.6f;
    poof.drag = 3.5f;
    poof.sizeMin = 0.4f, poof.sizeMax = 0.7f;
    poof.startColor = {1.0f, 0.86f, 0.97f, 0.9f};
    poof.endColor = {0.86f, 0.8f, 1.0f, 0.0f};
    return poof;
}

ParticleSettings ParticlePresets::Fireflies() {
    S fireflies;
    fireflies.loop = true;
    // A looping effect has no natural end, so whoever spawns it has to remove it.
    fireflies.destroyWhenDone = false;
    // No opening burst; the motes come from the steady rate alone.
    fireflies.burst = 0;
    fireflies.rate = 6.0f;
    fireflies.duration = 1.0f;
    fireflies.lifetimeMin = 1.2f, fireflies.lifetimeMax = 2.2f;
    fireflies.speedMin = 0.1f, fireflies.speedMax = 0.4f;
    fireflies.sizeMin = 0.08f, fireflies.sizeMax = 0.16f;
    fireflies.radius = 0.5f;
    fireflies.gravity = {0.0f, 0.15f, 0.0f};
    fireflies.startColor = {1.0f, 0.85f, 0.45f, 1.0f};
    fireflies.endColor = {1.0f, 0.7f, 0.3f, 0.0f};
    fireflies.additive = true;
    return fireflies;
}

namespace {
std::map<std::string, ParticleSettings>& Templates() {
    // Created on the first call, so templates can be registered even while other static objects
    // are being set up.
    static std::map<std::string, ParticleSettings> templates;
    return templates;
}
}   // namespace

// Stores a copy; registering a name again replaces its settings.
void Effects::RegisterTemplate(const std::string& name, const ParticleSettings& settings) { Templates()[name] = settings; }

bool Effects::HasTemplate(const std::string& name) { return Templates().count(name) > 0; }

const ParticleSettings* Effects::GetTemplate(const std::string& name) {
    auto it = Templates().find(name);
    // Points into the table. Adding other names leaves the pointer valid, and registering the same
    // name again changes what it points to.
    return it == Templates().end() ? nullptr : &it->second;
}

std::vector<std::string> Effects::TemplateNames() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, _] : Templates()) names.push_back(name);
    return names;
}

SceneObject* Effects::SpawnLocal(const std::string& name, SceneObject* parent, const glm::vec3& localPosition) {
    const ParticleSettings* settings = GetTemplate(name);
    if (!settings) return nullptr;
    // Names the object after the last part of the path: "fx/dust" gives "dust". Without a slash
    // the search returns npos, and adding 1 wraps to 0, which keeps the whole name.
    std::string objectName = name.substr(name.find_last_of('/') + 1);
    SceneObject* o = SceneObject::Create(objectName, parent);
    o->localPosition = localPosition;
    // Cameras choose particles by the layer of their object, so a child takes its parent's layer
    // to be seen along with it.
    if (parent) o->SetLayer(parent->GetLayer());
    auto* ps = o->AddComponent<ParticleSystem>();
    // A copy, so tuning one spawned effect leaves the template and its other effects alone.
    ps->settings = *settings;
    ps->templateName = name;
    return o;
}

SceneObject* Effects::Spawn(const std::string& name, const glm::vec3& position, SceneObject* parent) {
    SceneObject* o = SpawnLocal(name, parent, glm::vec3(0.0f));
    // Set after parenting, so the world position holds wherever the parent stands.
    if (o) o->SetPosition(position);
    return o;
}
