/*
 * Keeps one Detour navigation mesh, the query that searches it and the crowd that walks on it, and
 * ties them to the scene's agents. SetMesh replaces all three together and puts the enabled agents
 * into the new crowd. From then on a frame hook runs Update, which lets agents catch up with
 * objects moved by other code, sets speed limits, steps the crowd and writes the results back to
 * the objects. The agent's _syncedPosition links the two directions: it holds the object's last
 * known position, so a difference means that something other than the crowd moved it.
 */
#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/InstanceList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace {
// How far from its object an agent looks for the surface when it has to jump onto it.
const glm::vec3 PLACE_REACH{2.0f, 3.0f, 2.0f};
// A move along the surface that ends farther than this from where the object went is a jump.
constexpr float JUMP_DISTANCE = 0.5f;

// Leaves height out, so a target floating above or sunk below the surface doesn't count as a jump.
float HorizontalDistance(const float* a, const glm::vec3& b) {
    float dx = a[0] - b.x, dz = a[2] - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The agent's own speed decides whether it takes part in steering, while maxSpeed is only this
// frame's limit: a stopped agent passes 0 and still looks for neighbours. With radius 0.5 and a
// speed above zero the neighbour range is 6 and the path optimisation range 15. The radius is
// capped because the crowd was set up for MAX_AGENT_RADIUS.
dtCrowdAgentParams ParamsOf(const NavAgent* agent, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(agent->radius, 0.01f, NavWorld::MAX_AGENT_RADIUS);
    p.height = std::max(agent->height, 0.01f);
    p.maxAcceleration = std::max(agent->acceleration, 0.0f);
    p.maxSpeed = std::max(maxSpeed, 0.0f);
    bool moving = agent->speed > 0;
    // Agents that only plan are never moved by the crowd, so they look for no neighbours.
    p.collisionQueryRange = moving ? p.radius * 12.0f : 0.01f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = 0;
    if (moving) {
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (agent->avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    }
    p.obstacleAvoidanceType = 3;
    // Picks the crowd's own filter 0, a separate object from NavWorld::filter; changing the flags
    // of one doesn't change the other.
    p.queryFilterType = 0;
    p.userData = const_cast<NavAgent*>(agent);
    return p;
}

glm::vec3 AgentPointOf(const NavAgent* agent) {
    return agent->GetSceneObject()->GetPosition() - glm::vec3(0, agent->baseOffset, 0);
}
}   // namespace

namespace {
// A plain bool needs no destruction, so Alive can still be asked after the world itself is gone.
bool g_navGone = false;

const std::vector<NavAgent*>& Agents() { return InstanceList<NavAgent>::All(); }
}   // namespace

bool NavWorld::Alive() { return !g_navGone; }

NavWorld& NavWorld::Get() {
    static NavWorld world;
    return world;
}

NavWorld::~NavWorld() {
    g_navGone = true;
    // Agents torn down after the world (at exit) have nothing left to leave.
    const std::vector<NavAgent*> agents = Agents();
    // Walks a copy, since Remove changes the list it was taken from.
    for (NavAgent* a : agents) {
        a->_crowdIndex = -1, a->_registered = false;
        InstanceList<NavAgent>::Remove(a);
    }
    // The crowd and the query point into the mesh, so the mesh goes last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// The hook is added once and stays. It looks the world up on each call, and Update returns at once
// while there is no crowd.
void NavWorld::EnsureHook() {
    if (hookAdded) return;
    hookAdded = true;
    Engine::AddHook(Engine::Phase::AfterUpdate, [] { NavWorld::Get().Update(Time::deltaTime); });
}

// Takes ownership of newMesh, which the next call or the destructor frees. It must not be the mesh
// in use, because that one is freed before newMesh is stored.
void NavWorld::SetMesh(dtNavMesh* newMesh, NavSurface* newOwner, int polygonCount) {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = newMesh;
    owner = newMesh ? newOwner : nullptr;
    polygons = newMesh ? polygonCount : 0;
    // The indices belonged to the freed crowd; left in place, they could point at another agent's
    // slot in the new one.
    for (NavAgent* a : Agents()) a->_crowdIndex = -1;
    if (!mesh) {
        // _hasDestination stays set, so the next mesh can plan towards the same destination again.
        for (NavAgent* a : Agents()) a->_hasPath = false;
        return;
    }
    EnsureHook();
    query = dtAllocNavMeshQuery();
    // 4096 is the node budget of a search. When it runs out, findPath gives the way to the node it
    // judged nearest the goal, and Plan treats that as a partial path.
    query->init(mesh, 4096);
    crowd = dtAllocCrowd();
    crowd->init(MAX_AGENTS, MAX_AGENT_RADIUS, mesh);
    filter = dtQueryFilter();
    // A polygon must still carry at least one flag to pass: with flags 0 it matches no include bit
    // and is not walkable.
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    for (NavAgent* a : Agents()) {
        if (!a->IsActiveAndEnabled()) continue;
        PlaceAgent(a, AgentPointOf(a), PLACE_REACH);
        // Keeps FollowObject from taking this spot for a move on the next frame. An agent that
        // found no ground has no slot, so Plan only marks its path invalid, and FollowObject tries
        // to place it again while updatePosition is on.
        a->_syncedPosition = a->GetSceneObject()->GetPosition();
        if (a->_hasDestination) Plan(a);
    }
}

// The search can succeed and still find no polygon, so both the status and the reference are
// tested. The output point is written only on success.
dtPolyRef NavWorld::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const {
    if (!query) return 0;
    dtPolyRef ref = 0;
    float p[3] = {point.x, point.y, point.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z}, out[3];
    if (dtStatusFailed(query->findNearestPoly(p, ext, &filter, &ref, out)) || !ref) return 0;
    nearest = {out[0], out[1], out[2]};
    return ref;
}

// The pointer leads into the crowd's own storage, so don't keep it across SetMesh.
dtCrowdAgent* NavWorld::CrowdAgent(const NavAgent* agent) const {
    if (!crowd || agent->_crowdIndex < 0) return nullptr;
    dtCrowdAgent* ag = crowd->getEditableAgent(agent->_crowdIndex);
    return ag && ag->active ? ag : nullptr;
}

// Without a mesh the agent is only listed; SetMesh places it later.
void NavWorld::AddAgent(NavAgent* agent) {
    InstanceList<NavAgent>::Add(agent);
    EnsureHook();
    agent->_syncedPosition = agent->GetSceneObject()->GetPosition();
    agent->_wasSyncing = agent->updatePosition;
    if (crowd) PlaceAgent(agent, AgentPointOf(agent), PLACE_REACH);
}

// Clears the destination too, so an agent that is added again starts without a goal.
void NavWorld::RemoveAgent(NavAgent* agent) {
    if (crowd && agent->_crowdIndex >= 0) crowd->removeAgent(agent->_crowdIndex);
    agent->_crowdIndex = -1;
    agent->_hasPath = false;
    agent->_hasDestination = false;
    agent->_status = NavPathStatus::PathInvalid;
    InstanceList<NavAgent>::Remove(agent);
}

// Serves both a new agent and one already in the crowd, which keeps its slot. On failure an
// existing agent stays as it was.
bool NavWorld::PlaceAgent(NavAgent* agent, const glm::vec3& point, const glm::vec3& reach) {
    if (!crowd) return false;
    glm::vec3 nearest;
    dtPolyRef ref = Nearest(point, reach, nearest);
    if (!ref) return false;
    float pos[3] = {nearest.x, nearest.y, nearest.z};
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag) {
        // Starts with a limit of 0; Update sets the real one before it steps the crowd.
        dtCrowdAgentParams params = ParamsOf(agent, 0.0f);
        int index = crowd->addAgent(pos, &params);
        // Negative when all MAX_AGENTS slots are taken.
        if (index < 0) return false;
        agent->_crowdIndex = index;
        ag = crowd->getEditableAgent(index);
    }
    // For an agent that already had a slot, the old corridor, neighbours and velocity belong to
    // the place it left, so they are cleared by hand.
    ag->corridor.reset(ref, pos);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->targetReplan = false;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, pos);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // The path is dropped but the destination is not: callers run Plan afterwards when
    // _hasDestination is set.
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    ag->targetRef = 0;
    agent->_hasPath = false;
    return true;
}

