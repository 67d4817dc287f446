/*
 * Groups static renderers by ground cell, layer and material values, and merges each group into
 * one world-space mesh. Track assigns a renderer to a batch and marks it dirty, RebuildDirty
 * merges dirty batches within a time budget, and ReleaseUploadedCopies frees vertices the device
 * already holds. Each renderer stores its batch's index, so batches keep their slots until Reset,
 * even when empty.
 */
#include "engine/render/StaticBatcher.h"

#include <chrono>

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"

namespace {
struct BatcherState {
    std::vector<std::unique_ptr<StaticBatcher::Batch>> batches;
    int rebuilds = 0;
};
// Versions are never reused, so a backend's copy of an old batch cannot pass for a new one.
uint32_t g_batchVersion = 0;

BatcherState& State() {
    static auto* state = new BatcherState();   // never freed: renderers torn down at exit still reach it
    return *state;
}

// Packs the x/z cell into one int; height is ignored. Floor keeps -3 and 3 in different cells,
// where truncation would join them. For x = 20, z = -3 the cells are 1 and -1, giving 4097 * 8192
// + 4095 = 33566719. Keys are distinct only while the z cell stays within -4096..4095.
int CellOf(const glm::vec3& p) {
    int cx = int(std::floor(p.x / StaticBatcher::CELL_SIZE));
    int cz = int(std::floor(p.z / StaticBatcher::CELL_SIZE));
    return (cx + 4096) * 8192 + (cz + 4096);
}

// Colours are compared exactly, so the slightest difference starts another batch.
bool Matches(const StaticBatcher::Batch& b, const MeshRenderer& r, int cell) {
    return b.cell == cell && b.layer == r.GetSceneObject()->GetLayer() && b.color == r.color && b.emission == r.emission &&
           b.useVertexColors == r.useVertexColors && b.castShadows == r.castShadows && b.receiveShadows == r.receiveShadows;
}

void Rebuild(StaticBatcher::Batch& b) {
    b.dirty = false;
    b.released = false;
    ++State().rebuilds;
    size_t vertexCount = 0, indexCount = 0;
    for (MeshRenderer* r : b.members) {
        vertexCount += r->mesh->vertices.size();
        indexCount += r->mesh->indices.size();
    }
    b.mesh.vertices.clear();
    b.mesh.indices.clear();
    b.mesh.vertices.reserve(vertexCount);
    b.mesh.indices.reserve(indexCount);
    for (MeshRenderer* r : b.members) {
        glm::mat4 m = r->GetSceneObject()->WorldMatrix();
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // halves the normal's x part before it is normalized again.
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        // Shifts each member's indices past the vertices already merged: after a 24-vertex mesh,
        // the next one's index 0 becomes 24.
        uint32_t base = uint32_t(b.mesh.vertices.size());
        for (const Vertex& v : r->mesh->vertices) {
            Vertex w = v;
            w.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
            w.normal = glm::normalize(n * v.normal);
            b.mesh.vertices.push_back(w);
        }
        for (uint32_t i : r->mesh->indices) b.mesh.indices.push_back(base + i);
    }
    b.mesh.ComputeBounds();
    b.bounds = {b.mesh.boundsMin, b.mesh.boundsMax};
    b.mesh.version = ++g_batchVersion;
}
}   // namespace

const std::vector<std::unique_ptr<StaticBatcher::Batch>>& StaticBatcher::Batches() { return State().batches; }

bool StaticBatcher::IsBatched(const MeshRenderer* renderer) { return renderer->_batchIndex >= 0; }

void StaticBatcher::Forget(MeshRenderer* renderer) {
    if (renderer->_batchIndex < 0) return;
    auto& batches = State().batches;
    if (size_t(renderer->_batchIndex) < batches.size()) {
        Batch& b = *batches[size_t(renderer->_batchIndex)];
        // The batch stays in the list even if this empties it; erasing it would shift the indices
        // other renderers hold.
        std::erase(b.members, renderer);
        b.dirty = true;
    }
    renderer->_batchIndex = -1;
}

void StaticBatcher::Track(MeshRenderer* r, const glm::mat4& world) {
    auto& batches = State().batches;
    if (r->_batchIndex >= 0) {
        const Batch& b = *batches[size_t(r->_batchIndex)];
        // Passing the batch's own cell makes the cell test pass; a move already shows up in the
        // matrix, and a changed shape in the mesh pointer or version.
        bool same = r->_batchedMatrix == world && r->_batchedMesh == r->mesh.get() &&
                    r->_batchedVersion == r->mesh->version && Matches(b, *r, b.cell);
        if (same) return;
        Forget(r);
    }
    Bounds local{r->mesh->boundsMin, r->mesh->boundsMax};
    // The centre of the world bounds decides, so a mesh reaching over several cells still joins
    // just one batch.
    int cell = CellOf(local.Transformed(world).Center());
    int index = -1;
    for (size_t i = 0; i < batches.size(); ++i)
        if (Matches(*batches[i], *r, cell)) {
            index = int(i);
            break;
        }
    if (index < 0) {
        auto b = std::make_unique<Batch>();
        b->cell = cell;
        b->layer = r->GetSceneObject()->GetLayer();
        b->color = r->color;
        b->emission = r->emission;
        b->useVertexColors = r->useVertexColors;
        b->castShadows = r->castShadows;
        b->receiveShadows = r->receiveShadows;
        batches.push_back(std::move(b));
        index = int(batches.size()) - 1;
    }
    Batch& b = *batches[size_t(index)];
    b.members.push_back(r);
    b.dirty = true;
    r->_batchIndex = index;
    r->_batchedMatrix = world;
    // Kept with the matrix and version as a snapshot for the next call's comparison.
    r->_batchedMesh = r->mesh.get();
    r->_batchedVersion = r->mesh->version;
}

// Batches left over stay dirty, so a later call picks them up. Time is checked only between
// batches: with a budget of 0.002 s, a first batch taking 0.003 s runs to its end and the second
// waits.
void StaticBatcher::RebuildDirty() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool rebuiltOne = false;
    for (auto& b : State().batches) {
        if (!b->dirty) continue;
        // Past the frame's budget the rest wait for the next frame (one batch always goes).
        if (rebuiltOne && rebuildBudgetSeconds > 0 &&
            std::chrono::duration<double>(Clock::now() - start).count() >= rebuildBudgetSeconds)
            return;
        Rebuild(*b);
        rebuiltOne = true;
    }
}

void StaticBatcher::ReleaseUploadedCopies(const RenderDevice& device) {
    for (auto& b : State().batches) {
        // A dirty batch's mesh is out of date and will be merged again anyway.
        if (b->dirty) continue;
        const bool held = device.HoldsMesh(b->mesh);
        if (b->released) {
            // The device let its copy go too (the batch was out of sight for long): merge it
            // again from its members, or it could never be drawn again.
            if (!held) b->dirty = true;
            continue;
        }
        if (b->mesh.vertices.empty() || !held) continue;
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        // The bounds are stored apart and survive.
        std::vector<Vertex>().swap(b->mesh.vertices);
        std::vector<uint32_t>().swap(b->mesh.indices);
        b->released = true;
    }
}

int StaticBatcher::RebuildCount() { return State().rebuilds; }

// Members are unmarked before the batches go, or their old indices would point into the new list.
// The version counter runs on, so versions stay unique across resets.
void StaticBatcher::Reset() {
    for (auto& b : State().batches)
        for (MeshRenderer* r : b->members) r->_batchIndex = -1;
    State().batches.clear();
    State().rebuilds = 0;
}
