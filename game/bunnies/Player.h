#pragma once
// A bunny on the island: a small status machine that stands, wanders, runs to the food set out,
// eats, holds still for strokes, talks and presents, and is carried while the camera is in its
// bunny-move mode. Its navigation agent only plans (speed 0); the bunny walks the planned corners
// itself. Standing bunnies are light and moving ones heavy, so that walkers push standers aside.
#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavPath.h"
#include "engine/physics/PhysicsListener.h"

class Animator;
class NavAgent;
class Rigidbody;
class CharaFollowUIController;

class Player : public Component, public PhysicsListener {
public:
    enum class Status : int32_t { IDLE = 0, WALK, RUN, EAT, PRE_STROKE, STROKING, STOP, WAIT };

    static constexpr int32_t HUNGRY_BELOW = 50;     // fullness under this seeks food
    static constexpr float LANDED_BELOW = 0.6f;     // food higher than this is still falling
    static constexpr int32_t UNSTICK_AFTER = 240;   // contact steps before a stuck walker re-routes
    static constexpr float IDLE_MASS = 0.1f, MOVING_MASS = 100.0f;
    static constexpr float EAT_SECONDS = 2.0f;   // from the meal back to standing
    static constexpr float CARRY_LIFT = 1.5f;    // how high the carried body is held
    static constexpr float DROP_SEARCH = 1.0f;   // walkable ground this near a drop point counts

    void Create(int type);
    void Stop();
    void IdleAnimation();
    void StopAnimation();
    void SetPreStroke();
    void SetStroking();
    void Wait();
    void StartIdle();
    void RunAnimation();
    void SetDestination(const glm::vec3& pos);
    bool IsReached() const;
    glm::vec3 LastCorner() const;
    static float DistanceXZ(const glm::vec3& src, const glm::vec3& dst);
    bool isHungry() const;
    std::string GetPlayerModelName() const;
    std::string GetPlayerlName() const;
    void SetUI(CharaFollowUIController* ui, SceneObject* uiObject);
    void DestroyUI();
    void CorrectBaseHeight();

    // The entry points of the overlay's stroke, present and talk: each answers false (and does
    // nothing) while one of them already holds the bunny, so a second press cannot start another.
    bool StartStroke();     // held still while the stroke is set up (PRE_STROKE)
    bool BeginStroking();   // the finger is on the bunny (STROKING); only from PRE_STROKE
    bool StartPresent();    // held still while a present is chosen (PRE_STROKE)
    bool StartTalk();       // held still for the talk (STOP)
    void EndStroke();       // stroke, present or talk over: back to standing
    bool IsHeld() const;    // a stroke, present or talk holds the bunny
    bool IsCarried() const { return _carrying; }

    Status _status = Status::IDLE;
    int32_t _baitId = -1;
    Animator* animator = nullptr;
    bool flg = false;
    int32_t charaType = -1;
    int32_t _randomWalkCount = 0;
    int32_t _maxRandomWalkCount = 500;
    glm::vec3 _prevPos{0.0f};
    NavAgent* agent = nullptr;
    CharaFollowUIController* _ui = nullptr;
    glm::vec3 destination{0.0f};
    float stopDistance = 0.5f;
    int32_t _stayCount = 0;

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void HaltWithSync();
    void SyncAnimation();
    void FollowPath(float step);
    void eatMove(SceneObject* food);
    void randomMove();
    void Eat(SceneObject* food);
    Routine UpdateNavmesh();

    int SpeedFor(int foodKind) const;

    Rigidbody* _body = nullptr;
    std::array<int32_t, 19> _speedByFood{};   // the kind's running speed per food, read at creation
    Handle<SceneObject> _uiObject;
    NavPath _path;    // kept so that reading the corners every frame allocates nothing
    int _carry = 0;   // the running carry sequence, 0 when none
    bool _carrying = false;
};
