/*
 * Drives the visitor through the hunt status kept in GameManager. Start places it and sets the
 * first status; Update then walks the planned route, turns an arrival into the next status and
 * begins the departure once the record calls for it. Timed calls and the stroll routine only
 * change the status, the destination or the happy picture, and SyncAnimation makes the model
 * follow the status. Since the status is shared, whatever takes the visitor over must first stop
 * those timers and the routine, as Speak and Leave do.
 */
#include "game/visitors/PlayerHunt.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/UIManager.h"
#include "game/visitors/HuntCharaFollowUIController.h"

namespace {
using S = GameManager::HuntStatus;

GameManager::HuntStatus Status() {
    GameManager* game = GameManager::InstanceOrNull();
    return game ? game->GetHuntStatus() : S::ENTRY;
}
void SetStatus(S status) {
    if (GameManager* game = GameManager::InstanceOrNull()) game->SetHuntStatus(status);
}

// Distances are taken on the ground plane: the food point is 0.69 high and the visitor's points
// are at 0, which would otherwise count as distance.
glm::vec2 XZ(glm::vec3 p) { return {p.x, p.z}; }

// Whether the straight way from a to b keeps clear of the stand.
bool Clear(glm::vec3 a, glm::vec3 b) {
    const glm::vec2 c = XZ(PlayerHunt::FOOD_POS), p = XZ(a), d = XZ(b) - XZ(a);
    const float len2 = glm::dot(d, d);
    // The fraction of the way at which it passes nearest to the stand, held to 0..1 so that only
    // the stretch walked counts; a way of no length uses its start. From ENTRY_POS to STAND_POS it
    // comes to about 1.06, held to 1, so the nearest point is STAND_POS, about 2.5 from the centre
    // and clear of the 1.5 limit.
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(c - p, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p + d * t, c) >= PlayerHunt::STAND_CLEARANCE;
}

// A line between neighbouring corners passes 2.3 * cos(22.5°), about 2.12, from the centre, and
// one that skips a corner about 1.63. Both clear the 1.5 limit, so the ring can be walked all
// round; a smaller ring or fewer corners must keep this true.
constexpr int RING_CORNERS = 8;
}   // namespace

// Uses Dijkstra's search when the straight way is blocked. The result leaves out the start and
// always ends with the destination, so it is never empty.
std::vector<glm::vec3> PlayerHunt::Route(glm::vec3 from, glm::vec3 to) {
    if (Clear(from, to)) return {to};
    // Shortest way over the ring's corners: node 0 is the start, 1..8 the corners, 9 the end.
    std::array<glm::vec3, RING_CORNERS + 2> node{};
    node[0] = from;
    for (int i = 0; i < RING_CORNERS; ++i) {
        const float a = float(i) * 6.2831853f / float(RING_CORNERS);
        node[size_t(i) + 1] = {FOOD_POS.x + RING * std::cos(a), to.y, FOOD_POS.z + RING * std::sin(a)};
    }
    node[RING_CORNERS + 1] = to;
    constexpr size_t N = RING_CORNERS + 2;
    std::array<float, N> dist{};
    std::array<int, N> prev{};
    std::array<bool, N> done{};
    dist.fill(std::numeric_limits<float>::max());
    prev.fill(-1);
    dist[0] = 0;
    for (size_t round = 0; round < N; ++round) {
        // N means that no node is picked yet; if it stays so, the nodes left cannot be reached and
        // the search ends.
        size_t u = N;
        for (size_t i = 0; i < N; ++i)
            if (!done[i] && dist[i] < std::numeric_limits<float>::max() && (u == N || dist[i] < dist[u])) u = i;
        if (u == N) break;
        done[u] = true;
        for (size_t v = 0; v < N; ++v) {
            if (done[v] || !Clear(node[u], node[v])) continue;
            const float d = dist[u] + glm::distance(XZ(node[u]), XZ(node[v]));
            if (d < dist[v]) dist[v] = d, prev[v] = int(u);
        }
    }
    // An end without a predecessor was never reached. A destination inside the circle leads here
    // too, and also gives the straight way.
    if (prev[N - 1] < 0) return {to};   // the start is inside the stand: straight out
    std::vector<glm::vec3> route;
    // Follows the predecessors back from the end and stops before node 0, then the list is
    // reversed into walking order.
    for (int v = int(N - 1); v > 0; v = prev[size_t(v)]) route.push_back(node[size_t(v)]);
    std::reverse(route.begin(), route.end());
    return route;
}

