#include "game/bunnies/Bait.h"

#include "engine/content/ModelSpawner.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"

SceneObject* Bait::Spawn(int type, glm::vec3 position, glm::quat rotation, int32_t createdAt) {
    SceneObject* food = ModelSpawner::Spawn(GameManager::GetFoodModelName(type));
    if (!food) return nullptr;
    food->SetPosition(position);
    food->SetRotation(rotation);
    Bait* bait = food->GetComponent<Bait>();
    if (!bait) bait = food->AddComponent<Bait>();
    bait->SetType(type);
    bait->SetCreatedAt(createdAt);
    food->SetTag("Bait");
    if (GameManager* game = GameManager::InstanceOrNull()) game->AddBait(food);
    return food;
}
