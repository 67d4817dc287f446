/*
 * Builds a Detour navigation mesh from scene geometry with Recast and answers point and path
 * queries on it. BuildNavMesh gathers world-space boxes and triangles in WalkGeometry, rasterises
 * them into a heightfield, erodes and partitions the walkable cells, turns them into polygons and
 * hands the result to NavWorld. The world records one owning surface for its mesh, so a successful
 * build takes over from another surface, while disabling a surface removes the mesh only if that
 * surface owns it. SamplePosition and CalculatePath query this shared mesh, whichever surface
 * built it.
 */
#include "engine/nav/NavSurface.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

namespace {
// A destination or end point counts when walkable ground lies this near it.
const glm::vec3 END_REACH{1.0f, 2.0f, 1.0f};

// Collects input in the flat layout Recast takes: three floats per vertex, three vertex indices
// per triangle, all in world space.
struct WalkGeometry {
    std::vector<float> verts;
    std::vector<int> tris;
    // Boxes standing square to the world axes go in as whole columns, without triangles.
    std::vector<std::pair<glm::vec3, glm::vec3>> squareBoxes;

    int AddVertex(const glm::vec3& p) {
        verts.push_back(p.x);
        verts.push_back(p.y);
        verts.push_back(p.z);
        return int(verts.size() / 3) - 1;
    }
    // Winds the triangle so that its face points along outward.
    void AddTriangle(int a, int b, int c, const glm::vec3& outward) {
        glm::vec3 pa(verts[size_t(a) * 3], verts[size_t(a) * 3 + 1], verts[size_t(a) * 3 + 2]);
        glm::vec3 pb(verts[size_t(b) * 3], verts[size_t(b) * 3 + 1], verts[size_t(b) * 3 + 2]);
        glm::vec3 pc(verts[size_t(c) * 3], verts[size_t(c) * 3 + 1], verts[size_t(c) * 3 + 2]);
        // The cross product gives the face normal of a, b, c; when it points against outward,
        // swapping two corners flips it. Recast judges slope by this normal, so a wrongly wound
        // top would not count as walkable.
        if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
        tris.push_back(a);
        tris.push_back(b);
        tris.push_back(c);
    }

    // True when each transformed axis lies along a single world axis, so quarter turns and uneven
    // scales pass. A column (1, 0, 0) has one strong component; a 45 degree turn gives (0.71, 0,
    // 0.71), which has two and fails. An axis scaled to zero has none and fails as well.
    static bool IsSquareToAxes(const glm::mat4& world) {
        for (int c = 0; c < 3; ++c) {
            glm::vec3 col = glm::abs(glm::vec3(world[c]));
            float big = std::max({col.x, col.y, col.z});
            // The threshold is relative to the largest component, so rounding noise left by a
            // rotation is ignored at any scale.
            int strong = (col.x > big * 1e-4f) + (col.y > big * 1e-4f) + (col.z > big * 1e-4f);
            if (strong != 1) return false;
        }
        return true;
    }

    void AddBox(const BoxCollider& box, const glm::mat4& world) {
        glm::vec3 half = box.size * 0.5f;
        int first = int(verts.size() / 3);
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i choose the sign on x, y and z, so corner 5 (binary 101) is +x,
            // -y, +z.
            glm::vec3 corner = box.center + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            glm::vec3 p = glm::vec3(world * glm::vec4(corner, 1.0f));
            // Vertices are stored even for a square box that gets no triangles, because the grid
            // bounds are computed from verts and must enclose it.
            AddVertex(p);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        if (IsSquareToAxes(world)) {
            squareBoxes.push_back({lo, hi});
            return;
        }
        glm::vec3 middle = glm::vec3(world * glm::vec4(box.center, 1.0f));
        // Faces as corner bit patterns: fixed axis bit and its value.
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                int bit = 1 << axis, a = (axis + 1) % 3, b = (axis + 2) % 3;
                int base = side ? bit : 0;
                // Walks round the face so that the two triangles below share the diagonal q[0] to
                // q[2]. For axis 0, side 1 the corners are 1, 3, 7, 5, the four with the x bit
                // set.
                int q[4] = {base, base | (1 << a), base | (1 << a) | (1 << b), base | (1 << b)};
                glm::vec3 centre(0.0f);
                for (int k : q)
                    centre += glm::vec3(verts[size_t(first + k) * 3], verts[size_t(first + k) * 3 + 1],
                                        verts[size_t(first + k) * 3 + 2]);
                // The direction from the box's middle to the face's middle points out of the box
                // under rotation and mirroring alike, so the order of q need not settle the
                // winding.
                glm::vec3 outward = centre * 0.25f - middle;
                AddTriangle(first + q[0], first + q[1], first + q[2], outward);
                AddTriangle(first + q[0], first + q[2], first + q[3], outward);
            }
    }