void NavWorld::FollowObject(NavAgent* agent) {
    SceneObject* o = agent->GetSceneObject();
    glm::vec3 now = o->GetPosition();
    dtCrowdAgent* ag = CrowdAgent(agent);
    // While updatePosition was off, the crowd agent could walk away from its object. Switching it
    // on therefore counts as a move even if the object stayed put.
    bool resumed = agent->updatePosition && !agent->_wasSyncing;
    agent->_wasSyncing = agent->updatePosition;
    if (!agent->updatePosition) return;
    if (ag && !resumed && now == agent->_syncedPosition) return;
    agent->_syncedPosition = now;
    glm::vec3 target = now - glm::vec3(0, agent->baseOffset, 0);
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) {
        if (PlaceAgent(agent, target, PLACE_REACH) && agent->_hasDestination) Plan(agent);
        return;
    }
    float t[3] = {target.x, target.y, target.z};
    // Slides along the surface from the current polygon, which keeps the planned corridor through
    // small pushes. If a wall stops the slide 2 units short, that exceeds JUMP_DISTANCE and the
    // agent is placed afresh.
    ag->corridor.movePosition(t, query, &filter);
    if (HorizontalDistance(ag->corridor.getPos(), target) > JUMP_DISTANCE) {
        // Blocked on the way (a wall, a gap, off the surface): jump if there is ground there.
        if (PlaceAgent(agent, target, PLACE_REACH)) {
            if (agent->_hasDestination) Plan(agent);
            return;
        }
    }
    // Also reached when a jump found no ground: the agent then waits where the slide ended.
    dtVcopy(ag->npos, ag->corridor.getPos());
}

