#pragma once
// A walker on the walkable surface. SetDestination plans the path at once, so right after it
// the path, its corners and the remaining distance describe the new destination (pathPending is
// never true). Every frame, after the updates, agents with a speed move along their paths
// (accelerating, turning, avoiding each other, slowing to a stop at stoppingDistance) and carry
// their objects along. An agent with speed 0 only plans; its object is moved by game code and
// the agent follows it.
//
// Position sync (updatePosition): while on, the agent and its object stay together — the object
// is placed at the agent's position raised by baseOffset, and an object moved by game code
// takes its agent along (over the surface, or by a jump when the way is blocked). While off,
// neither moves the other; switching it on again brings the agent to its object. Warp jumps
// agent and object to a point whatever the sync.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavPath.h"

class NavAgent : public Component {
public:
    float speed = 3.5f;              // units per second
    float acceleration = 8.0f;       // units per second squared
    float angularSpeed = 120.0f;     // turning, degrees per second
    float stoppingDistance = 0.0f;   // comes to rest this far from the end of its path
    float radius = 0.3f;
    float height = 1.0f;
    float baseOffset = 0.0f;      // the object stands this high above the agent's point
    bool autoBraking = true;      // slows down before the end of the path
    bool updatePosition = true;   // position sync, see above
    bool updateRotation = true;   // turns the object to its direction of travel
    bool isStopped = false;       // holds still (brakes) while keeping its path
    bool avoidance = true;        // moving agents steer around each other

    ~NavAgent() override;

    // Plans a path to the nearest walkable point near target. False when the agent is not on a
    // surface or no walkable point lies near the target (the path is cleared then). A target
    // that cannot be reached gives a partial path (pathStatus PathPartial).
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return _destination; }
    void ResetPath();
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    // Jumps to the nearest walkable point near position, with its object. False when none lies near.
    bool Warp(const glm::vec3& position);

    bool pathPending() const { return false; }
    bool hasPath() const;
    NavPathStatus pathStatus() const { return _status; }
    // The corners from the agent's position to the end of its path (empty without a path).
    NavPath path() const;
    // The same into a path kept by the caller: its corner list is reused, so a walker that reads
    // its path every frame allocates nothing.
    void GetPath(NavPath& out) const;
    // Along the path from the agent's position to its end; 0 without a path.
    float remainingDistance() const;
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    bool isOnNavMesh() const;
    // The agent's point on the surface (the object stands baseOffset above it).
    glm::vec3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

public:
    // Bookkeeping of the navigation world (engine/nav only).
    int _crowdIndex = -1;
    glm::vec3 _destination{0.0f};
    bool _hasDestination = false;
    bool _hasPath = false;
    NavPathStatus _status = NavPathStatus::PathInvalid;
    glm::vec3 _syncedPosition{0.0f};   // object position when agent and object were last together
    bool _wasSyncing = true;
    bool _registered = false;
};