    void AddMesh(const Mesh& mesh, const glm::mat4& world) {
        int first = int(verts.size() / 3);
        for (const Vertex& v : mesh.vertices) AddVertex(glm::vec3(world * glm::vec4(v.position, 1.0f)));
        // A negative determinant means the transform mirrors the mesh and turns its faces inside
        // out; add swaps two corners to undo that.
        bool mirrored = glm::determinant(glm::mat3(world)) < 0;
        auto at = [&](uint32_t i) {
            size_t k = size_t(first) + i;
            return glm::vec3(verts[k * 3], verts[k * 3 + 1], verts[k * 3 + 2]);
        };
        auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
            // A triangle with an index beyond the vertex list is skipped, since at would read
            // outside verts.
            if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) return;
            if (mirrored) std::swap(b, c);
            // Faces turned downwards are undersides of ground: they change nothing for walkers.
            glm::vec3 n = glm::cross(at(b) - at(a), at(c) - at(a));
            // Comparing with the normal's length makes this a test of direction, not of triangle
            // size. A ceiling with normal (0, -1, 0) is dropped as -1 < -0.1, while an upright
            // wall with y 0 stays and still blocks walkers.
            if (n.y < -0.1f * glm::length(n)) return;
            tris.push_back(first + int(a));
            tris.push_back(first + int(b));
            tris.push_back(first + int(c));
        };
        // A mesh without indices is read as consecutive triples of vertices; in both forms an
        // incomplete last triple is ignored.
        if (mesh.indices.empty())
            for (uint32_t i = 0; i + 2 < mesh.vertices.size(); i += 3) add(i, i + 1, i + 2);
        else
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                add(mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]);
    }
};

// The walk up the parents starts at the object itself, so root counts as within root.
bool IsWithin(const SceneObject* object, const SceneObject* root) {
    for (const SceneObject* o = object; o; o = o->GetParent())
        if (o == root) return true;
    return false;
}

