// The CPU side of a frame of the full island: 400 floor tiles, obstacles and fences (static,
// batched), ten bunnies of six parts moving every frame, the sun's shadow casters, a studio
// camera, and the frame handed to the headless backend (what a window would draw). Reports draws
// and heap allocations per frame, which must stay at zero once the batches are built.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"

namespace {
// A flat-shaded box of `boxes` stacked parts: triangles enough to stand for a low-poly model.
std::shared_ptr<const Mesh> Blocks(int boxes) {
    auto m = std::make_shared<Mesh>();
    // Each box has 24 vertices and 36 indices: the corners are not shared between faces, because
    // each face needs its own flat normal. Box b is shifted up by b, so a stack of two spans y
    // from -0.5 to 1.5.
    for (int b = 0; b < boxes; ++b)
        for (int face = 0; face < 6; ++face) {
            glm::vec3 n{0.0f};
            // face / 2 picks the axis and face % 2 the sign, and u and v take the two axes left
            // over. Face 3 gives n = (0, 1, 0), with u along z and v along x.
            n[face / 2] = face % 2 ? 1.0f : -1.0f;
            glm::vec3 u{0.0f}, v{0.0f};
            u[(face / 2 + 1) % 3] = 0.5f;
            v[(face / 2 + 2) % 3] = 0.5f;
            glm::vec3 c = n * 0.5f + glm::vec3(0, float(b), 0);
            // Taken before the four corners are pushed, so that the indices below point at this
            // face's own vertices.
            uint32_t base = uint32_t(m->vertices.size());
            for (glm::vec3 p : {c - u - v, c + u - v, c + u + v, c - u + v}) m->vertices.push_back({p, n, glm::vec4(1.0f)});
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + k);
        }
    m->ComputeBounds();
    m->version = 1;
    return m;
}

// Adds one drawable child and returns its renderer; callers go through GetSceneObject to scale it
// or hang more parts on it. The mesh is shared, not copied.
MeshRenderer* Part(SceneObject* parent, const char* name, glm::vec3 at, std::shared_ptr<const Mesh> mesh, bool isStatic,
                   glm::vec4 color = glm::vec4(1.0f)) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->localPosition = at;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->isStatic = isStatic;
    r->color = color;
    return r;
}

