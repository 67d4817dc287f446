/*
 * Steers one bunny through a shared _status, which outside calls, contacts and Update set and
 * SyncAnimation turns into an animation and a mass. Update settles what comes first (tutorial,
 * camera mode, food, wandering) and hands movement to eatMove or randomMove, which both step along
 * the planned corners through FollowPath. Reaching food does not feed the bunny; the contact in
 * OnCollisionEnter does, through Eat. Create must run first, as it finds the animator, agent and
 * body and reads the speeds.
 */
#include "game/bunnies/Player.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/sched/Routine.h"
#include "engine/tween/Tweens.h"
#include "game/bunnies/Bait.h"
#include "game/core/GameManager.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"

namespace {
// Trigger and state names of the bunny's animation controller; kept as strings so that firing
// one allocates nothing.
const std::string IDLE_STATE = "Idle", WALK_STATE = "Walk", RUN_STATE = "Run", EAT_STATE = "Eat";

constexpr int TUTORIAL_FOOD = 109;   // the tutorial step that has the bunny go for the first food

// The carry ray passes through the overlay, picking and effect layers.
constexpr LayerMask CARRY_RAY_LAYERS = ~(Layers::Bit(10) | Layers::Bit(11) | Layers::Bit(12));

bool PointerHeld() { return Input::TouchCount() > 0 || Input::GetMouseButton(0); }
glm::vec2 PointerPosition() { return Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition(); }

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (length <= step || length < 1e-6f) return to;
    return from + d * (step / length);
}
}   // namespace

void Player::Create(int type) {
    Log::Line("++++++++++++++++++ create");
    charaType = type;
    SceneObject* model = GetSceneObject()->FindChild(GetPlayerModelName());
    animator = model ? model->GetComponent<Animator>() : nullptr;
    if (!animator) animator = GetComponent<Animator>();
    agent = GetComponent<NavAgent>();
    if (agent) {
        agent->speed = 0;
        agent->angularSpeed = 0;
        agent->acceleration = 0;
    }
    _body = GetComponent<Rigidbody>();
    for (size_t food = 0; food < _speedByFood.size(); ++food) _speedByFood[food] = GameManager::GetSpeed(type, int(food));
    _maxRandomWalkCount = Random::Range(200, 1000);
}

// Foods 0 to 18 come from the table filled in Create; other numbers go to GameManager. Update and
// Eat take zero or less as food this bunny refuses.
int Player::SpeedFor(int foodKind) const {
    if (foodKind >= 0 && size_t(foodKind) < _speedByFood.size()) return _speedByFood[size_t(foodKind)];
    return GameManager::GetSpeed(charaType, foodKind);
}

// ------------------------------------------------------------------- held and halted

void Player::HaltWithSync() {
    if (!agent) return;
    agent->SetVelocity(glm::vec3(0.0f));
    agent->Stop();
    // The agent is kept from writing the position while its path is replaced by one that ends
    // where the bunny stands; this goes back on only after Resume.
    agent->updatePosition = false;
    SetDestination(GetSceneObject()->GetPosition());
    agent->Resume();
    agent->updatePosition = true;
}

// Ends a journey by making the bunny's own place its destination. Only RUN falls back to IDLE,
// which lets StopAnimation and SetPreStroke choose their status before calling this. Clearing flg
// makes the next eatMove set a fresh destination.
void Player::Stop() {
    if (_status == Status::RUN) _status = Status::IDLE;
    flg = false;
    if (!agent) return;
    agent->SetVelocity(glm::vec3(0.0f));
    agent->Stop();
    SetDestination(GetSceneObject()->GetPosition());
    agent->Resume();
}

void Player::IdleAnimation() {
    _status = Status::IDLE;
    Stop();
}

void Player::StopAnimation() {
    _status = Status::STOP;
    Stop();
}

void Player::SetPreStroke() {
    _status = Status::PRE_STROKE;
    Stop();
}

void Player::SetStroking() { _status = Status::STROKING; }
void Player::Wait() { _status = Status::WAIT; }
void Player::StartIdle() { _status = Status::IDLE; }

bool Player::IsHeld() const {
    return _status == Status::PRE_STROKE || _status == Status::STROKING || _status == Status::STOP ||
           _status == Status::WAIT;
}

bool Player::StartStroke() {
    if (IsHeld() || _carrying) return false;
    Cancel("IdleAnimation");   // a meal ending now must not cut the stroke short
    SetPreStroke();
    return true;
}

bool Player::BeginStroking() {
    if (_status != Status::PRE_STROKE) return false;
    SetStroking();
    return true;
}

