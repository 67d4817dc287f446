// render-demo: a little island drawn by the real renderer with placeholder meshes: floor tiles,
// a house, trees, hopping balls, a lamp, sparkles, a see-through bubble and a studio camera whose
// picture sits on the screen.
//
//   render-demo [--screenshot FILE [--frames N]] [--gallery FILE] [--size WxH] [--run-frames N] [--quality 0|1]
//               [--dof] [--night] [--game-assets]
// --game-assets registers the game's models and pictures as well (for --gallery) and builds the
// island from the game's tiles, obstacles and bunnies.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/AssetCatalog.h"
#include "assets/models/MeshKit.h"
#include "engine/app/WindowedRun.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Color.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameIdentity.h"

namespace {
// A bit number, not a mask: the cameras shift it, 1u << 5 = 32. The main camera leaves this layer
// out and the studio camera draws nothing else.
constexpr int UI_LAYER = 5;
const glm::vec4 GRASS_A{0.55f, 0.80f, 0.42f, 1}, GRASS_B{0.50f, 0.75f, 0.39f, 1}, SOIL{0.62f, 0.45f, 0.31f, 1};
const glm::vec4 WALL{0.98f, 0.92f, 0.80f, 1}, ROOF{0.86f, 0.38f, 0.33f, 1}, WOOD{0.55f, 0.37f, 0.24f, 1};
const glm::vec4 LEAF{0.33f, 0.64f, 0.36f, 1}, WHITE{1, 1, 1, 1}, PINK{1.0f, 0.72f, 0.78f, 1};

// Registers effects, models and the icon atlas under the names that BuildScene, BuildUi and the
// Puffers look up later, so it has to run before the scene is built.
void RegisterDemoModels() {
    Effects::RegisterTemplate("Fireflies", ParticlePresets::Fireflies());
    Effects::RegisterTemplate("Sparkles", ParticlePresets::Sparkles());
    Effects::RegisterTemplate("SmokePuff", ParticlePresets::SmokePuff());
    Effects::RegisterTemplate("Poof", ParticlePresets::Poof());
    AssetRegistry::RegisterModel("Demo/Tile", [] {
        Model m;
        m.root.name = "Tile";
        m.root.tag = "Floor";
        // The origin is a corner, not the middle: the soil box covers 0 to 3 in x and z with its
        // top at y = 0, so tiles placed 3 apart meet without gaps. The thin lighter slab rises to
        // 0.02, clear of the grass below it, and leaves a rim of 0.15 on each side.
        m.root.mesh = MeshKit()
                          .Box({1.5f, -0.3f, 1.5f}, {3.0f, 0.6f, 3.0f}, SOIL, GRASS_A)
                          .Box({1.5f, 0.0f, 1.5f}, {2.7f, 0.04f, 2.7f}, GRASS_A * glm::vec4(1.04f, 1.04f, 1.0f, 1))
                          .Build();
        m.root.isStatic = true;
        return m;
    });
    AssetRegistry::RegisterModel("Demo/House", [] {
        Model m;
        m.root.name = "House";
        m.root.isStatic = true;
        // The parts are stacked by their centres: walls 2.2 high around 1.1 stand on y = 0, and
        // the roof, 1.4 high around 2.9, starts at their top, 2.2. Door and windows are centred at
        // z = 1.62, just past the wall face at 1.6, so they stick out instead of lying in the same
        // plane.
        m.root.mesh = MeshKit()
                          .Box({0, 1.1f, 0}, {4.0f, 2.2f, 3.2f}, WALL)
                          .Box({0, 0.7f, 1.62f}, {0.8f, 1.4f, 0.08f}, WOOD)
                          .Box({-1.2f, 1.3f, 1.62f}, {0.7f, 0.6f, 0.06f}, {0.55f, 0.8f, 0.95f, 1})
                          .Box({1.2f, 1.3f, 1.62f}, {0.7f, 0.6f, 0.06f}, {0.55f, 0.8f, 0.95f, 1})
                          .GableRoof({0, 2.9f, 0}, {4.6f, 1.4f, 3.9f}, ROOF, ROOF * glm::vec4(0.85f, 0.85f, 0.85f, 1))
                          .Box({1.2f, 3.3f, -0.6f}, {0.5f, 1.2f, 0.5f}, {0.75f, 0.7f, 0.68f, 1})
                          .Build();
        return m;
    });
    AssetRegistry::RegisterModel("Demo/Tree", [] {
        Model m;
        m.root.name = "Tree";
        m.root.isStatic = true;
        // The lower cone spans 0.8 to 2.4 and the upper one 1.7 to 3.0; trunk and cones overlap so
        // that no gap shows between them.
        m.root.mesh = MeshKit()
                          .Box({0, 0.5f, 0}, {0.35f, 1.0f, 0.35f}, WOOD)
                          .Cone({0, 0.8f, 0}, 1.1f, 1.6f, 7, LEAF)
                          .Cone({0, 1.7f, 0}, 0.8f, 1.3f, 7, LEAF * glm::vec4(1.1f, 1.08f, 1.05f, 1))
                          .Build();
        return m;
    });
    AssetRegistry::RegisterModel("Demo/Bunny", [] {
        Model m;
        m.root.name = "Bunny";
        // The mesh sits on a child, not on the root. BuildScene finds it by the name "Body" to
        // colour the coat, so the name must stay in step with that lookup.
        ModelNode body;
        body.name = "Body";
        body.mesh = MeshKit()
                        .Sphere({0, 0.45f, 0}, {0.45f, 0.42f, 0.5f}, WHITE)
                        .Sphere({0, 0.85f, 0.35f}, {0.3f, 0.28f, 0.28f}, WHITE)
                        .Sphere({0, 0.35f, -0.5f}, {0.14f, 0.14f, 0.14f}, WHITE, 0)
                        .Box({-0.11f, 1.25f, 0.3f}, {0.1f, 0.5f, 0.06f}, WHITE, PINK)
                        .Box({0.11f, 1.25f, 0.3f}, {0.1f, 0.5f, 0.06f}, WHITE, PINK)
                        .Box({-0.11f, 0.9f, 0.62f}, {0.05f, 0.06f, 0.02f}, {0.2f, 0.15f, 0.15f, 1})
                        .Box({0.11f, 0.9f, 0.62f}, {0.05f, 0.06f, 0.02f}, {0.2f, 0.15f, 0.15f, 1})
                        .Build();
        m.root.children.push_back(body);
        return m;
    });
    AssetRegistry::RegisterAtlas("DemoAtlas", [] {
        SpriteAtlas a;
        a.name = "DemoAtlas";
        // Two 64 × 64 pictures side by side, the coin in the left half and the heart in the right.
        // BuildUi cuts them out with u from 0 to 0.5 and from 0.5 to 1, so a new layout has to
        // change there too.
        a.page = std::make_shared<Bitmap>(128, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                uint8_t* p = a.page->Pixel(x, y);
                if (x < 64) {   // a coin
                    // 31.5 is the middle of the pixels 0 to 63, which keeps the disc symmetrical.
                    float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
                    // Opaque up to a distance of 29 and gone from 30 on, with a soft edge one
                    // pixel wide: at d = 29.5 the alpha is 0.5, stored as 127.
                    float edge = std::clamp(30.0f - d, 0.0f, 1.0f);
                    bool rim = d > 24.0f;
                    p[0] = 255, p[1] = rim ? 190 : 215, p[2] = rim ? 60 : 90, p[3] = uint8_t(edge * 255);
                } else {   // a heart
                    // Heart coordinates with v pointing up, hence the flipped y. Dividing by 26
                    // and shifting by 0.2 fits the curve, which reaches further up than down, into
                    // the 64 pixels.
                    float u = (float(x - 64) - 31.5f) / 26.0f, v = (31.5f - float(y)) / 26.0f + 0.2f;
                    // The implicit heart curve: zero or less is inside. Near the middle, at x = 95
                    // and y = 31, u is about -0.02 and v about 0.22, so f is about -0.86 and the
                    // pixel is opaque. The base of the power may be negative because the exponent
                    // is a whole number.
                    float f = std::pow(u * u + v * v - 1.0f, 3.0f) - u * u * v * v * v;
                    p[0] = 245, p[1] = 95, p[2] = 120, p[3] = f <= 0 ? 255 : 0;
                }
            }
        a.sprites["coin"] = {"coin", 0, 0, 64, 64};
        a.sprites["heart"] = {"heart", 64, 0, 64, 64};
        return a;
    });
}

// Bobs like a hop and turns slowly.
class Hopper : public Component {
public:
    // Shifts the hop in radians and the turn by 50 degrees per unit, so objects with different
    // phases move out of step.
    float phase = 0.0f;
    glm::vec3 home{0.0f};
    // The hop is measured from here, so the object must be in place before Start runs. Update
    // overwrites localPosition from then on, and moving the object later means changing home.
    void Start() override { home = GetSceneObject()->localPosition; }
    void Update() override {
        float t = Time::time * 2.2f + phase;
        // The absolute value folds the sine into hops that touch the ground at each multiple of
        // pi: 0.5 high at most, one about every 1.43 seconds (pi / 2.2).
        GetSceneObject()->localPosition = home + glm::vec3(0, std::abs(std::sin(t)) * 0.5f, 0);
        // 25 degrees a second, a full turn in 14.4 seconds. This replaces the whole local
        // rotation, including one set while building the scene.
        GetSceneObject()->SetLocalEulerAngles({0, std::fmod(Time::time * 25.0f + phase * 50.0f, 360.0f), 0});
    }
};

// Puffs an effect now and then.
class Puffer : public Component {
public:
    std::string effect = "Poof";
    float every = 1.5f;
    void Start() override {
        // The effect name and the position are read at each puff, so BuildScene can set the name
        // after adding the component. The interval is passed once, here, and a later change to it
        // does nothing. The callback keeps a raw pointer to this component and must not outlive
        // it.
        ScheduleRepeating("Puff", 0.2f, every, [this] { Effects::Spawn(effect, GetSceneObject()->GetPosition()); });
    }
};

struct DemoSettings {
    int quality = 1;
    bool dof = false;
    bool night = false;
    bool gameIsland = false;
};

// The game's own floor tiles, obstacles and bunnies on a 10 × 10 patch, when they are registered.
void BuildGameIsland(SceneObject* island) {
    std::vector<std::string> obstacles;
    for (const std::string& path : AssetRegistry::ModelPaths())
        if (path.rfind("Prefabs/SM_Env_", 0) == 0) obstacles.push_back(path);
    // A fixed seed gives the same island on each run, as long as the registered paths come in the
    // same order, which keeps captures comparable.
    uint32_t seed = 7;
    // A linear congruential generator; unsigned overflow wraps by design. The low 8 bits are
    // dropped because they repeat after short cycles. The first call turns 7 into 1025555898 and
    // returns 4006077, which is 0 modulo 3, so the first tile is number 01.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z) {
            std::string tile = "Floor/SM_Env_FloorTile_0" + std::to_string(1 + int(next() % 3));
            if (SceneObject* t = ModelSpawner::Spawn(tile, island)) t->localPosition = {x * 3.0f - 3.0f, 0, z * 3.0f - 3.0f};
            // Keeps the middle 4 × 4 cells free of obstacles; the bunnies below stand there.
            bool home = x >= 3 && x <= 6 && z >= 3 && z <= 6;
            // About one outer cell in three gets an obstacle. The empty check also guards the
            // modulo by the list's size. Because the conditions short-circuit, cells draw
            // different counts of random numbers, so changing one condition reshuffles what
            // follows.
            if (!home && !obstacles.empty() && next() % 3 == 0)
                if (SceneObject* o = ModelSpawner::Spawn(obstacles[next() % obstacles.size()], island))
                    o->localPosition = {x * 3.0f - 1.5f, 0, z * 3.0f - 1.5f};
        }
    for (int i = 0; i < 3; ++i)
        if (SceneObject* b = ModelSpawner::Spawn("Player/usa_0" + std::to_string(i * 3), island)) {
            b->localPosition = {9.0f + float(i) * 2.5f, 0.0f, 9.0f + float(i % 2) * 2.0f};
            b->SetEulerAngles({0, 180.0f + float(i) * 30.0f, 0});
        }
}