// The scene holds 800 renderers: 400 floors, 260 obstacle parts, 80 fences and 60 bunny parts.
void BM_RenderFrameIsland(benchmark::State& state) {
    Engine::Reset();
    Renderer::Reset();
    Screen::SetSize(720, 1280);
    Screen::qualityLevel = 1;
    Renderer::SetDevice(nullptr);   // a fresh recording twin

    auto tile = Blocks(2), tree = Blocks(6), rock = Blocks(3), fence = Blocks(2), part = Blocks(2);
    SceneObject* island = SceneObject::Create("TileManager");
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) {
            SceneObject* floor = Part(island, "Floor", {x * 3.0f, -0.5f, z * 3.0f}, tile, true)->GetSceneObject();
            floor->localScale = {3.0f, 0.5f, 3.0f};
            // 7x + 3z leaves the same remainder as x when divided by 3, so obstacles stand where x
            // is 0, 3, 6 and so on up to 18. That makes 140 tiles, less the 10 inside the home
            // block.
            if ((x * 7 + z * 3) % 3 == 0 && (x < 8 || x > 12 || z < 8 || z > 12)) {   // obstacles off the home block
                SceneObject* obstacle = SceneObject::Create("Obstacle", island);
                obstacle->localPosition = {x * 3.0f, 0.0f, z * 3.0f};
                Part(obstacle, "Body", {0, 0, 0}, (x + z) % 2 ? tree : rock, true, {0.9f, 1.0f, 0.9f, 1});
                Part(obstacle, "Top", {0, 2, 0}, rock, true, {0.5f, 0.8f, 0.4f, 1});
            }
        }
    for (int i = 0; i < 80; ++i) {
        int side = i / 20, k = i % 20;
        // The floor tiles are centred on 0 to 57, so their outer edges lie at -1.5 and 58.5. Fence
        // 45 has side 2 and k 5, and stands at (-1.5, 0, 15).
        glm::vec3 at = side == 0   ? glm::vec3(k * 3.0f, 0, -1.5f)
                       : side == 1 ? glm::vec3(k * 3.0f, 0, 58.5f)
                       : side == 2 ? glm::vec3(-1.5f, 0, k * 3.0f)
                                   : glm::vec3(58.5f, 0, k * 3.0f);
        Part(island, "Fence", at, fence, true, {0.8f, 0.6f, 0.4f, 1});
    }
    std::vector<SceneObject*> bunnies;
    for (int i = 0; i < 10; ++i) {
        SceneObject* bunny = SceneObject::Create("Player");
        bunny->localPosition = {24.0f + float(i % 5) * 3.0f, 0.0f, 24.0f + float(i / 5) * 3.0f};
        // The other five parts hang from the body, so moving the bunny's root moves all six.
        SceneObject* body = Part(bunny, "Body", {0, 0.5f, 0}, part, false)->GetSceneObject();
        for (const char* name : {"Head", "EarL", "EarR", "Tail", "Face"}) Part(body, name, {0, 0.6f, 0.3f}, part, false);
        bunnies.push_back(bunny);
    }
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->SetPosition({29.0f, 17.8f, 19.2f});
    cameraObject->SetEulerAngles({58.7f, -4.0f, -0.8f});
    // The two cameras' masks are complementary: this one leaves out layer 5 and the studio camera
    // sees nothing else.
    cameraObject->AddComponent<Camera>()->cullingMask = ~(1u << 5);
    SceneObject* sun = SceneObject::Create("Sun");
    sun->SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>()->shadows = true;
    SceneObject* studio = SceneObject::Create("ListUICamera");
    studio->SetPosition({0, -5000, 0});
    auto* studioCamera = studio->AddComponent<Camera>();
    studioCamera->cullingMask = 1u << 5;
    int target = TextureStore::AddRenderTarget(450, 675, true);
    studioCamera->targetTexture = target;

    float t = 0.0f;
    auto moveBunnies = [&] {
        // A fixed step instead of the real clock, so the motion does not depend on the machine's
        // speed. The bunnies are one radian apart in phase, and abs keeps each hop between 0 and
        // 1.
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < bunnies.size(); ++i) bunnies[i]->localPosition.y = std::abs(std::sin(t * 3.0f + float(i)));
    };
    for (int i = 0; i < 3; ++i) moveBunnies(), Renderer::Render();   // batches built, buffers grown

    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        moveBunnies();
        // Counted after the bunnies have moved: their motion is part of the timed frame, but only
        // Render's allocations are reported.
        uint64_t before = AllocationCounter::Count();
        Renderer::Render();
        allocations += AllocationCounter::Count() - before;
        ++frames;
    }
    // These figures describe the last frame alone, while allocations are averaged over all timed
    // frames. The reference must be read before the resets below.
    const RenderFrame& f = Renderer::LastFrame();
    state.counters["renderers"] = double(f.stats.renderersSeen);
    state.counters["draws"] = double(f.stats.draws);
    state.counters["batches"] = double(f.stats.batches);
    state.counters["shadow_draws"] = double(f.stats.shadowDraws);
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);

    // Screen, device and scene are global state, so they are put back for whichever benchmark runs
    // next in this process.
    Renderer::SetDevice(nullptr);
    Engine::Reset();
    Renderer::Reset();
    TextureStore::Remove(target);
    Screen::SetSize(0, 0);
    Screen::qualityLevel = 0;
}
BENCHMARK(BM_RenderFrameIsland)->Unit(benchmark::kMicrosecond);
}   // namespace