bool Player::StartPresent() { return StartStroke(); }

bool Player::StartTalk() {
    if (IsHeld() || _carrying) return false;
    Cancel("IdleAnimation");
    StopAnimation();
    return true;
}

void Player::EndStroke() { IdleAnimation(); }

// ------------------------------------------------------------------- path

void Player::SetDestination(const glm::vec3& pos) {
    // Kept here as well, since LastCorner falls back to it with no agent, with a plan still
    // pending or with an empty path.
    destination = pos;
    if (agent) agent->SetDestination(pos);
}

// Copies the agent's plan into _path and answers its end. While a plan is pending _path keeps its
// old corners, so eatMove and randomMove wait before calling FollowPath.
glm::vec3 Player::LastCorner() const {
    if (!agent || agent->pathPending()) return destination;
    agent->GetPath(const_cast<NavPath&>(_path));
    return _path.corners.empty() ? destination : _path.corners.back();
}

bool Player::IsReached() const { return DistanceXZ(LastCorner(), GetSceneObject()->GetPosition()) <= stopDistance; }

// Moves src to dst's height first, so that only the horizontal gap counts: from (0, 5, 0) to (3,
// 1, 4) gives 5, not about 6.4.
float Player::DistanceXZ(const glm::vec3& src, const glm::vec3& dst) {
    return glm::distance(glm::vec3(src.x, dst.y, src.z), dst);
}

void Player::FollowPath(float step) {
    SceneObject* self = GetSceneObject();
    const glm::vec3 pos = self->GetPosition();
    glm::vec3 target = LastCorner();   // also refreshes _path
    // Skips corners closer than one step; when all are near, the last one stays the target. With a
    // step of 0.5 and corners 0.1, 0.4 and 3 away, the bunny heads for the third.
    for (const glm::vec3& corner : _path.corners) {
        target = corner;
        if (DistanceXZ(corner, pos) >= step) break;
    }
    self->SetPosition(MoveTowards(pos, target, step));
    // Looks at a point at its own height, so a slope does not tip the bunny; the distance test
    // avoids a LookAt on its own position, which gives no direction.
    const glm::vec3 facing(target.x, pos.y, target.z);
    if (DistanceXZ(facing, pos) > 1e-4f) self->LookAt(facing);
}

// ------------------------------------------------------------------- needs

bool Player::isHungry() const { return PlayerData::Instance()->GetHungryNum(charaType) < HUNGRY_BELOW; }
std::string Player::GetPlayerModelName() const { return GameManager::GetPlayerModelName(charaType); }
std::string Player::GetPlayerlName() const { return GameManager::GetPlayerName(charaType); }

void Player::SetUI(CharaFollowUIController* ui, SceneObject* uiObject) {
    _ui = ui;
    _uiObject = uiObject ? uiObject->GetHandle() : Handle<SceneObject>();
}

void Player::DestroyUI() {
    if (SceneObject* overlay = _uiObject.Get()) {
        if (UIManager* ui = UIManager::InstanceOrNull()) ui->DelCharaUi(overlay);
        SceneObject::Destroy(overlay);
    }
    _ui = nullptr;
    _uiObject = {};
}

void Player::CorrectBaseHeight() {
    NavMeshHit near;
    if (!agent || !NavSurface::SamplePosition(GetSceneObject()->GetPosition(), near, 10.0f)) return;
    RaycastHit hit;
    // Measures how far the ground lies below the nearest walkable point: 0.08 gives a base offset
    // of -0.08. With no hit within 0.2 the old offset stays.
    if (Physics::Raycast(near.position, glm::vec3(0, -1, 0), hit, 0.2f)) agent->baseOffset = -hit.distance;
}

// ------------------------------------------------------------------- frame

void Player::SyncAnimation() {
    if (!animator) return;
    const std::string* state = nullptr;
    float mass = MOVING_MASS;
    switch (_status) {
        case Status::IDLE: state = &IDLE_STATE, mass = IDLE_MASS; break;
        case Status::WALK: state = &WALK_STATE; break;
        case Status::RUN: state = &RUN_STATE; break;
        case Status::EAT: state = &EAT_STATE; break;
        case Status::PRE_STROKE: state = &IDLE_STATE; break;
        case Status::STROKING: state = &RUN_STATE; break;
        case Status::STOP: state = &IDLE_STATE, mass = IDLE_MASS; break;
        case Status::WAIT: return;
    }
    // A change that comes during a blend is not lost: Update calls this again on later frames
    // until the trigger can fire. The mass is set only along with a trigger.
    if (animator->GetCurrentStateName() == *state || animator->IsInTransition()) return;
    if (_body) _body->mass = mass;
    animator->SetTrigger(*state);
}