// Set by BuildScene and read by BuildUi. Zero means there is no studio picture, and the card is
// left out.
int g_studioTexture = 0;

// rect is x, y, width and height, but uv holds two corners: left, top, right, bottom. Quads are
// drawn from their own command in the order they are added, so later ones cover earlier ones.
void AddQuad(UiDrawList& list, glm::vec4 rect, glm::vec4 uv, glm::vec4 color, int texture) {
    uint32_t base = uint32_t(list.vertices.size());
    list.vertices.push_back({{rect.x, rect.y}, {uv.x, uv.y}, color});
    list.vertices.push_back({{rect.x + rect.z, rect.y}, {uv.z, uv.y}, color});
    list.vertices.push_back({{rect.x + rect.z, rect.y + rect.w}, {uv.z, uv.w}, color});
    list.vertices.push_back({{rect.x, rect.y + rect.w}, {uv.x, uv.w}, color});
    uint32_t first = uint32_t(list.indices.size());
    // Two triangles sharing the diagonal from corner 0 to corner 2, counted from this quad's first
    // vertex. A second quad in an empty list has base 4 and adds 4, 5, 6, 4, 6, 7, starting at
    // index 6.
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + k);
    list.commands.push_back({texture, first, 6, false, {}});
}

// The canvas (text labels) goes over the demo's own quads.
void AppendCanvas(UiDrawList& list) {
    static UiDrawList canvas;
    UiSystem::BuildDrawList(canvas);
    // Taken before anything is appended, since the canvas counts its vertices and indices from
    // zero. With 8 vertices and 12 indices already in the list, canvas index 3 becomes 11 and a
    // command starting at 0 starts at 12.
    uint32_t baseVertex = uint32_t(list.vertices.size()), baseIndex = uint32_t(list.indices.size());
    list.vertices.insert(list.vertices.end(), canvas.vertices.begin(), canvas.vertices.end());
    for (uint32_t i : canvas.indices) list.indices.push_back(baseVertex + i);
    // A copy, so the shift leaves the canvas list's own commands alone.
    for (UiDrawCommand c : canvas.commands) {
        c.firstIndex += baseIndex;
        list.commands.push_back(c);
    }
}