// Searches the whole path in this call instead of queueing a request with the crowd, so _hasPath
// and _status are settled on return. Both are cleared first, so an early return leaves no stale
// path.
bool NavWorld::Plan(NavAgent* agent) {
    dtCrowdAgent* ag = CrowdAgent(agent);
    agent->_hasPath = false;
    agent->_status = NavPathStatus::PathInvalid;
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    glm::vec3 end;
    // A destination counts when walkable ground lies within a unit of it across and two up or down.
    dtPolyRef endRef = Nearest(agent->_destination, glm::vec3(1.0f, 2.0f, 1.0f), end);
    if (!endRef) {
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
        return false;
    }
    dtPolyRef path[MAX_PATH];
    int count = 0;
    float start[3];
    dtVcopy(start, ag->corridor.getPos());
    float goal[3] = {end.x, end.y, end.z};
    dtStatus status = query->findPath(ag->corridor.getFirstPoly(), endRef, start, goal, &filter, path, &count, MAX_PATH);
    if (dtStatusFailed(status) || count == 0) {
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        return false;
    }
    // The second test catches a path longer than MAX_PATH polygons, which is cut off at the
    // buffer's end without the partial flag.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != endRef;
    if (partial) {
        // The goal lies outside the last polygon reached, so the corridor must end at the nearest
        // point on that polygon instead.
        float closest[3];
        if (dtStatusFailed(query->closestPointOnPoly(path[count - 1], goal, closest, nullptr))) return false;
        dtVcopy(goal, closest);
    }
    ag->corridor.setCorridor(goal, path, count);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = path[count - 1];
    dtVcopy(ag->targetPos, goal);
    // Marks the target as already planned, so the crowd can steer along this corridor without a
    // request of its own.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->topologyOptTime = 0;
    agent->_hasPath = true;
    agent->_status = partial ? NavPathStatus::PathPartial : NavPathStatus::PathComplete;
    return true;
}

