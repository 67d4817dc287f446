// asset-preview: contact sheets of the game's models and picture atlases, painted on the CPU.
//
//   asset-preview [--cell N] [--yaw DEG] --models OUT.png [PREFIX ...]
//                                                  every registered model (or those whose path
//                                                  starts with one of the prefixes), in a grid
//   asset-preview --atlas NAME OUT.png             one atlas page over a checkerboard
//   asset-preview --scene OUT.png                  a small corner of the island, as a player sees it
//   asset-preview --animation PATH OUT.png         a bunny's motions, frame by frame, one row a state
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "SoftRaster.h"
#include "TinyFont.h"
#include "assets/AssetCatalog.h"
#include "assets/models/BunnyAnimation.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/GameIdentity.h"

namespace {
// One mesh ready to paint, with its full world matrix. The shared pointer keeps the mesh alive for
// as long as the list does.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 world;
    glm::vec4 color;
};

// A point is scaled first, then rotated, then moved, so the node's position isn't affected by its
// own scale.
glm::mat4 NodeMatrix(const ModelNode& n) {
    return glm::scale(glm::translate(glm::mat4(1.0f), n.position) * glm::mat4_cast(n.rotation), n.scale);
}

// Flattens a model tree, parents first. A node without a mesh adds no item but still passes its
// transform on; colours aren't inherited.
void Collect(const ModelNode& node, const glm::mat4& parent, std::vector<DrawItem>& out) {
    glm::mat4 m = parent * NodeMatrix(node);
    if (node.mesh) out.push_back({node.mesh, m, node.color});
    for (auto& c : node.children) Collect(c, m, out);
}

// The counterpart of Collect for live objects: the matrix comes from the object as it stands now,
// mesh and colour from the model node that nodeOf finds. An object without a node is skipped, but
// its children are still visited.
void CollectObject(const SceneObject* o, const std::function<const ModelNode*(const SceneObject*)>& nodeOf,
                   std::vector<DrawItem>& out) {
    // An inactive object hides its whole subtree.
    if (!o->ActiveSelf()) return;
    const ModelNode* n = nodeOf(o);
    if (n && n->mesh) out.push_back({n->mesh, o->WorldMatrix(), n->color});
    for (auto& c : o->Children()) CollectObject(c.get(), nodeOf, out);
}

// Finds the box of all items in view space by transforming the eight corners of each mesh's own
// box. With no items lo stays above hi, so callers need at least one.
void Bounds(const std::vector<DrawItem>& items, const glm::mat4& view, glm::vec3& lo, glm::vec3& hi) {
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (auto& it : items)
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the corner: i = 5 takes max x, min y, max z.
            glm::vec3 c((i & 1) ? it.mesh->boundsMax.x : it.mesh->boundsMin.x,
                        (i & 2) ? it.mesh->boundsMax.y : it.mesh->boundsMin.y,
                        (i & 4) ? it.mesh->boundsMax.z : it.mesh->boundsMin.z);
            glm::vec3 v = glm::vec3(view * it.world * glm::vec4(c, 1.0f));
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
}

// Yaw 0 looks from +z and a growing yaw turns the eye towards +x. The defaults put it at about
// (25.3, 23.5, 36.2). The distance of 50 doesn't alter the size on screen, since Frame projects
// orthographically.
glm::mat4 ThreeQuarterView(float yawDeg = 35.0f, float pitchDeg = 28.0f) {
    float yaw = glm::radians(yawDeg), pitch = glm::radians(pitchDeg);
    glm::vec3 eye(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    return glm::lookAt(eye * 50.0f, glm::vec3(0.0f), glm::vec3(0, 1, 0));
}

// Orthographic framing of the items in a square cell.
glm::mat4 Frame(const std::vector<DrawItem>& items, const glm::mat4& view, float margin = 1.12f) {
    glm::vec3 lo, hi;
    Bounds(items, view, lo, hi);
    glm::vec2 c = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    // The larger side decides, so the model keeps its proportions. A box 2 wide and 4 high gives 4
    // * 0.5 * 1.12 = 2.24; the small addition keeps the volume from being empty for a single
    // point.
    float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f * margin + 1e-3f;
    // The camera looks down -z, so the nearest point is hi.z and both signs flip. The view is
    // already multiplied in: pass the result as viewProj and don't apply the view again.
    return glm::ortho(c.x - half, c.x + half, c.y - half, c.y + half, -hi.z - 100.0f, -lo.z + 100.0f) * view;
}

// Mixes src over dst by the source's alpha, skips pixels outside dst and leaves the touched ones
// opaque. Rendered cells are opaque already and simply replace what was there; atlas pages let the
// background through.
void Blit(Bitmap& dst, const Bitmap& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            int dx = ox + x, dy = oy + y;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const uint8_t* s = src.Pixel(x, y);
            uint8_t* d = dst.Pixel(dx, dy);
            float a = float(s[3]) / 255.0f;
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(float(d[k]) * (1 - a) + float(s[k]) * a);
            d[3] = 255;
        }
}

