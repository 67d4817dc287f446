/*
 * Turns the engine's preset particle looks into named effects by giving them island colours and,
 * for two of them, new sizes and motion. Register stores the settings in Effects under string
 * names and adds one ModelSpawner builder, which makes an object that carries a looping effect.
 * Names returns seven of those strings, and they must match the registered ones letter for letter.
 * Register has to run before one of these names is spawned.
 */
#include "assets/models/EffectTemplates.h"

#include "assets/Palette.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Effects.h"

// "Fireflies" and "CFX4 Stars Inside" are registered but not listed here, while "kirakira" is
// listed although it is a spawner builder and not a particle template.
const std::vector<std::string>& EffectTemplates::Names() {
    static const std::vector<std::string> names = {"Particle/CFX3_Hit_SmokePuff",
                                                   "Particle/CFX_MagicPoof",
                                                   "Particle/CFX2_PickupStar",
                                                   "Particle/CFX4DrillAirHit",
                                                   "FX_Vehicle_Dust_01",
                                                   "kirakira",
                                                   "FX_Lamppost_Glow"};
    return names;
}

void EffectTemplates::Register() {
    // Over the house after dark (the camera rig lights it).
    Effects::RegisterTemplate("Fireflies", ParticlePresets::Fireflies());

    // Only this local copy is recoloured. The end alpha of 0 lets the puff fade out instead of
    // vanishing while still visible.
    ParticleSettings smoke = ParticlePresets::SmokePuff();
    smoke.startColor = Palette::WithAlpha(Palette::CREAM, 0.9f);
    smoke.endColor = Palette::WithAlpha(Palette::WHITE, 0.0f);
    Effects::RegisterTemplate("Particle/CFX3_Hit_SmokePuff", smoke);

    ParticleSettings poof = ParticlePresets::Poof();
    poof.startColor = Palette::WithAlpha(Palette::BLOSSOM, 0.95f);
    poof.endColor = Palette::WithAlpha(Palette::COAT_LAVENDER, 0.0f);
    Effects::RegisterTemplate("Particle/CFX_MagicPoof", poof);

    ParticleSettings stars = ParticlePresets::Stars();
    stars.startColor = Palette::GOLD;
    stars.endColor = Palette::WithAlpha(Palette::MOON, 0.0f);
    Effects::RegisterTemplate("Particle/CFX2_PickupStar", stars);

    Effects::RegisterTemplate("Particle/CFX4DrillAirHit", ParticlePresets::Hit());

    ParticleSettings dust = ParticlePresets::Dust();
    dust.startColor = Palette::WithAlpha(Palette::SOIL_LIGHT, 0.8f);
    dust.endColor = Palette::WithAlpha(Palette::SAND, 0.0f);
    Effects::RegisterTemplate("FX_Vehicle_Dust_01", dust);

    // The night lamp's flicker: soft warm halos swelling round the lantern, a few motes drifting up.
    ParticleSettings glow = ParticlePresets::Fireflies();
    glow.rate = 5.0f;
    glow.lifetimeMin = 0.8f, glow.lifetimeMax = 1.4f;
    glow.speedMin = 0.05f, glow.speedMax = 0.25f;
    glow.sizeMin = 0.5f, glow.sizeMax = 0.8f;
    glow.sizeAtEnd = 1.4f;
    glow.radius = 0.12f;
    glow.gravity = {0.0f, 0.1f, 0.0f};
    glow.startColor = Palette::WithAlpha(Palette::WINDOW_WARM, 0.6f);
    glow.endColor = Palette::WithAlpha(Palette::FLAME, 0.0f);
    Effects::RegisterTemplate("FX_Lamppost_Glow", glow);

    // The sparkle over a ripe farm keeps twinkling until the farm is reaped.
    ParticleSettings twinkle = ParticlePresets::Sparkles();
    // With loop on and destroyWhenDone off the effect does not end by itself, so it lasts until
    // its holder is removed.
    twinkle.loop = true;
    twinkle.destroyWhenDone = false;
    twinkle.burst = 3;
    twinkle.rate = 5.0f;
    twinkle.duration = 1.0f;
    twinkle.radius = 0.35f;
    twinkle.sizeMin = 0.08f, twinkle.sizeMax = 0.16f;
    twinkle.speedMin = 0.1f, twinkle.speedMax = 0.3f;
    Effects::RegisterTemplate("CFX4 Stars Inside", twinkle);
    // The template is looked up by name when the lambda runs, so nothing needs to be captured.
    ModelSpawner::RegisterBuilder("kirakira", [](SceneObject* parent) {
        SceneObject* holder = SceneObject::Create("kirakira", parent);
        Effects::SpawnLocal("CFX4 Stars Inside", holder, glm::vec3(0.0f));
        return holder;
    });
}