void Player::Update() {
    // Pins a standing bunny's destination to where it is now, so that a push by a walker does not
    // leave it with a path back.
    if (_status == Status::IDLE) HaltWithSync();
    SyncAnimation();

    GameManager* game = GameManager::InstanceOrNull();
    if (!game) return;
    std::vector<Handle<SceneObject>>& baits = game->GetBaits();
    PlayerData* record = PlayerData::Instance();
    if (!record->IsTutorialEnd()) {
        // The tutorial's bunny goes for the first food once it has landed: run at food still in
        // the air and the bunny climbs after it.
        if (record->GetTutorialState() != TUTORIAL_FOOD) return;
        if (!baits.empty())
            if (SceneObject* first = baits.front().Get(); first && first->GetPosition().y < LANDED_BELOW) eatMove(first);
        return;
    }

    // In this mode the carry moves the bunny, so journeys and wandering are dropped; RUN is left
    // alone because the carry itself uses it.
    if (game->cameraState == CameraState::PLAYER_MOVE) {
        if (flg) {
            flg = false;
            if (agent && agent->hasPath()) HaltWithSync();
        }
        if (_status == Status::WALK) _status = Status::IDLE;
        return;
    }

    // A hungry bunny goes for the food set out last, once it has landed; a stroke, a present or
    // a talk is never left for food.
    const bool free = _status == Status::IDLE || _status == Status::WALK || _status == Status::RUN || _status == Status::EAT;
    if (free && !baits.empty()) {
        // Only the newest food is looked at: when it is refused, still falling or gone, older ones
        // are not tried.
        SceneObject* food = baits.back().Get();
        const Bait* bait = food ? food->GetComponent<Bait>() : nullptr;
        if (bait && SpeedFor(bait->GetType()) > 0 && food->GetPosition().y < LANDED_BELOW && isHungry()) {
            // A wander sets flg too, and so does a run to earlier food; Stop clears it so that
            // eatMove plans a path to this one.
            if (bait->_id != _baitId) Stop();
            eatMove(food);
            _randomWalkCount = 0;
            return;
        }
    }
    if (_status == Status::RUN && baits.empty()) Stop();
    else if (_status == Status::IDLE || _status == Status::WALK) randomMove();
}

void Player::eatMove(SceneObject* food) {
    const Bait* bait = food->GetComponent<Bait>();
    if (!bait) return;
    const float step = Time::deltaTime * float(SpeedFor(bait->GetType()));
    if (!flg) {
        Log::Line("********************");
        flg = true;
        SetDestination(food->GetPosition());
        _status = Status::RUN;
    }
    _baitId = bait->_id;
    if (IsReached()) {
        SetDestination(food->GetPosition());   // the food may have rolled
        return;
    }
    if (agent && agent->pathPending()) {
        Log::Line("pending");
        return;
    }
    FollowPath(step);
}

void Player::randomMove() {
    const glm::vec3 pos = GetSceneObject()->GetPosition();
    // Counts frames in which the position did not change at all; frames with movement leave the
    // count as it is. With a limit of 300 the bunny sets off after about five seconds at 60 frames
    // a second.
    if (pos == _prevPos) ++_randomWalkCount;
    _prevPos = pos;
    if (_randomWalkCount >= _maxRandomWalkCount) {
        _randomWalkCount = 0;
        _maxRandomWalkCount = Random::Range(200, 1000);
        // With flg set, a wandering bunny that bumps into food may eat it as well, see
        // OnCollisionEnter.
        flg = true;
        _status = Status::WALK;
        if (TileManager* tiles = TileManager::InstanceOrNull()) SetDestination(tiles->GetRandomNaviPosition(true));
        return;
    }
    if (!IsReached()) {
        if (agent && agent->pathPending()) return;
        FollowPath(Time::deltaTime);
    }
    if (IsReached() && _status == Status::WALK) _status = Status::IDLE;
}

// ------------------------------------------------------------------- contacts

void Player::OnCollisionEnter(const Collision& collision) {
    _stayCount = 0;
    if (!(flg || _status == Status::RUN) || !collision.gameObject || !collision.gameObject->CompareTag("Bait")) return;
    Eat(collision.gameObject);
}

