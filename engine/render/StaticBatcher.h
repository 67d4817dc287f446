#pragma once
// Scenery that never moves is merged into one mesh per material and per patch of ground, so a
// whole scene costs a few dozen draws. Each frame the renderer hands over every static renderer
// with its world matrix; a batch is rebuilt only when one of its members moved, changed,
// appeared or went away.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

class MeshRenderer;
class RenderDevice;

class StaticBatcher {
public:
    // Seconds of batch merging a frame may spend; 0: everything at once. A game that builds a
    // whole scene behind a loading screen sets it, so that no frame stalls.
    static inline double rebuildBudgetSeconds = 0;

    struct Batch {
        int cell = 0;
        int layer = 0;
        glm::vec4 color{1.0f};
        glm::vec3 emission{0.0f};
        bool useVertexColors = true;
        bool castShadows = true;
        bool receiveShadows = true;
        std::vector<MeshRenderer*> members;
        Mesh mesh;   // in world space
        Bounds bounds;
        bool dirty = false;
        bool released = false;   // its vertices were let go; only the device holds them
    };

    static constexpr float CELL_SIZE = 15.0f;   // five tiles of three units

    // Takes note of a static renderer this frame (active, with a mesh, opaque).
    static void Track(MeshRenderer* renderer, const glm::mat4& world);
    // Takes a renderer out of its batch (switched off, destroyed, no longer static).
    static void Forget(MeshRenderer* renderer);
    static void RebuildDirty();
    // Frees the merged vertices of up-to-date batches that the device holds a copy of; a batch
    // whose members change, or whose copy the device dropped, is merged again from them.
    static void ReleaseUploadedCopies(const RenderDevice& device);
    static bool IsBatched(const MeshRenderer* renderer);

    static const std::vector<std::unique_ptr<Batch>>& Batches();
    static int RebuildCount();   // batches rebuilt since the last Reset
    static void Reset();
};