// Owns the intermediate Recast results, so they are freed on leaving the build whichever stage
// failed. Stages not reached stay null, which the free functions accept.
struct RecastScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// The cells a square box covers get one solid column from its bottom to its top, walkable on top
// (what rasterising its faces would give, without the cost).
bool AddColumns(rcContext* ctx, rcHeightfield& hf, const rcConfig& cfg, const std::pair<glm::vec3, glm::vec3>& box) {
    const glm::vec3& lo = box.first;
    const glm::vec3& hi = box.second;
    // Covers each cell the box touches, clamped to the grid. With cell size 0.5 and a box from 0.3
    // to 1.1 past bmin, the cells are floor(0.6) = 0 to ceil(2.2) - 1 = 2. An upper edge at
    // exactly 1.0 ends at cell 1, so the box does not spill into a cell it only borders.
    int x0 = std::max(int(std::floor((lo.x - cfg.bmin[0]) / cfg.cs)), 0);
    int x1 = std::min(int(std::ceil((hi.x - cfg.bmin[0]) / cfg.cs)) - 1, cfg.width - 1);
    int z0 = std::max(int(std::floor((lo.z - cfg.bmin[2]) / cfg.cs)), 0);
    int z1 = std::min(int(std::ceil((hi.z - cfg.bmin[2]) / cfg.cs)) - 1, cfg.height - 1);
    int smin = std::clamp(int(std::floor((lo.y - cfg.bmin[1]) / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT);
    // The lower limit of smin + 1 gives a box of no thickness a span one cell high.
    int smax = std::clamp(int(std::ceil((hi.y - cfg.bmin[1]) / cfg.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (!rcAddSpan(ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, RC_WALKABLE_AREA, cfg.walkableClimb))
                return false;
    return true;
}

// Callers take a zero reference to mean that no polygon lies within reach.
dtPolyRef NearestPoly(const glm::vec3& p, const glm::vec3& reach, glm::vec3& out) {
    return NavWorld::Get().Nearest(p, reach, out);
}
}   // namespace

NavSurface::~NavSurface() { RemoveData(); }

void NavSurface::OnDisable() { RemoveData(); }

void NavSurface::RemoveData() {
    // A surface that has lost ownership must leave the newer owner's mesh in place. Alive is asked
    // first, so the world is not fetched once it is gone.
    if (NavWorld::Alive() && NavWorld::Get().owner == this) NavWorld::Get().SetMesh(nullptr, nullptr, 0);
}

bool NavSurface::HasData() const { return NavWorld::Get().owner == this; }

// Reads 0 while another surface's mesh is in use.
int NavSurface::PolygonCount() const { return HasData() ? NavWorld::Get().polygons : 0; }

NavSurface* NavSurface::Current() { return NavWorld::Get().owner; }

bool NavSurface::BuildNavMesh() {
    NavWorld& world = NavWorld::Get();
    WalkGeometry geo;
    // Both geometry sources share this test: the object's layer must be in layerMask and, with
    // collectChildrenOnly, the object must be this surface's own or a descendant of it.
    auto wanted = [&](const SceneObject* o) {
        return Layers::Contains(layerMask, o->GetLayer()) && (!collectChildrenOnly || IsWithin(o, GetSceneObject()));
    };
    if (useGeometry == Geometry::RenderMeshes) {
        for (MeshRenderer* r : Engine::FindComponents<MeshRenderer>())
            if (r->IsActiveAndEnabled() && r->mesh && wanted(r->GetSceneObject()))
                geo.AddMesh(*r->mesh, r->GetSceneObject()->WorldMatrix());
    } else {
        for (Collider* c : Engine::FindComponents<Collider>()) {
            // Triggers do not block movement, so they shape no ground. Of the remaining colliders,
            // only boxes and those with a mesh contribute below.
            if (!c->IsActiveAndEnabled() || c->isTrigger || !wanted(c->GetSceneObject())) continue;
            glm::mat4 m = c->GetSceneObject()->WorldMatrix();
            if (auto* box = dynamic_cast<BoxCollider*>(c)) geo.AddBox(*box, m);
            else if (auto* mc = dynamic_cast<MeshCollider*>(c); mc && mc->mesh) geo.AddMesh(*mc->mesh, m);
        }
    }
    int nverts = int(geo.verts.size() / 3), ntris = int(geo.tris.size() / 3);
    if (ntris == 0 && geo.squareBoxes.empty()) {
        // With nothing to walk on, the old mesh is cleared only if it is this surface's or
        // nobody's.
        if (world.owner == this || !world.owner) world.SetMesh(nullptr, nullptr, 0);
        return false;
    }

    rcConfig cfg{};
    cfg.cs = std::max(cellSize, 0.01f);
    cfg.ch = std::max(cellHeight, 0.001f);
    cfg.walkableSlopeAngle = agentMaxSlope;
    // Recast counts in cells, so the rounding leans to the careful side: height and radius go up,
    // climb goes down. A radius of 0.3 with cells of 0.2 becomes 2 cells, and a climb of 0.4 with
    // a cell height of 0.25 becomes 1.
    cfg.walkableHeight = int(std::ceil(agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Turns an area in world units into a number of cells: 2 square units at cell size 0.5 make 8
    // cells.
    cfg.minRegionArea = int(minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(geo.verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Flat ground alone would give bounds of no height; the margins add one cell below and an
    // agent's height above.
    cfg.bmin[1] -= cfg.ch;
    cfg.bmax[1] += agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastScratch r;
    bool ok = true;
    r.solid = rcAllocHeightfield();
    // From here on ok carries the outcome, and each later stage runs only if those before it
    // succeeded.
    ok = r.solid && rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Zero is Recast's null area. Triangles too steep to walk keep it but are still rasterised, so
    // they act as obstacles.
    std::vector<unsigned char> areas(size_t(ntris), 0);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nverts, geo.tris.data(), ntris,
                                areas.data());
        if (ntris > 0)
            ok = rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), areas.data(), ntris, *r.solid,
                                      cfg.walkableClimb);
        for (size_t i = 0; ok && i < geo.squareBoxes.size(); ++i) ok = AddColumns(&ctx, *r.solid, cfg, geo.squareBoxes[i]);
    }
    if (ok) {
        // No ledge filter: the erosion below already keeps walkers agentRadius from every drop.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
        // Runs after the low obstacle filter, which can mark more spans walkable; any without room
        // for the agent's height lose the mark here.
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
        r.compact = rcAllocCompactHeightfield();
        ok = r.compact && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact);
    }
    // Erosion comes before partitioning so that regions, and the polygons made from them, already
    // keep the agent's radius from walls and drops.
    ok = ok && rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact);
    // The monotone partition works without a distance field, so none is built beforehand.
    ok = ok && rcBuildRegionsMonotone(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    if (ok) {
        r.contours = rcAllocContourSet();
        ok = r.contours && rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours);
    }
    if (ok) {
        r.polys = rcAllocPolyMesh();
        ok = r.polys && rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys);
    }
    if (ok) {
        r.detail = rcAllocPolyMeshDetail();
        ok = r.detail &&
             rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.detail);
    }
    // Detour's vertex indices are 16 bits wide and it refuses 0xffff or more vertices, and a mesh
    // without polygons is of no use.
    ok = ok && r.polys->npolys > 0 && r.polys->nverts < 0xffff;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (ok) {
        // A Detour filter passes a polygon only when its flags share a bit with the include mask,
        // so a polygon left at 0 could never be entered.
        for (int i = 0; i < r.polys->npolys; ++i) r.polys->flags[i] = r.polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        dtNavMeshCreateParams params{};
        params.verts = r.polys->verts;
        params.vertCount = r.polys->nverts;
        params.polys = r.polys->polys;
        params.polyAreas = r.polys->areas;
        params.polyFlags = r.polys->flags;
        params.polyCount = r.polys->npolys;
        params.nvp = r.polys->nvp;
        params.detailMeshes = r.detail->meshes;
        params.detailVerts = r.detail->verts;
        params.detailVertsCount = r.detail->nverts;
        params.detailTris = r.detail->tris;
        params.detailTriCount = r.detail->ntris;
        // These three are in world units, unlike their namesakes in cfg, which count cells.
        params.walkableHeight = agentHeight;
        params.walkableRadius = agentRadius;
        params.walkableClimb = agentMaxClimb;
        rcVcopy(params.bmin, r.polys->bmin);
        rcVcopy(params.bmax, r.polys->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        ok = dtCreateNavMeshData(&params, &data, &dataSize);
    }
    dtNavMesh* mesh = nullptr;
    if (ok) {
        mesh = dtAllocNavMesh();
        // With DT_TILE_FREE_DATA the mesh owns data once init succeeds. After a failure it does
        // not, so data is freed separately.
        if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
            dtFreeNavMesh(mesh);
            dtFree(data);
            mesh = nullptr;
        }
    }
    int polygons = mesh ? r.polys->npolys : 0;
    // A failed build leaves another surface's mesh standing; a successful one replaces it.
    if (mesh || world.owner == this || !world.owner) world.SetMesh(mesh, this, polygons);
    return mesh != nullptr;
}