// Returns the text so that the caller can style it further, as the title does with its outline.
Text* Label(SceneObject* canvas, const std::string& text, glm::vec2 at, int size, glm::vec4 color) {
    RectTransform* rt = RectTransform::Create("Label", canvas);
    rt->Place({0.0f, 1.0f}, {420.0f, 60.0f}, at);
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleLeft;
    return t;
}

void BuildUi(UiDrawList& list) {
    // Sizes are written for a screen 720 wide and scaled by the real width: at 1440, s is 2 and
    // the top bar is 192 pixels high. Only the card depends on the height as well.
    const float w = float(Screen::width), h = float(Screen::height), s = w / 720.0f;
    AddQuad(list, {0, 0, w, 96 * s}, {0, 0, 1, 1}, {1, 1, 1, 0.78f}, 0);
    auto atlas = AssetRegistry::GetAtlas("DemoAtlas");
    if (atlas) {
        AddQuad(list, {20 * s, 18 * s, 60 * s, 60 * s}, {0, 0, 0.5f, 1}, {1, 1, 1, 1}, atlas->texture);
        AddQuad(list, {250 * s, 18 * s, 60 * s, 60 * s}, {0.5f, 0, 1, 1}, {1, 1, 1, 1}, atlas->texture);
    }
    AddQuad(list, {90 * s, 30 * s, 140 * s, 36 * s}, {0, 0, 1, 1}, {0.45f, 0.33f, 0.25f, 0.9f}, 0);
    AddQuad(list, {320 * s, 30 * s, 140 * s, 36 * s}, {0, 0, 1, 1}, {0.45f, 0.33f, 0.25f, 0.9f}, 0);
    // The studio camera's picture in a framed card.
    float cw = 200 * s, ch = 300 * s, cx = 24 * s, cy = h - ch - 40 * s;
    // The frame goes in first and is 8 units larger on each side, so it shows as a border around
    // the picture. The 200 × 300 card has the same 2:3 shape as the 450 × 675 render target, which
    // keeps the bunny undistorted.
    if (g_studioTexture) {
        AddQuad(list, {cx - 8 * s, cy - 8 * s, cw + 16 * s, ch + 16 * s}, {0, 0, 1, 1}, {1.0f, 0.97f, 0.9f, 0.95f}, 0);
        AddQuad(list, {cx, cy, cw, ch}, {0, 0, 1, 1}, {1, 1, 1, 1}, g_studioTexture);
    }
    AppendCanvas(list);
}