void PlayerHunt::Start() {
    PlayerData* record = PlayerData::Instance();
    const bool entry = record->IsShowEntryAnimation(0);
    SceneObject* self = GetSceneObject();
    self->SetPosition(entry ? ENTRY_POS : STAND_POS);
    const int kind = record->GetNextSpawnType(0);
    // A kind whose status is still 0 is moved to 1; any other value is kept.
    if (record->GetCharaStatus(kind) == 0) record->SetCharaStatus(kind, 1);
    SceneObject* model = self->FindChild(GameManager::GetPlayerModelName(kind));
    _animator = model ? model->GetComponent<Animator>() : nullptr;
    if (!_animator) _animator = GetComponent<Animator>();
    if (entry) {
        SetDestination(STAND_POS);
        SetStatus(S::ENTRY);
    } else {
        // With no route the visitor counts as arrived at once, which Stroll needs before it sends
        // it anywhere. IdleAnimation follows after 4 seconds and Stroll waits 3 more, so the first
        // walk starts about 7 seconds in.
        _destination = STAND_POS;
        _route.clear();
        SetStatus(S::IDLE);
        ShowHappy();
        self->LookAt({FOOD_POS.x, self->GetPosition().y, FOOD_POS.z});
        Schedule("IdleAnimation", 4.0f, &PlayerHunt::IdleAnimation);
    }
}

void PlayerHunt::SetDestination(glm::vec3 destination) {
    _destination = destination;
    _route = Route(GetSceneObject()->GetPosition(), destination);
}

// Measured to the final destination, not to the next corner, so passing a corner on a detour is no
// arrival.
bool PlayerHunt::IsArrived() const {
    return _route.empty() || glm::distance(XZ(GetSceneObject()->GetPosition()), XZ(_destination)) < ARRIVED;
}

// Moves at most one step toward the next corner, keeping the visitor's height. A step longer than
// what is left lands on the corner and the rest is dropped, so it never overshoots; at 60 frames a
// second a step is about 0.033.
void PlayerHunt::FollowRoute(float step) {
    SceneObject* self = GetSceneObject();
    glm::vec3 pos = self->GetPosition();
    while (!_route.empty() && glm::distance(XZ(pos), XZ(_route.front())) < 1e-3f) _route.erase(_route.begin());
    if (_route.empty()) return;
    const glm::vec3 target{_route.front().x, pos.y, _route.front().z};
    const glm::vec3 d = target - pos;
    const float length = glm::length(d);
    pos = length <= step ? target : pos + d * (step / length);
    self->SetPosition(pos);
    if (length > 1e-4f) self->LookAt(target);
}

void PlayerHunt::Update() {
    // Held off on each frame the visitor is here; OnDisable gives the button back.
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->EnableHuntFoodButton(false);
    PlayerData* record = PlayerData::Instance();
    const S status = Status();
    // A friendship attempt under way is seen through before the visitor goes.
    const bool attempt = status >= S::SPEAK;
    // Once _leave is set the record is no longer asked. Otherwise Leave would run again on each
    // frame, and the branch that ends the visit would not be reached.
    if (_leave || !record->LeavingSpawnChara(0) || attempt) {
        if (status == S::ENTRY || status == S::WALK) FollowRoute(SPEED * Time::deltaTime);
        if (IsArrived()) {
            // Arrival counts from 0.5 away, so the remaining route is dropped to make the visitor
            // stop there.
            _route.clear();
            if (status == S::ENTRY && !_leave) {
                SetStatus(S::EAT);
                if (_animator) _animator->SetTrigger("Eat");
                Schedule("ShowHappy", 2.0f, &PlayerHunt::ShowHappy);
                Schedule("IdleAnimation", 2.0f, &PlayerHunt::IdleAnimation);
            } else if (_leave) {
                if (GameManager* game = GameManager::InstanceOrNull()) game->_huntLeftFoodTime = record->GetFoodTime(0);
                SetStatus(S::ENTRY);
                DestroyUI();
                SceneObject::Destroy(GetSceneObject());
                // Returns before SyncAnimation, which would take the ENTRY just set for walking.
                return;
            } else if (status == S::WALK) {
                SetStatus(S::IDLE);
            }
        }
    } else {
        Leave();
    }
    SyncAnimation();
}