bool NavSurface::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int /*areaMask*/) {
    hit = NavMeshHit{};
    // Written as a negation so that a NaN distance is refused too.
    if (!(maxDistance > 0)) return false;
    glm::vec3 nearest;
    if (!NearestPoly(source, glm::vec3(maxDistance), nearest)) return false;
    float d = glm::distance(nearest, source);
    // The search covers a box, whose corners lie further off than maxDistance. With 2, a point
    // offset by (1.5, 0, 1.5) is inside the box but 2.12 away, so it is rejected.
    if (d > maxDistance) return false;
    hit.position = nearest;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Snaps both ends to the mesh, finds a corridor of polygons between them, then pulls it tight into
// corners. The path is reset first, so a failure in finding the ends or the corridor leaves it
// empty and PathInvalid.
bool NavSurface::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path, int /*areaMask*/) {
    path = NavPath{};
    NavWorld& world = NavWorld::Get();
    glm::vec3 start, end;
    dtPolyRef startRef = NearestPoly(from, END_REACH, start);
    dtPolyRef endRef = NearestPoly(to, END_REACH, end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[NavWorld::MAX_PATH];
    int count = 0;
    float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    dtStatus status = world.query->findPath(startRef, endRef, s, e, &world.filter, polys, &count, NavWorld::MAX_PATH);
    if (dtStatusFailed(status) || count == 0) return false;
    // The last polygon is checked as well, because a corridor cut off at MAX_PATH polygons also
    // stops short of the end.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    // The end point moves onto the last polygon reached, since the corners must end inside the
    // corridor.
    if (partial) world.query->closestPointOnPoly(polys[count - 1], e, e, nullptr);
    float corners[NavWorld::MAX_CORNERS * 3];
    int ncorners = 0;
    world.query->findStraightPath(s, e, polys, count, corners, nullptr, nullptr, &ncorners, NavWorld::MAX_CORNERS);
    for (int i = 0; i < ncorners; ++i) path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    path.status = partial ? NavPathStatus::PathPartial : NavPathStatus::PathComplete;
    return !path.corners.empty();
}
