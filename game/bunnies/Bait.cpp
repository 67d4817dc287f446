/*
 * Builds a piece of food from its kind's model, gives it a body and a landing sound, and removes
 * it when its time is up. Spawn sets the object up and lists it with the game manager; from then
 * on the collision callback plays sounds while Update compares the stored creation time with the
 * clock. The manager's list and the scene object go together, so expiry takes the entry out before
 * destroying the object.
 */
#include "game/bunnies/Bait.h"

#include <algorithm>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/services/AudioManager.h"

SceneObject* Bait::Spawn(int type, glm::vec3 position, glm::quat rotation, int32_t createdAt) {
    SceneObject* food = ModelSpawner::Spawn(GameManager::GetFoodModelName(type));
    if (!food) return nullptr;
    food->SetPosition(position);
    food->SetRotation(rotation);
    AddBody(food);
    Bait* bait = food->GetComponent<Bait>();
    if (!bait) bait = food->AddComponent<Bait>();
    bait->SetType(type);
    bait->SetCreatedAt(createdAt);
    food->SetTag("Bait");
    if (GameManager* game = GameManager::InstanceOrNull()) game->AddBait(food);
    return food;
}

void Bait::AddBody(SceneObject* food) {
    if (!food->GetComponent<Rigidbody>()) food->AddComponent<Rigidbody>()->mass = 0.2f;
}

void Bait::OnEnable() {
    if (Time::unscaledTime < QUIET_SECONDS) _seFlg = false;
}

void Bait::OnCollisionEnter(const Collision& collision) {
    Log::Line(_seFlg ? "_seflag true" : "_seflag false");
    if (_seFlg && collision.gameObject &&
        (collision.gameObject->CompareTag("Floor") || collision.gameObject->CompareTag("HuntStand")))
        AudioManager::PlaySe("food", -1);
}

void Bait::Update() {
    // Food created at 1000 stays through 44200 and goes at 44201.
    if (int64_t(_createdAt) >= int64_t(UnixTime::Now()) - LIFE_SEC) return;
    SceneObject* self = GetSceneObject();
    if (GameManager* game = GameManager::InstanceOrNull()) {
        std::vector<Handle<SceneObject>>& baits = game->GetBaits();
        // Walking from the back keeps the unvisited indexes valid when an entry is erased.
        for (size_t i = baits.size(); i-- > 0;)
            if (baits[i].Get() == self) baits.erase(baits.begin() + std::ptrdiff_t(i));
    }
    SceneObject::Destroy(self);
}
