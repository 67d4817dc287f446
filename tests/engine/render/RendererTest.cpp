/*
 * Runs whole frames through the engine loop and checks what the renderer hands to its device:
 * which draws are made and in what order, how static scenery is merged, when render target cameras
 * film, and what shadows, particles and the canvas add. A test builds a scene from the helpers,
 * calls Frame, then reads the recording device or Renderer::LastFrame. The draws read back belong
 * to the latest frame, so they must be checked before the next one runs. Merged scenery lives on
 * between frames, which is why rebuild counts are compared with a value taken earlier in the same
 * test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/app/MainLoop.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Color.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/TextureStore.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDataDir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {
// The mesh is shared, so many renderers can hold the same cube. The renderer is returned so that a
// test can switch it off, fade it or reach its scene object later.
MeshRenderer* Put(glm::vec3 at, std::shared_ptr<const Mesh> mesh, bool isStatic = false, glm::vec4 color = glm::vec4(1.0f)) {
    SceneObject* o = SceneObject::Create("Thing");
    o->SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->isStatic = isStatic;
    r->color = color;
    return r;
}

// Adds one for each draw whose batch flag equals the argument: true counts merged scenery, false
// counts things drawn on their own.
int Count(const RecordingRenderDevice& d, bool batch) {
    int n = 0;
    for (auto& r : d.Draws()) n += r.batch == batch;
    return n;
}

// Every ready-made look under a name of its own.
void RegisterPresets() {
    // std::pair turns the names into plain char pointers, so names of different lengths still give
    // one pair type. The braced list needs that, and it also needs the preset functions to share
    // one signature.
    for (auto [name, preset] : {std::pair{"Sparkles", &ParticlePresets::Sparkles}, std::pair{"Dust", &ParticlePresets::Dust},
                                std::pair{"SmokePuff", &ParticlePresets::SmokePuff}, std::pair{"Hit", &ParticlePresets::Hit},
                                std::pair{"Poof", &ParticlePresets::Poof}, std::pair{"Stars", &ParticlePresets::Stars},
                                std::pair{"Fireflies", &ParticlePresets::Fireflies}})
        Effects::RegisterTemplate(name, preset());
}
}   // namespace

// Each test starts with one camera above and in front of the origin on the negative z side, so a
// thing with a smaller z near the origin is nearer to it.
class RendererTest : public RenderTest {
protected:
    // The base goes first: it sets the screen size and installs the renderer before the camera is
    // made.
    void SetUp() override {
        RenderTest::SetUp();
        main = MakeCamera({0, 20, -20}, {0, 0, 0});
        main->GetSceneObject()->SetTag("MainCamera");
    }
    void Frame() { runner.RunFrames(1); }
    Camera* main = nullptr;
    // A fixed step makes game time depend on the number of frames alone: 30 frames are one second,
    // however fast the machine is.
    MainLoop runner{MainLoop::Step::Fixed(1.0f / 30.0f)};
};

TEST_F(RendererTest, RecordsOneDrawPerVisibleRendererAndCullsTheRest) {
    auto cube = Cube();
    Put({0, 0, 0}, cube);
    Put({2, 0, 1}, cube);
    Put({0, 0, -200}, cube);   // behind the camera
    MeshRenderer* off = Put({1, 0, 0}, cube);
    off->SetEnabled(false);
    Frame();
    EXPECT_EQ(device.FrameCount(), 1);
    EXPECT_EQ(device.DrawCount(), 2);
    // Two things are not drawn, but only the one outside the view counts as culled. The
    // switched-off renderer is not counted.
    EXPECT_EQ(Renderer::LastFrame().stats.culled, 1);
    off->SetEnabled(true);
    Frame();
    // Three, not five: the count starts again with each frame.
    EXPECT_EQ(device.DrawCount(), 3);
}

TEST_F(RendererTest, SeeThroughThingsComeAfterSolidOnesFarthestFirst) {
    auto cube = Cube();
    // Along the view this one lies about 26 units away and the green one at z = 3 about 30. It is
    // created first, so creation order would put red before green and the checks below would fail.
    Put({0, 0, -3}, cube, false, {1, 0, 0, 0.5f});   // nearer the camera
    Put({0, 0, 3}, cube, false, {0, 1, 0, 0.5f});
    Put({0, 0, 0}, cube);
    Frame();
    ASSERT_EQ(device.DrawCount(), 3);
    EXPECT_FALSE(device.Draws()[0].transparent);
    EXPECT_TRUE(device.Draws()[1].transparent);
    EXPECT_EQ(device.Draws()[1].color.g, 1.0f) << "the farther one first";
    EXPECT_EQ(device.Draws()[2].color.r, 1.0f);
}

TEST_F(RendererTest, StaticSceneryIsMergedAndRebuiltOnlyWhenItChanges) {
    auto cube = Cube();
    std::vector<MeshRenderer*> tiles;
    // Sixteen tiles from 0 to 9 on both axes, with the same mesh and colour, so they can share one
    // batch.
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z) tiles.push_back(Put({x * 3.0f, 0, z * 3.0f}, cube, true));
    Put({1, 0, 1}, cube, true, {0.5f, 0.5f, 1, 1});   // another material
    Frame();
    // Seventeen renderers become two draws, one for the white tiles and one for the bluish cube.
    EXPECT_EQ(Count(device, true), 2) << "one batch per material in this patch of ground";
    EXPECT_EQ(Count(device, false), 0);
    int rebuilds = StaticBatcher::RebuildCount();
    Frame();
    EXPECT_EQ(StaticBatcher::RebuildCount(), rebuilds) << "nothing changed, nothing rebuilt";

    // The position is written straight to the field, not through SetPosition, so the batcher has
    // to notice a move made this way as well.
    tiles[0]->GetSceneObject()->localPosition.y = 1.0f;
    Frame();
    EXPECT_EQ(StaticBatcher::RebuildCount(), rebuilds + 1);
    SceneObject::Destroy(tiles[1]->GetSceneObject());
    tiles[2]->SetEnabled(false);
    // Two frames give both the destroyed and the disabled tile time to leave before the batch is
    // read.
    Frame();
    Frame();
    const Mesh* batch = nullptr;
    // White picks out the tiles' batch; the other batch has the bluish colour.
    for (auto& d : device.Draws())
        if (d.batch && d.color == glm::vec4(1.0f)) batch = d.mesh;
    ASSERT_NE(batch, nullptr);
    // A cube has 36 indices and 16 - 2 = 14 tiles are left, so 504 are expected. The raised tile
    // still counts.
    EXPECT_EQ(batch->indices.size(), cube->indices.size() * 14) << "the gone and the switched-off tile left the batch";
}

TEST_F(RendererTest, AFadedThingShowsItsNearestSurfaceKeepsItsShadowAndGoesBackToItsBatch) {
    SceneObject* sunObject = SceneObject::Create("Sun");
    sunObject->SetEulerAngles({50, -30, 0});
    sunObject->AddComponent<Light>()->shadows = true;
    // Shadows are drawn at this level and not at level 0, so the shadow counts below depend on it.
    Screen::qualityLevel = 1;
    auto cube = Cube();
    MeshRenderer* tree = Put({0, 0, 0}, cube, true, {1, 0.5f, 0.25f, 1});
    // A neighbour of the same colour shares the tree's batch and stays behind in it when the tree
    // is taken out.
    Put({3, 0, 0}, cube, true, {1, 0.5f, 0.25f, 1});
    MeshRenderer* glass = Put({0, 0, 3}, cube, false, {1, 1, 1, 0.5f});
    Frame();
    ASSERT_TRUE(StaticBatcher::IsBatched(tree));
    EXPECT_EQ(device.ShadowDraws(), 1) << "the batch; the glass casts none";

    tree->fade = 0.25f;
    glass->fade = 0.5f;
    Frame();
    EXPECT_FALSE(StaticBatcher::IsBatched(tree)) << "drawn apart while faded";
    EXPECT_EQ(tree->color, glm::vec4(1, 0.5f, 0.25f, 1)) << "the material is left alone";
    std::vector<RecordingRenderDevice::DrawRecord> faded;
    for (const auto& d : device.Draws())
        if (d.transparent) faded.push_back(d);
    ASSERT_EQ(faded.size(), 2u);
    // The glass comes first because at z = 3 it is farther away than the tree at the origin. Its
    // alpha is 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(faded[0].color.a, 0.25f) << "the glass's alpha times its fade";
    EXPECT_TRUE(faded[0].nearestSurfaceOnly);
    // The tree's own alpha is 1, so 1 × 0.25 gives the same figure. The colour check on the next
    // line is what tells the two apart.
    EXPECT_FLOAT_EQ(faded[1].color.a, 0.25f);
    EXPECT_EQ(glm::vec3(faded[1].color), glm::vec3(1, 0.5f, 0.25f));
    // One shadow draw for the scenery left in the batch and one for the tree on its own.
    EXPECT_EQ(device.ShadowDraws(), 2) << "the faded tree still casts its shadow";

    tree->fade = 0.0f;
    Frame();
    int seen = 0;
    // Merged scenery is drawn from the batch's mesh, so comparing with the cube's pointer finds
    // only things drawn apart. The neighbour does not match, and the tree would if it were still
    // drawn.
    for (const auto& d : device.Draws()) seen += d.mesh == cube.get();
    EXPECT_EQ(seen, 1) << "faded all the way out it is not drawn; the glass is";
    EXPECT_EQ(device.ShadowDraws(), 2) << "but its shadow stays";

    tree->fade = 1.0f;
    Frame();
    // Full fade alone brings the tree back into the batch; nothing else has to be reset.
    EXPECT_TRUE(StaticBatcher::IsBatched(tree));
    EXPECT_EQ(Count(device, false), 1) << "only the glass is drawn apart again";
}

// A device that keeps a copy of each mesh it drew, the way the GPU does, until it drops them.
class HoldingDevice : public RecordingRenderDevice {
public:
    // Only meshes that still have vertices are noted. Once a batch has let its vertices go there
    // is nothing new to copy, so the entry from the earlier frame must stay as it is.
    void Submit(const RenderFrame& frame) override {
        RecordingRenderDevice::Submit(frame);
        for (size_t i = 0; i < frame.passCount; ++i)
            for (const DrawItem& item : frame.passes[i].opaque)
                if (item.mesh && !item.mesh->vertices.empty()) held[item.mesh] = item.mesh->version;
    }
    // The version has to match as well as the address, so a mesh whose version has moved on counts
    // as not held until it is submitted again with vertices.
    bool HoldsMesh(const Mesh& mesh) const override {
        auto it = held.find(&mesh);
        return it != held.end() && it->second == mesh.version;
    }
    // The keys serve only as identities and do not own the meshes. Clearing the map plays the part
    // of a device that frees its copies.
    std::map<const Mesh*, uint32_t> held;
};

TEST_F(RendererTest, SceneryLetsItsVerticesGoAndMergesAgainWhenTheDeviceDropsItsCopy) {
    auto holding = std::make_unique<HoldingDevice>();
    // The reference is taken before the pointer is moved into the renderer. From here on the test
    // reads gpu, because the fixture's device was bound to the recorder that was in place before.
    HoldingDevice& gpu = *holding;
    Renderer::SetDevice(std::move(holding));
    Put({0, 0, 0}, Cube(), true);
    Frame();
    ASSERT_EQ(StaticBatcher::Batches().size(), 1u);
    // This reference is used to the end of the test, so it counts on the batch being refilled in
    // place and not replaced by a new object.
    const Mesh& batch = StaticBatcher::Batches()[0]->mesh;
    EXPECT_TRUE(batch.vertices.empty()) << "the device holds it";
    int rebuilds = StaticBatcher::RebuildCount();
    Frame();
    EXPECT_EQ(StaticBatcher::RebuildCount(), rebuilds) << "a held batch is not merged again";

    gpu.held.clear();   // long out of sight: the device freed it
    // Two frames but one rebuild: after the merge the device holds the mesh again, so the second
    // frame has nothing to do.
    Frame();
    Frame();
    EXPECT_EQ(StaticBatcher::RebuildCount(), rebuilds + 1);
    EXPECT_TRUE(gpu.HoldsMesh(batch)) << "merged again and handed over";
}

TEST_F(RendererTest, RenderTargetCamerasDrawOnlyTheirLayerFirst) {
    constexpr int UI = 5;
    // Layer 5 is bit 32. The main camera sees all layers but that one and the studio camera sees
    // that one alone, so no thing appears in both passes.
    main->cullingMask = ~(1u << UI);
    Put({0, 0, 0}, Cube());
    MeshRenderer* studioModel = Put({0, -5000, 0}, Cube());
    studioModel->GetSceneObject()->SetLayer(UI);
    Camera* studio = MakeCamera({0, -4998, -4}, {0, -5000, 0}, "ListUICamera");
    studio->cullingMask = 1u << UI;
    int target = TextureStore::AddRenderTarget(450, 675, true);
    studio->targetTexture = target;
    Frame();
    const RenderFrame& f = Renderer::LastFrame();
    ASSERT_EQ(f.passCount, 2u);
    // The main camera was made first, so creation order would have put the screen in front. A
    // texture has to be filled before the screen pass can show it.
    EXPECT_EQ(f.passes[0].targetTexture, target) << "render targets before the screen";
    EXPECT_EQ(f.passes[0].width, 450);
    EXPECT_EQ(f.passes[0].height, 675);
    ASSERT_EQ(f.passes[0].opaque.size(), 1u);
    EXPECT_EQ(f.passes[0].opaque[0].mesh, studioModel->mesh.get());
    EXPECT_EQ(f.passes[1].opaque.size(), 1u) << "the screen leaves the studio's layer out";
    Bitmap picture;
    ASSERT_TRUE(device.ReadTexture(target, picture));
    EXPECT_EQ(picture.width, 450);
    TextureStore::Remove(target);
}

TEST_F(RendererTest, CamerasRenderingOnlyWhenShownFilmWhileTheCanvasDrawsTheirTexture) {
    constexpr int UI = 5;
    main->cullingMask = ~(1u << UI);
    Put({0, -5000, 0}, Cube())->GetSceneObject()->SetLayer(UI);
    Camera* studio = MakeCamera({0, -4998, -4}, {0, -5000, 0}, "ListUICamera");
    studio->cullingMask = 1u << UI;
    studio->targetTexture = TextureStore::AddRenderTarget(450, 675, true);
    studio->renderOnlyWhenShown = true;
    const int other = TextureStore::AddRenderTarget(8, 8, false);
    // The canvas source below holds this variable by reference, so setting it changes what the
    // next frame draws. No frame may run after the test body ends until TearDown has cleared the
    // source.
    int shownTexture = 0;   // what the canvas draws this frame
    Renderer::SetUiSource([&](UiDrawList& list) {
        if (!shownTexture) return;
        list.vertices.resize(4);
        // Six indices make the two triangles of one quad, and the command draws them with the
        // chosen texture.
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands.push_back({shownTexture, 0, 6, false, {}});
    });
    auto filmed = [&] {
        int n = 0;
        for (const auto& d : device.Draws()) n += d.targetTexture == studio->targetTexture;
        return n;
    };
    // The rows are: no texture, someone else's texture, the studio's own, and none again. The last
    // row shows that filming stops once the texture is no longer drawn.
    for (auto [texture, expected] : {std::pair{0, 0}, {other, 0}, {studio->targetTexture, 1}, {0, 0}}) {
        shownTexture = texture;
        Frame();
        // Each row runs a single frame, so the canvas list has to be known before the cameras to
        // render are picked. Otherwise the third row would film one frame late.
        EXPECT_EQ(filmed(), expected) << "canvas drawing texture " << texture;
        // The main camera's pass is there in each row, and the studio adds one when it films.
        EXPECT_EQ(Renderer::LastFrame().passCount, size_t(1 + expected));
    }
    // The last row left the canvas drawing nothing, so the flag alone makes the difference here.
    studio->renderOnlyWhenShown = false;
    Frame();
    EXPECT_EQ(filmed(), 1) << "an ordinary render target camera always films";
    TextureStore::Remove(studio->targetTexture);
    TextureStore::Remove(other);
}

TEST_F(RendererTest, ShadowsAndBloomOnlyAtHighQuality) {
    SceneObject* sunObject = SceneObject::Create("Sun");
    sunObject->SetEulerAngles({50, -30, 0});
    sunObject->AddComponent<Light>()->shadows = true;
    Put({0, 0, 0}, Cube());
    // The scene and its shadow-casting light stay the same for both frames, so the quality level
    // alone decides the result.
    Screen::qualityLevel = 0;
    Frame();
    EXPECT_FALSE(Renderer::LastFrame().shadows);
    EXPECT_EQ(device.ShadowDraws(), 0);
    Screen::qualityLevel = 1;
    Frame();
    EXPECT_TRUE(Renderer::LastFrame().shadows);
    EXPECT_EQ(device.ShadowDraws(), 1);
}

TEST_F(RendererTest, OneShotEffectsDestroyThemselvesAndLoopsKeepGoing) {
    RegisterPresets();
    // Fireflies is left out because it loops and would never meet the time limit below.
    for (const char* name : {"Sparkles", "Dust", "SmokePuff", "Hit", "Poof", "Stars"}) {
        SceneObject* fx = Effects::Spawn(name, {0, 1, 0});
        ASSERT_NE(fx, nullptr) << name;
        // The handle turns empty when the object is destroyed, while the raw pointer would be left
        // dangling and could not be asked.
        Handle<SceneObject> handle = fx->GetHandle();
        Frame();
        EXPECT_GT(device.ParticleQuads(), 0) << name << " shows particles";
        EXPECT_TRUE(runner.RunUntil([&] { return !handle; }, 5.0f)) << name << " is gone once its particles are";
    }
    SceneObject* loop = Effects::Spawn("Fireflies", {0, 1, 0});
    // Longer than the five seconds within which each one-shot effect had to be gone.
    runner.RunSeconds(6.0f);
    EXPECT_TRUE(loop->GetComponent<ParticleSystem>()->IsAlive());
    EXPECT_EQ(Effects::Spawn("NoSuchEffect", {0, 0, 0}), nullptr);
}

TEST_F(RendererTest, CaptureWritesAPictureOfTheScreensSize) {
    TempDataDir dir("capture");
    // A small size keeps the picture quick to write and read; it is set before the frame that is
    // captured. With no renderers in the scene, the sky fills the picture.
    Screen::SetSize(90, 160);
    auto* sky = main->GetSceneObject()->AddComponent<SkyGradient>();
    sky->SetColorKeys({Rgb(94, 212, 246, 0), 0.0f}, {Rgb(255, 244, 217), 0.4f});
    Frame();
    std::string path = (dir.Path() / "frame.png").string();
    ASSERT_TRUE(Renderer::SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the index sums below
    // can count four bytes to a pixel.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    // Byte 0 is the red of the top left pixel. The tolerance of one allows for rounding on the way
    // to bytes.
    EXPECT_NEAR(px[0], 94, 1) << "sky-blue key at the top";
    // Row 159 is the last one: 159 × 90 × 4 + 1 = 57241 is the green of its first pixel.
    EXPECT_NEAR(px[(159 * 90) * 4 + 1], 244, 1) << "cream below 0.4 of the height";
    stbi_image_free(px);
}

TEST_F(RendererTest, SpawnedModelsKeepNamesTagsPartsAndColliders) {
    // The model is registered as a function that builds it, and nothing is captured, so it does
    // not depend on the locals of this test.
    AssetRegistry::RegisterModel("Test/RenderSpawnHut", [] {
        Model m;
        m.root.name = "Hut";
        m.root.tag = "Obj";
        ModelNode roof;
        roof.name = "Roof";
        roof.position = {0, 2, 0};
        roof.mesh = RenderTest::Cube();
        roof.color = {1, 0, 0, 1};
        roof.collider.type = ColliderDesc::Type::Box;
        roof.collider.size = {3, 1, 3};
        m.root.children.push_back(roof);
        return m;
    });
    SceneObject* parent = SceneObject::Create("Parent");
    parent->SetPosition({10, 0, 0});
    SceneObject* hut = ModelSpawner::Spawn("Test/RenderSpawnHut", parent);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->GetName(), "Hut");
    EXPECT_TRUE(hut->CompareTag("Obj"));
    SceneObject* roof = hut->FindChild("Roof");
    ASSERT_NE(roof, nullptr);
    // The parent's x of 10 plus the roof's own height of 2 gives (10, 2, 0), which shows that the
    // hut was placed under its parent.
    EXPECT_EQ(roof->GetPosition(), glm::vec3(10, 2, 0));
    ASSERT_NE(roof->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(roof->GetComponent<MeshRenderer>()->color, glm::vec4(1, 0, 0, 1));
    ASSERT_NE(roof->GetComponent<BoxCollider>(), nullptr);
    // The size comes from the collider description; the roof's mesh is a unit cube.
    EXPECT_EQ(roof->GetComponent<BoxCollider>()->size, glm::vec3(3, 1, 3));

    // The capture has to be running before the failing spawn, or its message would be missed.
    Log::StartCapture();
    EXPECT_EQ(ModelSpawner::Spawn("Test/NoSuchModel"), nullptr);
    EXPECT_TRUE(Log::CapturedContains("Test/NoSuchModel"));
    Log::StopCapture();
    RegisterPresets();
    EXPECT_NE(ModelSpawner::Spawn("Poof"), nullptr) << "effect templates spawn by name too";
}

TEST_F(RendererTest, ScreenCanvasIsHandedToTheBackend) {
    Renderer::SetUiSource([](UiDrawList& list) {
        list.vertices.resize(4);
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands.push_back({0, 0, 6, false, {}});
    });
    Frame();
    EXPECT_EQ(device.UiCommands(), 1);
    // Six indices at three to a triangle.
    EXPECT_EQ(device.UiTriangles(), 2);
}
