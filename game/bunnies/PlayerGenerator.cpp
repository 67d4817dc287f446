/*
 * Builds each bunny in code around a spawned model: Create adds the body, agent and Player while
 * everything is inactive, then switches the bunny on and gives it an overlay. Start calls it for
 * the kinds the player's record lists as out, and DestroyPlayer undoes it, finding bunnies by the
 * tag Create set. The record is only read here.
 */
#include "game/bunnies/PlayerGenerator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/bunnies/CharaFollowUIController.h"
#include "game/bunnies/Player.h"
#include "game/core/GameManager.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"

void PlayerGenerator::Start() {
    PlayerData* record = PlayerData::Instance();
    for (int i = 0; i < KINDS; ++i)
        if (record->GetCharaStatus(i) == 2 && record->IsGrazing(i)) Create(i);
}

Player* PlayerGenerator::Create(int type) {
    glm::vec3 position(0.0f);
    if (TileManager* tiles = TileManager::InstanceOrNull()) position = tiles->GetRandomNaviPosition(true);
    float yaw = float(Random::Range(0, 360));
    if (!PlayerData::Instance()->IsTutorialEnd()) {
        position = TUTORIAL_POSITION;
        yaw = TUTORIAL_YAW;
    }

    // The copy is made under an inactive holder, so that nothing of it wakes before its parts
    // are set up; then it is let out on the island.
    if (!_shelf) {
        _shelf = SceneObject::Create("PlayerShelf", GetSceneObject());
        _shelf->SetActive(false);
    }
    SceneObject* bunny = ModelSpawner::Spawn(GameManager::GetPlayerModelName(type), _shelf);
    if (!bunny) return nullptr;
    Log::Line("create player " + std::to_string(type));
    // Switched off itself before it leaves the inactive holder, or the move would wake it half
    // built.
    bunny->SetActive(false);
    // With no parent its local position is its world position, which the carry in Player counts
    // on.
    bunny->SetParent(nullptr, false);
    bunny->SetPosition(position);
    bunny->SetTag("Player");
    bunny->SetLayer(Layers::NameToLayer("Player"));

    auto* body = bunny->AddComponent<Rigidbody>();
    body->mass = Player::IDLE_MASS;
    body->useGravity = false;   // the walkable surface carries it
    body->freezeRotation = true;
    body->drag = 10.0f;   // a push moves a standing bunny aside, not across the island
    body->canSleep = false;
    auto* agent = bunny->AddComponent<NavAgent>();
    agent->baseOffset = BASE_OFFSET;
    agent->avoidance = false;
    agent->updateRotation = false;
    auto* player = bunny->AddComponent<Player>();
    // Comes after the body and agent are added, because Create looks both up on the bunny and sets
    // the agent's speeds to 0.
    player->Create(type);
    player->SetEnabled(true);
    agent->SetEnabled(true);
    bunny->SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    bunny->SetActive(true);
    CharaFollowUIController::CreateFor(player, _charaUI);
    return player;
}

void PlayerGenerator::DestroyPlayer(int type) {
    for (SceneObject* object : SceneObject::FindGameObjectsWithTag("Player")) {
        Player* player = object->GetComponent<Player>();
        Log::Line("aaa " + std::to_string(player ? player->charaType : -1));
        // There is no early exit: every bunny of this kind is removed, and a tagged object without
        // a Player is passed over.
        if (!player || player->charaType != type) continue;
        player->DestroyUI();
        SceneObject::Destroy(object);
    }
}
