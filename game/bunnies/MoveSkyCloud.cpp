#include "game/bunnies/MoveSkyCloud.h"

#include <cmath>

#include "engine/content/ModelSpawner.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/farm/TileManager.h"

namespace {
struct Cloud {
    int model;          // 1..3
    float angle;        // degrees round the island
    float distance;     // from its middle
    float height;
    float scale;
};
// Far enough out not to hide the island from the usual camera places, high enough to be sky.
constexpr Cloud CLOUDS[] = {{1, 10, 78, 30, 1.4f},  {2, 70, 92, 36, 1.1f},  {3, 130, 84, 28, 1.3f},
                            {1, 190, 96, 34, 1.0f}, {2, 250, 80, 31, 1.5f}, {3, 310, 90, 38, 1.2f}};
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
    }
    sky->AddComponent<MoveSkyCloud>();
    return sky;
}
