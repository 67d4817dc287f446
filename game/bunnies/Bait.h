#pragma once
// Food set out on the island for the bunnies: a food model tagged "Bait" that falls, lands with
// a bounce, is listed in the game manager's food list, and is eaten or goes off after 12 hours.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsListener.h"

class Bait : public Component, public PhysicsListener {
public:
    static constexpr int32_t LIFE_SEC = 43200;      // food older than this is gone
    static constexpr float QUIET_SECONDS = 14.0f;   // food restored while the game starts lands silently

    // Makes the food of kind `type` at the place, lists it in the game manager's food list and
    // gives it; null when the kind has no model. createdAt is Unix seconds (now for new food,
    // the stored time for food restored from the record).
    static SceneObject* Spawn(int type, glm::vec3 position, glm::quat rotation, int32_t createdAt);
    // Gives a copy of a food model its body, so that it falls, bounces and rolls.
    static void AddBody(SceneObject* food);

    void SetType(int type) { _type = type; }
    int GetType() const { return _type; }
    int32_t CreatedAt() const { return _createdAt; }
    void SetCreatedAt(int32_t at) { _createdAt = at; }

    void OnCollisionEnter(const Collision& collision) override;

    int32_t _type = 0;
    bool _seFlg = true;
    int32_t _createdAt = 0;
    int32_t _id = NextId();   // tells one piece of food from another, for the bunny running to it

protected:
    void OnEnable() override;
    void Update() override;

private:
    static int32_t NextId() {
        static int32_t last = 0;
        return ++last;
    }
};