// Sets a trigger only when the model is neither in the wanted state nor on its way to another, so
// it is not set again on each frame of a change. Statuses outside the four listed leave the
// animation alone.
void PlayerHunt::SyncAnimation() {
    if (!_animator) return;
    const char* state = nullptr;
    switch (Status()) {
        case S::ENTRY:
        case S::WALK: state = "Walk"; break;
        case S::IDLE: state = "Idle"; break;
        case S::EAT: state = "Eat"; break;
        default: return;
    }
    if (_animator->GetCurrentStateName() == state || _animator->IsInTransition()) return;
    Log::Line(std::string("visitor animation ") + state);
    _animator->SetTrigger(state);
}

void PlayerHunt::IdleAnimation() {
    SetStatus(S::IDLE);
    // The check on _co keeps a second stroll from starting beside the first. Until the tutorial
    // has ended, the visitor just stands.
    if (PlayerData::Instance()->IsTutorialEnd() && _co == 0) _co = StartRoutine(Stroll());
}

Routine PlayerHunt::Stroll() {
    co_await WaitSeconds{3.0f};
    for (;;) {
        // While it is still walking or doing something else the turn is skipped, and tried again 5
        // seconds later.
        if (IsArrived() && Status() == S::IDLE) {
            SetStatus(S::WALK);
            SetDestination(_movePos[size_t(Random::Range(0, int(_movePos.size())))]);
        }
        co_await WaitSeconds{5.0f};
    }
}

void PlayerHunt::ShowHappy() {
    if (_ui) _ui->ShowHappyImage();
}

// Stops all that could move the visitor or change its status during the talk; a pending
// IdleAnimation would set IDLE in the middle of it. The status itself is not changed here.
void PlayerHunt::Speak() {
    Cancel("ShowHappy");
    Cancel("IdleAnimation");
    if (_co) StopRoutine(_co), _co = 0;
    _route.clear();
    _destination = GetSceneObject()->GetPosition();
    if (GameManager* game = GameManager::InstanceOrNull()) game->_cameraTarget = GetSceneObject()->GetHandle();
    Schedule("LookAtCamera", 1.0f, &PlayerHunt::LookAtCamera);
}

void PlayerHunt::LookAtCamera() {
    Camera* camera = Camera::main();
    if (!camera) return;
    SceneObject* self = GetSceneObject();
    const glm::vec3 at = camera->GetSceneObject()->GetPosition();
    // Looks at a point at its own height, so it turns without tilting up to the camera.
    self->LookAt({at.x, self->GetPosition().y, at.z});
}

// WALK lets Update follow the route, and _leave makes the arrival there end the visit. The timers
// and the stroll must be stopped, or they would set another status or destination on the way out.
void PlayerHunt::Leave() {
    SetStatus(S::WALK);
    if (_co) StopRoutine(_co), _co = 0;
    Cancel("ShowHappy");
    Cancel("IdleAnimation");
    _leave = true;
    SetDestination(ENTRY_POS);
    DestroyUI();
}

void PlayerHunt::Delete() {
    SetStatus(S::ENTRY);
    DestroyUI();
    SceneObject::Destroy(GetSceneObject());
}

void PlayerHunt::SetUI(HuntCharaFollowUIController* ui) {
    _ui = ui;
    _uiObject = ui ? ui->GetSceneObject()->GetHandle() : Handle<SceneObject>();
}

// Goes through the handle rather than _ui, so it can be called again after the overlay is gone, as
// happens when Leave is followed by the arrival.
void PlayerHunt::DestroyUI() {
    if (SceneObject* overlay = _uiObject.Get()) SceneObject::Destroy(overlay);
    _ui = nullptr;
    _uiObject = {};
}

void PlayerHunt::OnDisable() {
    // The stand takes food again once the visitor is gone; the button only shows in the stand view.
    GameManager* game = GameManager::InstanceOrNull();
    UIManager* ui = UIManager::InstanceOrNull();
    if (game && ui && game->cameraState == CameraState::HUNT && ui->IsShowUIButton() &&
        PlayerData::Instance()->GetTutorialState() > 13)
        ui->EnableHuntFoodButton(true);
}
