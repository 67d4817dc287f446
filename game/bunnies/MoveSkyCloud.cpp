#include "game/bunnies/MoveSkyCloud.h"

#include <cmath>
#include <vector>

#include "engine/content/ModelSpawner.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/farm/TileManager.h"

namespace {
struct Cloud {
    int model;        // 1..3
    float angle;      // degrees round the island
    float distance;   // from its middle
    float height;
    float scale;
};
// Far enough out not to hide the island from the usual camera places, high enough to be sky.
constexpr Cloud CLOUDS[] = {{1, 10, 80, 30, 2.0f},  {2, 55, 95, 38, 1.6f},  {3, 100, 85, 27, 1.8f}, {1, 150, 98, 35, 1.5f},
                            {2, 200, 82, 31, 2.1f}, {3, 250, 92, 40, 1.7f}, {1, 300, 88, 29, 1.9f}, {2, 340, 100, 36, 1.5f}};
// The sun lights them from above; a glow of their own keeps their undersides from going grey.
constexpr glm::vec3 CLOUD_GLOW{0.42f, 0.42f, 0.45f};
}   // namespace

void MoveSkyCloud::Start() {
    _turn = Tweens::LocalRotate(gameObject(), {0.0f, 360.0f, 0.0f}, TURN_SECONDS, RotateMode::Add)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Incremental);
}

void MoveSkyCloud::OnDestroy() { _turn.Kill(); }

SceneObject* MoveSkyCloud::BuildSky() {
    SceneObject* sky = SceneObject::Create("SkyClouds");
    const float middle = TileManager::TILE_SIZE * 10.0f;
    sky->SetPosition({middle, 0.0f, middle});
    for (const Cloud& c : CLOUDS) {
        SceneObject* cloud = ModelSpawner::Spawn("Scene/SkyCloud_0" + std::to_string(c.model), sky);
        if (!cloud) continue;
        const float a = glm::radians(c.angle);
        cloud->localPosition = {std::cos(a) * c.distance, c.height, std::sin(a) * c.distance};
        cloud->SetLocalEulerAngles({0.0f, -c.angle, 0.0f});
        cloud->localScale = glm::vec3(c.scale);
        std::vector<MeshRenderer*> parts;
        cloud->GetComponentsInChildren(parts);
        for (MeshRenderer* part : parts) part->emission = CLOUD_GLOW;
    }
    sky->AddComponent<MoveSkyCloud>();
    return sky;
}