// Takes the food off the island and its list, raises fullness and starts the meal. A food missing
// from the list is still eaten, with kind -1; a refused one returns before anything changes.
void Player::Eat(SceneObject* food) {
    PlayerData* record = PlayerData::Instance();
    int kind = -1;
    if (GameManager* game = GameManager::InstanceOrNull()) {
        std::vector<Handle<SceneObject>>& baits = game->GetBaits();
        for (size_t i = baits.size(); i-- > 0;) {
            if (baits[i].Get() != food) continue;
            const Bait* bait = food->GetComponent<Bait>();
            kind = bait ? bait->GetType() : -1;
            if (SpeedFor(kind) <= 0) return;   // this kind leaves it lying
            if (record->GetTutorialState() == TUTORIAL_FOOD) record->AddTutorialState();
            baits.erase(baits.begin() + std::ptrdiff_t(i));
            break;
        }
    }
    SceneObject::Destroy(food);
    const int plus = record->GetPlusNum(charaType);
    Log::Line("PlayerData.Instance.GetPlusNum(charaType) " + std::to_string(plus));
    record->AddHungry(charaType, plus + 30);
    record->_eatFoodTotalNum += 1;
    if (GameManager::IsLikeFood(charaType, kind)) record->AddHungry(charaType, 10);
    AudioManager::PlaySe("eat", -1);
    _status = Status::EAT;
    if (agent) {
        agent->SetVelocity(glm::vec3(0.0f));
        agent->Stop();
        SetDestination(GetSceneObject()->GetPosition());
        agent->Resume();
    }
    // Scheduled by name, because StartStroke and StartTalk cancel it by this name.
    Schedule("IdleAnimation", EAT_SECONDS, &Player::IdleAnimation);
    flg = false;
}

void Player::OnCollisionStay(const Collision& collision) {
    ++_stayCount;
    // The count grows on any contact, but only a walker touching another bunny takes a new route,
    // on the 241st step at the earliest. Zeroing it below gives the new route as long again.
    if (_stayCount <= UNSTICK_AFTER || _status != Status::WALK || !collision.gameObject ||
        !collision.gameObject->CompareTag("Player"))
        return;
    Log::Line("OnCollisionStay");
    if (TileManager* tiles = TileManager::InstanceOrNull()) SetDestination(tiles->GetRandomNaviPosition(true));
    _stayCount = 0;
}

// ------------------------------------------------------------------- carrying

void Player::RunAnimation() {
    if (_carrying) return;
    _carrying = true;
    _carry = StartRoutine(UpdateNavmesh());
    _status = Status::RUN;
}

void Player::OnDisable() {
    // A carry cut off by disabling would otherwise leave _carrying set, and RunAnimation,
    // StartStroke and StartTalk would refuse from then on.
    _carrying = false;
    _carry = 0;
}

// Waits for the press, follows the pointer, and on release hands the bunny back to its agent.
Routine Player::UpdateNavmesh() {
    SceneObject* self = GetSceneObject();
    Camera* camera = Camera::main();
    glm::vec3 grab(0.0f);
    SceneObject* armature = self->FindChild("Armature");
    const float armatureY = armature ? armature->localPosition.y : 0.0f;
    const glm::vec3 start = self->localPosition;

    co_await WaitUntil{[] { return PointerHeld(); }};
    if (agent) agent->Stop();
    if (armature) armature->localPosition = glm::vec3(0.0f, CARRY_LIFT, 0.0f);
    while (PointerHeld()) {
        RaycastHit hit;
        if (camera && Physics::Raycast(camera->ScreenPointToRay(PointerPosition()), hit, 100.0f, CARRY_RAY_LAYERS)) {
            // Zero means no grip yet. The first hit fixes the offset, so the bunny does not jump
            // to the finger: bunny at x 10 and hit at x 9 give 1, and a later hit at x 12 puts it
            // at x 13.
            if (grab == glm::vec3(0.0f)) grab = self->GetPosition() - hit.point;
            const glm::vec3 at = hit.point + grab;
            self->localPosition = glm::vec3(at.x, 0.0f, at.z);
        }
        co_await WaitFrame{};
    }
    if (agent) agent->updatePosition = false;
    co_await WaitSeconds{0.4f};

    NavMeshHit ground;
    NavSurface::SamplePosition(self->localPosition, ground, DROP_SEARCH);
    if (armature) Tweens::LocalMove(armature, glm::vec3(0.0f, armatureY, 0.0f), 0.1f);
    if (agent) {
        agent->Resume();
        // Dropped where no ground lies near (off the island): back to where the carry began.
        if (ground.position.y == NavMeshHit::NONE) agent->Warp(start);
        agent->updatePosition = true;
    }
    _carrying = false;
    _carry = 0;
    // Must follow the Warp, or the destination would be the drop point off the island.
    SetDestination(self->GetPosition());
    _status = Status::IDLE;
}