// The row stride of width * 4 relies on tightly packed RGBA bytes. Callers turn the result into
// the exit code.
bool Save(const std::string& path, const Bitmap& b) {
    if (!stbi_write_png(path.c_str(), b.width, b.height, 4, b.rgba.data(), b.width * 4)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", path.c_str(), b.width, b.height);
    return true;
}

// Items are painted in list order, which matters for translucent ones because they don't write
// depth.
SoftRaster RenderCell(const std::vector<DrawItem>& items, int size, const glm::mat4& viewProj) {
    SoftRaster r(size, size);
    r.ClearSky({0.78f, 0.90f, 0.98f}, {0.98f, 0.95f, 0.88f});
    for (auto& it : items) r.DrawMesh(*it.mesh, it.world, viewProj, it.color);
    return r;
}

// Set by main from the options before Models runs. Only Models reads these two; the other sheets
// have fixed sizes and angles.
int g_cell = 220;
float g_yaw = 35.0f;

int Models(const std::string& out, const std::vector<std::string>& prefixes) {
    std::vector<std::string> paths;
    for (auto& p : AssetRegistry::ModelPaths()) {
        bool keep = prefixes.empty();
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        for (auto& pre : prefixes) keep = keep || p.rfind(pre, 0) == 0;
        if (keep) paths.push_back(p);
    }
    // Stopping here also keeps cols from being 0 in the division below.
    if (paths.empty()) {
        std::fprintf(stderr, "no models\n");
        return 1;
    }
    const int cell = g_cell, label = 18;
    int cols = std::min<int>(8, int(paths.size()));
    // Rounds up: 19 models in 8 columns give (19 + 7) / 8 = 3 rows. Fewer than 8 models make the
    // sheet narrower.
    int rows = (int(paths.size()) + cols - 1) / cols;
    Bitmap sheet(cols * cell, rows * (cell + label));
    std::fill(sheet.rgba.begin(), sheet.rgba.end(), uint8_t(255));
    glm::mat4 view = ThreeQuarterView(g_yaw);
    for (size_t i = 0; i < paths.size(); ++i) {
        auto model = AssetRegistry::GetModel(paths[i]);
        std::vector<DrawItem> items;
        if (model) Collect(model->root, glm::mat4(1.0f), items);
        // With 8 columns and the default cell, model 10 lands in column 2, row 1, at x = 440, y =
        // 238.
        int cx = int(i) % cols * cell, cy = int(i) / cols * (cell + label);
        // A model that is missing or has no meshes leaves its cell white but keeps its label, so
        // the numbering still matches the printed list.
        if (!items.empty()) Blit(sheet, RenderCell(items, cell, Frame(items, view)).Image(), cx, cy);
        std::string name = paths[i];
        // If the name is too wide even at scale 1, it loses everything up to the first slash.
        // Without a slash, npos + 1 wraps to 0 and the name stays whole.
        if (TinyFont::Width(name, 1) > cell - 4) name = name.substr(name.find('/') + 1);
        // At scale 2, 26 characters take 208 pixels, which fits the default cell of 220.
        TinyFont::Draw(sheet, cx + 4, cy + cell + 5, name, {0.35f, 0.25f, 0.2f}, name.size() > 26 ? 1 : 2);
        std::printf("%3zu %s\n", i, paths[i].c_str());
    }
    return Save(out, sheet) ? 0 : 1;
}

int Atlas(const std::string& name, const std::string& out) {
    auto atlas = AssetRegistry::GetAtlas(name);
    if (!atlas || !atlas->page) {
        std::fprintf(stderr, "no atlas %s\n", name.c_str());
        return 1;
    }
    const Bitmap& page = *atlas->page;
    Bitmap sheet(page.width, page.height);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            // Squares of 16 pixels: (20, 0) gives 1 + 0, odd, thus the darker grey. The page's
            // transparent parts show up against it.
            uint8_t v = ((x / 16 + y / 16) % 2) ? 200 : 235;
            uint8_t* p = sheet.Pixel(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    Blit(sheet, page, 0, 0);
    for (auto& [spriteName, s] : atlas->sprites)
        std::printf("%-32s %4d %4d %4d %4d\n", spriteName.c_str(), s.x, s.y, s.width, s.height);
    return Save(out, sheet) ? 0 : 1;
}

// A spawned copy of a model, remembering which node each object came from.
struct Spawned {
    SceneObject* root = nullptr;
    // The nodes point into the model's own tree, so the model must stay alive and unchanged while
    // this is in use.
    std::vector<std::pair<const SceneObject*, const ModelNode*>> nodes;
    const ModelNode* Of(const SceneObject* o) const {
        for (auto& [obj, node] : nodes)
            if (obj == o) return node;
        // Objects that Build didn't create have no node, and CollectObject draws nothing for them.
        return nullptr;
    }
};

// Copies the tree into scene objects with the same local transforms and records each pair. It
// stores the address of n, so n must be a node of the model and not a temporary.
SceneObject* Build(const ModelNode& n, SceneObject* parent, Spawned& s) {
    SceneObject* o = SceneObject::Create(n.name, parent);
    o->localPosition = n.position;
    o->localRotation = n.rotation;
    o->localScale = n.scale;
    s.nodes.push_back({o, &n});
    for (auto& c : n.children) Build(c, o, s);
    return o;
}

// Plays each state on a spawned copy and photographs it at even steps of game time. Model nodes
// never move; the pose is read from the scene objects after each tick.
int Animation(const std::string& path, const std::string& out) {
    auto model = AssetRegistry::GetModel(path);
    if (!model) {
        std::fprintf(stderr, "no model %s\n", path.c_str());
        return 1;
    }
    Spawned s;
    s.root = Build(model->root, nullptr, s);
    BunnyAnimation* anim = BunnyAnimation::Attach(s.root, path);
    if (!anim) {
        std::fprintf(stderr, "%s has no animated child\n", path.c_str());
        return 1;
    }
    const char* states[] = {"Idle", "Walk", "Run", "Eat"};
    const int frames = 8, cell = 200;
    Bitmap sheet(frames * cell, 4 * cell);
    std::vector<DrawItem> still;
    Collect(model->root, glm::mat4(1.0f), still);
    glm::mat4 view = ThreeQuarterView(60.0f, 15.0f);
    // One framing, taken from the resting pose, serves every frame, so movement shows as movement
    // instead of being centred away. The wide margin leaves room for it.
    glm::mat4 vp = Frame(still, view, 1.7f);
    for (int row = 0; row < 4; ++row) {
        anim->Play(states[row]);
        // 30 ticks are half a second, so the first picture of a row isn't mixed with the state
        // before.
        for (int i = 0; i < 30; ++i) Engine::Tick(1.0f / 60.0f);   // settle the blend
        for (int f = 0; f < frames; ++f) {
            // Pictures lie 4 / 60 s apart, so a row of eight spans about half a second.
            for (int i = 0; i < 4; ++i) Engine::Tick(1.0f / 60.0f);
            std::vector<DrawItem> items;
            CollectObject(
                s.root, [&](const SceneObject* o) { return s.Of(o); }, items);
            Blit(sheet, RenderCell(items, cell, vp).Image(), f * cell, row * cell);
        }
        TinyFont::Draw(sheet, 6, row * cell + 6, states[row], {0.35f, 0.25f, 0.2f});
    }
    return Save(out, sheet) ? 0 : 1;
}

int IslandCorner(const std::string& out) {
    // A 6 × 5 corner of the island: floor tiles, obstacles, the house, fences and bunnies.
    std::vector<DrawItem> items;
    // Adds a model at a place, and quietly nothing if the model isn't registered. The tint is
    // applied from index `from` on, so items added earlier keep their colours.
    auto add = [&](const std::string& path, const glm::mat4& m, glm::vec4 tint = glm::vec4(1.0f)) {
        auto model = AssetRegistry::GetModel(path);
        if (!model) return;
        size_t from = items.size();
        Collect(model->root, m, items);
        for (size_t i = from; i < items.size(); ++i) items[i].color *= tint;
    };
    auto yaw = [](float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(0, 1, 0)); };
    auto at = [](float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); };
    const char* obstacles[] = {"Prefabs/SM_Env_Bush_01", "Prefabs/SM_Env_Tree_01",      "Prefabs/SM_Env_Rock_01",
                               "Prefabs/SM_Env_Tree_05", "Prefabs/SM_Env_TreeLog_01",   "Prefabs/SM_Env_Bush_03",
                               "Prefabs/SM_Env_Tree_03", "Prefabs/SM_Env_TreeStump_01", "Prefabs/SM_Env_Rock_011"};
    int k = 0;
    for (int x = 8; x <= 13; ++x)
        for (int z = 8; z <= 12; ++z) {
            // Fixed arithmetic instead of random numbers gives the same picture on every run. For
            // x = 9, z = 8: type 1 + 87 % 3 = 1 and rot 25 % 4 = 1.
            int type = 1 + (x * 7 + z * 3) % 3, rot = (x + z * 2) % 4;
            // Turning about the origin moves the square from -3 to 0 on x and z out of its place:
            // a quarter turn takes it to z from 0 to 3, and the shift of -3 on z brings it back.
            // The other turns are corrected likewise.
            glm::vec3 shift(rot == 2 || rot == 3 ? -3.0f : 0.0f, 0.0f, rot == 1 || rot == 2 ? -3.0f : 0.0f);
            glm::mat4 floor = at(3.0f * float(x) + shift.x, 0, 3.0f * float(z) + shift.z) * yaw(90.0f * float(rot));
            add("Floor/SM_Env_FloorTile_0" + std::to_string(type), floor);
            glm::mat4 anchor = at(3.0f * float(x), 0, 3.0f * float(z));
            // Square (x, z) reaches from its anchor 3 units back on both axes, so -1.5 is its
            // middle.
            if (x == 10 && z == 10) add("SM_Bld_House_TopRoomSmall_02", anchor * at(-1.5f, 0, -1.5f) * yaw(-90.0f));
            // Obstacles fill the two outer edges, ten squares in all, so the tenth starts the list
            // of nine again.
            if (x == 13 || z == 12) add(obstacles[k++ % 9], anchor * at(-1.5f, 0, -1.5f) * yaw(float(x * 40 + z * 70)));
            // These pieces stand on the line x = 36 and the next ones on z = 33, the borders
            // between the inner squares and the obstacles.
            if (x == 12 && z < 12)
                add("Prefabs/SM_Bld_Fence_02",
                    at(3.0f * float(x), 0, 3.0f * float(z) - 1.5f) * yaw(90) * glm::scale(glm::mat4(1.0f), glm::vec3(1.8f)));
            if (z == 11 && x < 13)
                add("Prefabs/SM_Bld_Fence_02",
                    at(3.0f * float(x) - 1.5f, 0, 3.0f * float(z)) * glm::scale(glm::mat4(1.0f), glm::vec3(1.8f)));
        }
    // The scale comes last in the product and so acts first; the offset before it stays in world
    // units.
    add("Farm/hatake", at(27.0f, 0, 27.0f) * at(-0.2f, 0, -2.7f) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)));
    add("esa/pesa_00", at(27.0f - 1.45f, 0, 27.0f - 1.45f));
    add("esa/pesa_00", at(27.0f - 0.95f, 0, 27.0f - 0.95f));
    add("esa/pesa_00", at(27.0f - 1.95f, 0, 27.0f - 1.95f));
    add("Player/usa_00", at(31.5f, 0, 25.0f) * yaw(200));
    add("Player/usa_07", at(24.5f, 0, 30.2f) * yaw(130));
    add("Player/usa_13", at(33.0f, 0, 30.5f) * yaw(230));
    add("esa/esa_00", at(30.0f, 0, 26.0f));
    glm::mat4 view = glm::lookAt(glm::vec3(18.0f, 22.0f, 4.0f), glm::vec3(31.0f, 0.0f, 28.0f), glm::vec3(0, 1, 0));
    // The aspect has to match the size of the raster below, or the picture is stretched.
    glm::mat4 proj = glm::perspective(glm::radians(45.0f), 1280.0f / 800.0f, 0.5f, 200.0f);
    SoftRaster r(1280, 800);
    r.ClearSky({0.62f, 0.82f, 0.96f}, {0.96f, 0.93f, 0.86f});
    for (auto& it : items) r.DrawMesh(*it.mesh, it.world, proj * view, it.color);
    return Save(out, r.Image()) ? 0 : 1;
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    std::vector<std::string> args(argv + 1, argv + argc);
    // --cell N and --yaw DEG change the framing of --models
    for (size_t i = 0; i + 1 < args.size();) {
        // atoi gives 0 for text that isn't a number, so such a value ends up as the minimum of 64.
        if (args[i] == "--cell") g_cell = std::max(64, std::atoi(args[i + 1].c_str()));
        else if (args[i] == "--yaw") g_yaw = float(std::atof(args[i + 1].c_str()));
        else {
            ++i;
            continue;
        }
        // i stays put, as the next argument has moved into its place.
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
    }
    // Comes before every mode, since they all look their models or atlases up in the registry.
    RegisterGameAssets();
    // The remaining arguments are the prefixes; an empty range means every model.
    if (args.size() >= 2 && args[0] == "--models") return Models(args[1], {args.begin() + 2, args.end()});
    if (args.size() == 3 && args[0] == "--atlas") return Atlas(args[1], args[2]);
    if (args.size() == 2 && args[0] == "--scene") return IslandCorner(args[1]);
    if (args.size() == 3 && args[0] == "--animation") return Animation(args[1], args[2]);
    std::fprintf(stderr,
                 "usage: asset-preview [--cell N] [--yaw DEG] --models OUT.png [PREFIX ...] | --atlas NAME OUT.png |"
                 " --scene OUT.png |"
                 " --animation PATH OUT.png\n");
    return 2;
}