void BuildScene(const DemoSettings& settings) {
    Screen::qualityLevel = settings.quality;
    Screen::targetFrameRate = settings.quality >= 1 ? 60 : 30;

    SceneObject* camObject = SceneObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    // Looking down at 54 degrees from a height of 27, the middle of the view meets the ground 27 /
    // tan 54° = 19.6 further along z, at about (12, 0, 10.6), close to the middle of the 24 × 24
    // demo floor.
    camObject->localPosition = {12.0f, 27.0f, -9.0f};
    camObject->SetEulerAngles({54.0f, 0.0f, 0.0f});
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    // Every layer but the studio's.
    cam->cullingMask = ~(1u << UI_LAYER);
    auto* sky = camObject->AddComponent<SkyGradient>();
    if (settings.night) sky->SetColorKeys({Rgb(80, 144, 184, 0), 0.0f}, {Rgb(105, 69, 150), 0.4f});
    camObject->AddComponent<Bloom>();
    camObject->AddComponent<CameraBrain>();
    if (settings.dof) {
        SceneObject* volume = SceneObject::Create("DepthOfField");
        auto* dof = volume->AddComponent<DepthOfField>();
        dof->focusDistance = 16.0f;
        dof->focusRange = 3.0f;
    }

    SceneObject* sunObject = SceneObject::Create("Sun");
    sunObject->SetEulerAngles({48.0f, -38.0f, 0.0f});
    auto* sun = sunObject->AddComponent<Light>();
    sun->shadows = true;
    sun->color = settings.night ? glm::vec4(0.3882f, 0.2821f, 0.6235f, 1) : Rgb(255, 244, 214);

    SceneObject* island = SceneObject::Create("Island");
    // The early return skips the studio and the labels, so g_studioTexture stays 0 and BuildUi
    // draws no card. The UI source has to be set here because the call at the end is not reached.
    if (settings.gameIsland) {
        BuildGameIsland(island);
        Renderer::SetUiSource(BuildUi);
        return;
    }
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z) {
            SceneObject* tile = ModelSpawner::Spawn("Demo/Tile", island);
            tile->localPosition = {float(x) * 3.0f, 0.0f, float(z) * 3.0f};
            // Every other tile is tinted to make a checkerboard. The renderer's colour multiplies
            // the mesh's, so the ratio turns GRASS_A into GRASS_B: 0.55 × 0.909 = 0.50 in red. The
            // soil darkens by the same factors.
            if ((x + z) % 2) tile->GetComponent<MeshRenderer>()->color = GRASS_B / GRASS_A;
        }
    ModelSpawner::Spawn("Demo/House", island)->localPosition = {13.5f, 0.0f, 16.5f};
    for (glm::vec3 p :
         {glm::vec3(3, 0, 20), glm::vec3(5, 0, 4), glm::vec3(21, 0, 21), glm::vec3(20, 0, 6), glm::vec3(2, 0, 12)}) {
        SceneObject* tree = ModelSpawner::Spawn("Demo/Tree", island);
        tree->localPosition = p;
        // Trees grow a little with x, for variety: about 1.03 at x = 2 and 1.3 at x = 21.
        tree->localScale = glm::vec3(1.0f + 0.1f * p.x / 7.0f);
    }
    // One coat for each bunny of the loop below, so a fourth bunny needs a fourth entry. White
    // leaves the mesh's colours as they are; the others tint ears and eyes too.
    const glm::vec4 coats[] = {WHITE, {0.78f, 0.6f, 0.45f, 1}, {0.55f, 0.55f, 0.6f, 1}};
    for (int i = 0; i < 3; ++i) {
        SceneObject* bunny = ModelSpawner::Spawn("Demo/Bunny", island);
        bunny->localPosition = {7.0f + float(i) * 4.0f, 0.0f, 8.0f + float(i % 2) * 3.0f};
        bunny->FindChild("Body")->GetComponent<MeshRenderer>()->color = coats[i];
        bunny->AddComponent<Hopper>()->phase = float(i) * 1.7f;
    }
    // A see-through bubble.
    SceneObject* bubble = SceneObject::Create("Bubble", island);
    bubble->localPosition = {18.0f, 1.6f, 11.0f};
    auto* bubbleRenderer = bubble->AddComponent<MeshRenderer>();
    bubbleRenderer->mesh = MeshKit().Sphere({0, 0, 0}, glm::vec3(1.0f), {0.7f, 0.88f, 1.0f, 1}, 2).Build();
    // The mesh itself is opaque; the transparency comes from this alpha.
    bubbleRenderer->color = {1, 1, 1, 0.45f};
    bubbleRenderer->castShadows = false;

    // A lamp with a warm light and sparkles.
    SceneObject* lamp = SceneObject::Create("Lamp", island);
    lamp->localPosition = {9.0f, 0.0f, 15.0f};
    auto* post = lamp->AddComponent<MeshRenderer>();
    post->mesh = MeshKit()
                     .Box({0, 0.9f, 0}, {0.16f, 1.8f, 0.16f}, {0.3f, 0.28f, 0.3f, 1})
                     .Box({0, 1.95f, 0}, {0.4f, 0.35f, 0.4f}, {1, 0.95f, 0.7f, 1})
                     .Build();
    post->emission = glm::vec3(0.0f);
    SceneObject* bulb = SceneObject::Create("Light", lamp);
    // The middle of the lamp's head, which is centred at the same height in the mesh above.
    bulb->localPosition = {0, 1.95f, 0};
    auto* point = bulb->AddComponent<Light>();
    point->type = Light::Type::Point;
    point->color = {1.0f, 0.75f, 0.4f, 1};
    point->intensity = settings.night ? 1.6f : 0.8f;
    point->range = 6.0f;
    Effects::Spawn("Fireflies", bulb->GetPosition(), bulb);
    SceneObject* sparkle = Effects::Spawn("Sparkles", {11.0f, 1.2f, 8.5f}, island);
    // Keeps the sparkles going for as long as the scene runs.
    sparkle->GetComponent<ParticleSystem>()->settings.loop = true;
    SceneObject* chimney = SceneObject::Create("Puffer", island);
    // Just above the chimney: the house at (13.5, 0, 16.5) plus the chimney's offset (1.2, -0.6)
    // in x and z gives 14.7 and 15.9, and its top is at 3.9. Moving the house means moving this
    // too.
    chimney->localPosition = {14.7f, 4.2f, 15.9f};
    chimney->AddComponent<Puffer>()->effect = "SmokePuff";
    SceneObject* poofer = SceneObject::Create("Poofer", island);
    poofer->localPosition = {4.5f, 0.3f, 7.5f};
    poofer->AddComponent<Puffer>()->effect = "Poof";

    // A studio far below: one bunny on the UI layer filmed into a picture of 450 × 675.
    SceneObject* studio = SceneObject::Create("Studio");
    studio->localPosition = {0.0f, -5000.0f, 0.0f};
    SceneObject* model = ModelSpawner::Spawn("Demo/Bunny", studio);
    model->localScale = glm::vec3(2.0f);
    model->SetEulerAngles({0, 200, 0});
    // Comes after the bunny is spawned so that its Body child gets the layer as well; otherwise
    // the main camera's mask would not exclude it and the studio camera would not draw it.
    studio->SetLayerRecursively(UI_LAYER);
    model->AddComponent<Hopper>()->phase = 0.5f;
    SceneObject* studioCam = SceneObject::Create("ListUICamera", studio);
    studioCam->localPosition = {0.0f, 2.4f, -9.0f};
    // LookAt is given a world position, so the studio's own offset of -5000 has to be added in.
    studioCam->LookAt(studio->GetPosition() + glm::vec3(0, 1.3f, 0));
    auto* sc = studioCam->AddComponent<Camera>();
    sc->cullingMask = 1u << UI_LAYER;
    sc->clearFlags = Camera::ClearFlags::SolidColor;
    sc->backgroundColor = {1.0f, 0.93f, 0.85f, 1.0f};
    sc->fieldOfView = 40.0f;
    // Storing the id also switches on the card in BuildUi.
    g_studioTexture = TextureStore::AddRenderTarget(450, 675, true);
    sc->targetTexture = g_studioTexture;

    Canvas* canvas = Canvas::Create("DemoCanvas");
    const glm::vec4 ink{1.0f, 1.0f, 1.0f, 1.0f};
    // The x offsets 100 and 330 start just inside the brown boxes that BuildUi draws at 90 and
    // 320, so labels and boxes have to be moved together.
    Label(canvas->gameObject(), "12,345", {100.0f, -18.0f}, 30, ink);
    Label(canvas->gameObject(), "ぴょん 跳島", {330.0f, -18.0f}, 26, ink);
    Text* title = Label(canvas->gameObject(), "Hop Isle", {480.0f, -18.0f}, 34, {0.45f, 0.33f, 0.25f, 1.0f});
    title->outline = true;
    title->outlineColor = {1.0f, 1.0f, 1.0f, 1.0f};
    Renderer::SetUiSource(BuildUi);
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    WindowedOptions options;
    options.title = "Hop Isle render demo";
    DemoSettings settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The shared window options are tried first; the demo's own flags are compared only when
        // that parser does not take the argument.
        if (ParseWindowedOption(argc, argv, i, options)) continue;
        // Without a value after it, --quality falls through to the usage text and exit code 2. A
        // value that is not a number reads as 0, the low quality.
        if (arg == "--quality" && i + 1 < argc) {
            settings.quality = std::atoi(argv[++i]);
        } else if (arg == "--dof") {
            settings.dof = true;
        } else if (arg == "--night") {
            settings.night = true;
        } else if (arg == "--game-assets") {
            // Must happen before the scene is built, because BuildGameIsland picks its obstacles
            // from the registered paths.
            RegisterGameAssets();
            settings.gameIsland = true;
        } else {
            std::fprintf(
                stderr,
                "usage: render-demo [--screenshot FILE [--frames N]] [--gallery FILE] [--size WxH] [--run-frames N] "
                "[--quality 0|1] [--dof] [--night] [--game-assets]\n");
            return 2;
        }
    }
    RegisterDemoModels();
    // The callback holds settings by reference, which works because main's locals live until
    // RunWindowed returns.
    return RunWindowed(options, [&] { BuildScene(settings); });
}