// verts needs three floats per corner, so 128 corners take 384; flags and polys need one entry
// each. Without a valid path the result is 0.
int NavWorld::Corners(const NavAgent* agent, float* verts, unsigned char* flags, dtPolyRef* polys, int max) const {
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag || !agent->_hasPath || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
    return ag->corridor.findCorners(verts, flags, polys, max, query, &filter);
}

void NavWorld::Update(float dt) {
    if (!crowd) return;
    // Both lists keep their room from frame to frame.
    static std::vector<NavAgent*> live;
    static std::vector<glm::vec3> before;
    // live and before are matched by index in the passes below, so live must not change until the
    // end.
    live.clear();
    for (NavAgent* a : Agents())
        if (a->IsActiveAndEnabled()) live.push_back(a);
    for (NavAgent* a : live) {
        FollowObject(a);
        dtCrowdAgent* ag = CrowdAgent(a);
        if (!ag) continue;
        float maxSpeed = a->speed;
        if (a->isStopped || !a->_hasPath || maxSpeed <= 0) {
            maxSpeed = 0;
        } else {
            // Brakes so as to come to rest at the stopping distance.
            float left = a->remainingDistance() - std::max(a->stoppingDistance, 0.0f);
            // The speed that can still be braked to zero over a distance is sqrt(2 * acceleration
            // * distance): with acceleration 8 and 0.25 units left, the limit is 2. The floor of
            // 0.1 keeps agents with no acceleration from getting a limit of zero before they
            // arrive.
            if (left <= 0) maxSpeed = 0;
            else if (a->autoBraking) maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(a->acceleration, 0.1f) * left));
        }
        dtCrowdAgentParams params = ParamsOf(a, maxSpeed);
        crowd->updateAgentParameters(a->_crowdIndex, &params);
    }
    // Taken after FollowObject, so the difference later holds only what the crowd step moved.
    before.assign(live.size(), glm::vec3(0.0f));
    for (size_t i = 0; i < live.size(); ++i)
        if (dtCrowdAgent* ag = CrowdAgent(live[i])) before[i] = {ag->npos[0], ag->npos[1], ag->npos[2]};
    if (dt > 0) crowd->update(dt, nullptr);
    for (size_t i = 0; i < live.size(); ++i) {
        NavAgent* a = live[i];
        dtCrowdAgent* ag = CrowdAgent(a);
        if (!ag || !a->updatePosition || a->speed <= 0) continue;
        glm::vec3 now{ag->npos[0], ag->npos[1], ag->npos[2]};
        glm::vec2 moved(now.x - before[i].x, now.z - before[i].z);
        // Under a millionth of a unit across, the object is left untouched, its height included.
        if (glm::dot(moved, moved) < 1e-12f) continue;
        SceneObject* o = a->GetSceneObject();
        o->SetPosition(now + glm::vec3(0, a->baseOffset, 0));
        // Read back instead of reusing the computed value: FollowObject compares exactly, and any
        // rounding on the way would look like a move.
        a->_syncedPosition = o->GetPosition();
        glm::vec2 heading(ag->vel[0], ag->vel[2]);
        if (a->updateRotation && glm::dot(heading, heading) > 1e-6f) {
            // Yaw 0 faces +z, so x comes first: moving along +x gives atan2(1, 0), a quarter turn.
            glm::quat want = glm::angleAxis(std::atan2(heading.x, heading.y), glm::vec3(0, 1, 0));
            glm::quat have = o->GetRotation();
            float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(have) * want)));
            float maxTurn = a->angularSpeed * dt;
            // At 120 degrees a second and a step of 0.1 s, maxTurn is 12; with 48 degrees to go,
            // slerp covers a quarter of the way. The tiny-angle test also avoids dividing by
            // almost nothing.
            if (angle <= maxTurn || angle < 1e-3f) o->SetRotation(want);
            else if (maxTurn > 0) o->SetRotation(glm::slerp(have, want, maxTurn / angle));
        }
    }
}
