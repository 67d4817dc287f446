/*
 * Ties a component to its agent in the Detour crowd held by NavWorld: calls here become requests
 * to the world, and questions about path, distance and velocity are answered from the crowd agent
 * and its corridor. Enabling registers the agent, and planning or warping fails without that
 * registration. The crowd agent is looked up anew in each call that uses it, and the readers take
 * a null one to mean no path or no velocity. _hasPath, _hasDestination and _status keep the state
 * of the plan between calls.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavWorld.h"

NavAgent::~NavAgent() {
    // OnDisable clears _registered, so an agent disabled before its destruction is not removed a
    // second time here.
    if (_registered && NavWorld::Alive()) NavWorld::Get().RemoveAgent(this);
}

void NavAgent::OnEnable() {
    _registered = true;
    NavWorld::Get().AddAgent(this);
}

void NavAgent::OnDisable() {
    _registered = false;
    if (NavWorld::Alive()) NavWorld::Get().RemoveAgent(this);
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    _destination = target;
    NavWorld& world = NavWorld::Get();
    if (!_registered || !world.crowd) {
        // Without registration or a crowd nothing can be planned, so an older path is dropped
        // rather than left leading to the former target.
        _hasPath = false;
        _status = NavPathStatus::PathInvalid;
        return false;
    }
    _hasDestination = true;
    world.FollowObject(this);   // plan from where the object stands now
    return world.Plan(this);
}

void NavAgent::ResetPath() {
    NavWorld& world = NavWorld::Get();
    _hasDestination = false;
    _hasPath = false;
    _status = NavPathStatus::PathInvalid;
    if (dtCrowdAgent* ag = world.CrowdAgent(this)) {
        // Clearing the flags alone would leave the crowd steering; the target state is reset too,
        // and the corridor shrinks to the polygon underfoot.
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    }
}

bool NavAgent::Warp(const glm::vec3& position) {
    NavWorld& world = NavWorld::Get();
    if (!_registered || !world.PlaceAgent(this, position, glm::vec3(2.0f, 3.0f, 2.0f))) return false;
    dtCrowdAgent* ag = world.CrowdAgent(this);
    SceneObject* o = GetSceneObject();
    o->SetPosition(glm::vec3(ag->npos[0], ag->npos[1] + baseOffset, ag->npos[2]));
    _syncedPosition = o->GetPosition();
    _wasSyncing = updatePosition;
    // A kept destination needs a route that starts from the new point.
    if (_hasDestination) world.Plan(this);
    return true;
}

bool NavAgent::hasPath() const { return _hasPath && NavWorld::Get().CrowdAgent(this) != nullptr; }

NavPath NavAgent::path() const {
    NavPath out;
    GetPath(out);
    return out;
}

void NavAgent::GetPath(NavPath& out) const {
    out.corners.clear();
    out.status = NavPathStatus::PathInvalid;
    NavWorld& world = NavWorld::Get();
    dtCrowdAgent* ag = world.CrowdAgent(this);
    if (!ag || !_hasPath) return;
    float verts[NavWorld::MAX_CORNERS * 3];
    unsigned char flags[NavWorld::MAX_CORNERS];
    dtPolyRef polys[NavWorld::MAX_CORNERS];
    int n = world.Corners(this, verts, flags, polys, NavWorld::MAX_CORNERS);
    const float* pos = ag->corridor.getPos();
    // The agent's own position comes first, so n corners give n + 1 points.
    out.corners.push_back({pos[0], pos[1], pos[2]});
    for (int i = 0; i < n; ++i) out.corners.push_back({verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]});
    out.status = _status;
}

float NavAgent::remainingDistance() const {
    // Read straight from the corridor: the crowd asks this of every moving agent every step.
    NavWorld& world = NavWorld::Get();
    dtCrowdAgent* ag = world.CrowdAgent(this);
    if (!ag || !_hasPath) return 0.0f;
    float verts[NavWorld::MAX_CORNERS * 3];
    unsigned char flags[NavWorld::MAX_CORNERS];
    dtPolyRef polys[NavWorld::MAX_CORNERS];
    const int n = world.Corners(this, verts, flags, polys, NavWorld::MAX_CORNERS);
    const float* pos = ag->corridor.getPos();
    glm::vec3 previous(pos[0], pos[1], pos[2]);
    // Sums the legs: from (0,0,0) by (3,0,0) to (3,0,4) gives 3 + 4 = 7.
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 corner(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        total += glm::distance(previous, corner);
        previous = corner;
    }
    return total;
}

glm::vec3 NavAgent::velocity() const {
    dtCrowdAgent* ag = NavWorld::Get().CrowdAgent(this);
    return ag ? glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : glm::vec3(0.0f);
}

void NavAgent::SetVelocity(const glm::vec3& v) {
    dtCrowdAgent* ag = NavWorld::Get().CrowdAgent(this);
    if (!ag) return;
    // The crowd accelerates vel towards nvel, so setting vel alone would let the next step pull it
    // back towards the old value.
    dtVset(ag->vel, v.x, v.y, v.z);
    dtVset(ag->nvel, v.x, v.y, v.z);
    dtVset(ag->dvel, v.x, v.y, v.z);
}

bool NavAgent::isOnNavMesh() const {
    dtCrowdAgent* ag = NavWorld::Get().CrowdAgent(this);
    // An agent crossing an off-mesh connection is not in the walking state and reads false.
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

glm::vec3 NavAgent::nextPosition() const {
    dtCrowdAgent* ag = NavWorld::Get().CrowdAgent(this);
    // Without a crowd agent the point is derived from the object: y 5 with baseOffset 1 gives y 4.
    if (!ag) return GetSceneObject()->GetPosition() - glm::vec3(0, baseOffset, 0);
    return {ag->npos[0], ag->npos[1], ag->npos[2]};
}
