#pragma once
// Inside navigation (engine/nav only): the surface in use, its query object, the crowd that
// moves the agents, and the frame hook.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>
#include <vector>

class NavAgent;
class NavSurface;

struct NavWorld {
    static constexpr int MAX_AGENTS = 256;
    static constexpr int MAX_PATH = 256;
    static constexpr int MAX_CORNERS = 128;
    static constexpr float MAX_AGENT_RADIUS = 2.0f;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    NavSurface* owner = nullptr;
    int polygons = 0;
    // The agents are InstanceList<NavAgent>: listed while enabled, in the order they came.
    bool hookAdded = false;

    static NavWorld& Get();
    // False once the program's static objects are being torn down.
    static bool Alive();
    ~NavWorld();

    // Takes the new surface (or none), moves every agent onto it and plans again.
    void SetMesh(dtNavMesh* newMesh, NavSurface* newOwner, int polygonCount);
    void EnsureHook();
    void Update(float dt);

    void AddAgent(NavAgent* agent);
    void RemoveAgent(NavAgent* agent);
    dtCrowdAgent* CrowdAgent(const NavAgent* agent) const;
    // Puts the agent at the nearest walkable point within reach of point; false when none.
    bool PlaceAgent(NavAgent* agent, const glm::vec3& point, const glm::vec3& reach);
    // Brings the agent to its object when game code moved the object.
    void FollowObject(NavAgent* agent);
    // Plans the agent's path to its destination now.
    bool Plan(NavAgent* agent);
    // Nearest polygon and point; 0 when none within the half extents.
    dtPolyRef Nearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const;
    int Corners(const NavAgent* agent, float* verts, unsigned char* flags, dtPolyRef* polys, int max) const;
};
