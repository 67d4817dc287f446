// The asset catalogue: every name the game uses resolves, and what it resolves to is sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "assets/AssetCatalog.h"
#include "assets/models/BunnyAnimation.h"
#include "assets/models/EffectTemplates.h"
#include "assets/models/MeshKit.h"
#include "assets/sounds/SoundCatalog.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/CsvTable.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
// Pads the number to at least two digits, so Two("Player/usa_", 3) gives "Player/usa_03". The
// result has to fit 47 characters; snprintf cuts anything longer, which would show up as a name
// that does not resolve.
std::string Two(const char* prefix, int n) {
    char buf[48];
    std::snprintf(buf, sizeof(buf), "%s%02d", prefix, n);
    return buf;
}

// Every model path the game spawns.
std::vector<std::string> GameModelPaths() {
    // Written out by hand, not read from the registry, so that a model dropped from registration
    // fails the test. The digits are part of the name: Rock_05 and Rock_012 do not follow one
    // padding rule and so cannot be generated with Two.
    std::vector<std::string> p = {"SM_Bld_House_TopRoomSmall_02",
                                  "Prefabs/SM_Bld_Fence_02",
                                  "SelectCube",
                                  "Prefabs/SM_Prop_StoneBlock_01",
                                  "Prefabs/SM_UI_Star_01",
                                  "SM_Env_CampFire_01",
                                  "Farm/hatake",
                                  "Farm/hatake_dummy",
                                  "Farm/obj_dummy",
                                  "Prefabs/SM_Env_Bush_01",
                                  "Prefabs/SM_Env_Bush_02",
                                  "Prefabs/SM_Env_Bush_03",
                                  "Prefabs/SM_Env_Bush_04",
                                  "Prefabs/SM_Env_Rock_01",
                                  "Prefabs/SM_Env_Rock_05",
                                  "Prefabs/SM_Env_Rock_012",
                                  "Prefabs/SM_Env_Rock_011",
                                  "Prefabs/SM_Env_Tree_01",
                                  "Prefabs/SM_Env_Tree_02",
                                  "Prefabs/SM_Env_Tree_03",
                                  "Prefabs/SM_Env_Tree_04",
                                  "Prefabs/SM_Env_Tree_05",
                                  "Prefabs/SM_Env_Tree_06",
                                  "Prefabs/SM_Env_Tree_07",
                                  "Prefabs/SM_Env_Tree_08",
                                  "Prefabs/SM_Env_Tree_015",
                                  "Prefabs/SM_Env_TreeLog_01",
                                  "Prefabs/SM_Env_TreeStump_01"};
    for (int v = 1; v <= 3; ++v) p.push_back("Floor/SM_Env_FloorTile_0" + std::to_string(v));
    for (int k = 0; k < 20; ++k) p.push_back(Two("Player/usa_", k));
    // The comma joins both pushes into the single loop body; with a semicolon and no braces the
    // second would fall outside the loop, where k does not exist.
    for (int k = 0; k < 19; ++k) p.push_back(Two("esa/esa_", k)), p.push_back(Two("esa/pesa_", k));
    // The wesa models exist for just some of the esa numbers, hence the explicit list.
    for (int k : {5, 6, 7, 8, 11, 12, 13, 14, 17, 18}) p.push_back(Two("esa/wesa_", k));
    for (int k = 0; k < 13; ++k) p.push_back(Two("obj/obje_", k));
    return p;
}

// Every picture the game asks an atlas for by name.
std::vector<std::pair<std::string, std::string>> GamePictures() {
    std::vector<std::pair<std::string, std::string>> p;
    for (int f = 0; f < 18; ++f) p.push_back({"SpriteAtlasLoading", Two("usa_", f)});
    for (const char* n : {"usadata_balloon_mood_0", "usadata_balloon_mood_1", "usadata_balloon_mood_2",
                          "main_mission_daily_0", "main_mission_daily_1", "main_mission_daily_comp", "main_mission_trophy_0",
                          "main_mission_trophy_1", "main_mission_trophy_comp", "shop_coin_ad", "icon_0", "icon_1"})
        p.push_back({"SpriteAtlas", n});
    // One digit without padding here, unlike the loading frames above, which go through Two.
    for (int i = 0; i < 8; ++i) p.push_back({"SpriteAtlas", "shop_coin_" + std::to_string(i)});
    // the talk table's answer pictures
    CsvTable talk = CsvTable::Load(StoragePaths::AssetPath("tables/Talk.csv"),
                                   {"key", "image1", "image2", "talk_ja", "a1_ja", "a2_ja", "talk_en", "a1_en", "a2_en",
                                    "talk_zhtw", "a1_zhtw", "a2_zhtw"});
    // Columns 1 and 2 are image1 and image2, counted in the list handed to Load, so reordering
    // that list breaks the lookup. An empty cell asks for no picture and is skipped.
    for (auto& row : talk.Rows())
        for (int col : {1, 2})
            if (!row.fields[size_t(col)].empty()) p.push_back({"SpriteAtlas", "usagi_talk_emo_" + row.fields[size_t(col)]});
    return p;
}

// Follows a path such as "Armature/Hips/Body" down from the root, one part at a time, looking at
// direct children only. The root's own name is not part of the path. A missing part gives null. If
// siblings share a name the last one wins, since the search does not stop at the first match. The
// pointer leads into the model, so the model must outlive it.
const ModelNode* FindNode(const ModelNode& root, const std::string& path) {
    const ModelNode* cur = &root;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const ModelNode* next = nullptr;
        for (auto& c : cur->children)
            if (c.name == part) next = &c;
        cur = next;
        // The part just looked up was the last one, so cur is already the answer, or null.
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

// Visits a node before its children. A node without a mesh is passed over but its children are
// still searched, which matters for pure joints like those of the bunnies' rig.
void ForEachMesh(const ModelNode& n, const std::function<void(const ModelNode&)>& fn) {
    if (n.mesh) fn(n);
    for (auto& c : n.children) ForEachMesh(c, fn);
}

// Gives each test a registry holding exactly the game's assets. It is emptied before registering,
// so nothing left by another test can satisfy a lookup, and emptied again before the engine's own
// teardown runs.
class AssetCatalogTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetRegistry::Clear();
        RegisterGameAssets();
    }
    void TearDown() override {
        AssetRegistry::Clear();
        EngineTest::TearDown();
    }
};
}   // namespace

TEST_F(AssetCatalogTest, EveryNameTheGameUsesResolves) {
    for (auto& path : GameModelPaths()) EXPECT_NE(AssetRegistry::GetModel(path), nullptr) << path;
    for (auto& [atlasName, sprite] : GamePictures()) {
        auto atlas = AssetRegistry::GetAtlas(atlasName);
        // An assertion that ends the test, because the next line reads through the atlas.
        ASSERT_NE(atlas, nullptr) << atlasName;
        EXPECT_NE(atlas->Find(sprite), nullptr) << atlasName << " / " << sprite;
    }
    for (auto& effect : EffectTemplates::Names()) EXPECT_TRUE(ModelSpawner::Exists(effect)) << effect;
    SceneObject* sparkle = ModelSpawner::Spawn("kirakira");
    // One effect is spawned for real, since Exists alone does not show that the spawned tree has
    // its named child with a particle system on it.
    ASSERT_NE(sparkle, nullptr);
    ASSERT_NE(sparkle->FindChild("CFX4 Stars Inside"), nullptr);
    EXPECT_NE(sparkle->FindChild("CFX4 Stars Inside")->GetComponent<ParticleSystem>(), nullptr);
    auto keys = AssetRegistry::SoundKeys();   // registered (the sound tests check what they sound like)
    for (auto& sound : GameSoundPaths()) EXPECT_NE(std::find(keys.begin(), keys.end(), sound), keys.end()) << sound;
    // and everything registered builds
    for (auto& path : AssetRegistry::ModelPaths()) EXPECT_NE(AssetRegistry::GetModel(path), nullptr) << path;
    // Registration alone does not prove that an asset can be built. Walking the registry's own
    // names also covers those that the hand-written lists above leave out.
    for (auto& name : AssetRegistry::AtlasNames()) EXPECT_NE(AssetRegistry::GetAtlas(name), nullptr) << name;
}

TEST_F(AssetCatalogTest, FloorTilesFillTheirCellForEveryQuarterTurn) {
    // The island places tile (x, z) at (3x, 0, 3z), turned by quarter turns with a shift that
    // must keep the piece inside the cell [3x-3, 3x] × [3z-3, 3z].
    const int x = 4, z = 7;
    for (int variant = 1; variant <= 3; ++variant) {
        auto model = AssetRegistry::GetModel("Floor/SM_Env_FloorTile_0" + std::to_string(variant));
        ASSERT_NE(model, nullptr);
        // Floor models carry their mesh on the root node itself, not on a child.
        const Mesh& mesh = *model->root.mesh;
        EXPECT_NEAR(mesh.boundsMax.y, 0.0f, 0.35f);   // small tufts may rise above the grass
        EXPECT_EQ(model->root.collider.type, ColliderDesc::Type::Box);
        // Centre plus half the height is the top of the box, which has to lie at y 0 even where
        // tufts rise above it.
        EXPECT_NEAR(model->root.collider.center.y + model->root.collider.size.y * 0.5f, 0.0f, 1e-4f);
        for (int turn = 0; turn < 4; ++turn) {
            // Unturned, the tile spans [-3, 0] on both axes, so it needs no shift. A quarter turn
            // takes x to -z, which moves the z span to [0, 3], and -3 in z brings it back. A half
            // turn flips both axes and needs both shifts; three quarters needs the one in x.
            glm::vec3 shift(turn == 2 || turn == 3 ? -3.0f : 0.0f, 0, turn == 1 || turn == 2 ? -3.0f : 0.0f);
            // The rotation stands on the right and so acts first, about the tile's own origin. The
            // other way round, the tile's place on the island would be rotated as well.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(3 * x, 0, 3 * z) + shift) *
                          glm::mat4_cast(MeshKit::Euler({0, 90.0f * float(turn), 0}));
            // Starting values far outside any tile, so the first vertex replaces them.
            glm::vec3 lo(1e9f), hi(-1e9f);
            // All vertices are measured after the transform instead of turning the stored bounds,
            // so tufts that lean over the edge count too. Both ends are checked: a tile that is
            // too small leaves a gap just as a shifted one does.
            for (auto& v : mesh.vertices) {
                glm::vec3 w = glm::vec3(m * glm::vec4(v.position, 1));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            SCOPED_TRACE("variant " + std::to_string(variant) + " turn " + std::to_string(turn));
            EXPECT_NEAR(lo.x, 3 * x - 3, 0.02f);
            EXPECT_NEAR(hi.x, 3 * x, 0.02f);
            EXPECT_NEAR(lo.z, 3 * z - 3, 0.02f);
            EXPECT_NEAR(hi.z, 3 * z, 0.02f);
        }
    }
}

TEST_F(AssetCatalogTest, MeshesHaveFlatConsistentNormalsAndNoSlivers) {
    for (auto& path : AssetRegistry::ModelPaths()) {
        auto model = AssetRegistry::GetModel(path);
        // A failed ASSERT in here leaves only this lambda, so the remaining meshes are still
        // checked and one run reports every broken model.
        ForEachMesh(model->root, [&](const ModelNode& node) {
            const Mesh& m = *node.mesh;
            ASSERT_EQ(m.indices.size() % 3, 0u) << path;
            ASSERT_FALSE(m.indices.empty()) << path << " " << node.name;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
                // The cross product is twice the triangle's area long and points to the side from
                // which the corners run counter-clockwise. The length check has to come before
                // normalize, which would turn a zero vector into NaN.
                glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
                ASSERT_GT(glm::length(n), 1e-7f) << path << " " << node.name << " triangle " << i / 3;
                n = glm::normalize(n);
                // A cosine of 0.999 allows about 2.5 degrees. All three corners must carry the
                // face's own normal, so faces at an angle to each other cannot share vertices. A
                // normal that disagrees with the winding gives a negative value and fails as well.
                for (const Vertex* v : {&a, &b, &c}) ASSERT_GT(glm::dot(v->normal, n), 0.999f) << path << " " << node.name;
                glm::vec3 p = a.position;
                // A spot check on one axis and one corner, enough to notice bounds that were not
                // updated after the vertices changed.
                ASSERT_TRUE(p.x >= m.boundsMin.x - 1e-4f && p.x <= m.boundsMax.x + 1e-4f) << path;
            }
        });
    }
}

TEST(MeshKit, ClosedPrimitivesFaceOutwards) {
    // The builders take the kit by reference and each one gets a fresh kit below, so no shape is
    // left over from the case before.
    struct Case {
        const char* name;
        std::function<void(MeshKit&)> build;
    };
    const glm::vec4 c(1.0f);
    const Case cases[] = {
        {"box",
         [&](MeshKit& k) {
             k.Box({0, 0, 0}, {1, 2, 3}, c);
         }},
        {"gable roof",
         [&](MeshKit& k) {
             k.GableRoof({0, 0, 0}, {3, 1, 2}, c);
         }},
        {"bevel box",
         [&](MeshKit& k) {
             k.BevelBox({0, 0, 0}, {1, 2, 3}, 0.2f, c);
         }},
        {"cylinder",
         [&](MeshKit& k) {
             // The base goes at y -1 so that the origin lies inside the solid, which the centroid
             // check below depends on. The cone does the same.
             k.Cylinder({0, -1, 0}, 1.0f, 0.6f, 2.0f, 7, c);
         }},
        {"cone",
         [&](MeshKit& k) {
             k.Cone({0, -1, 0}, 1.0f, 2.0f, 5, c);
         }},
        {"sphere",
         [&](MeshKit& k) {
             k.Sphere({0, 0, 0}, {1, 2, 1}, c, 1);
         }},
        {"extruded star", [&](MeshKit& k) { k.Extrude(MeshKit::StarOutline(5, 1.0f, 0.7f), 0.5f, c); }},
        {"mirrored box",
         [&](MeshKit& k) {
             // A scale of -1 on x reverses the winding of every triangle, so normals derived from
             // it would point inwards unless the kit makes up for the mirroring. Pop undoes the
             // Push, leaving the transform stack balanced.
             k.Push(glm::vec3(0), glm::vec3(0), {-1, 1, 1}).Box({0, 0, 0}, {1, 1, 1}, c).Pop();
         }},
    };
    for (auto& tc : cases) {
        MeshKit k;
        tc.build(k);
        auto mesh = k.Build();
        ASSERT_FALSE(mesh->indices.empty()) << tc.name;
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            // The centroid is also the vector from the origin to the face. A bottom face at y -1
            // with normal (0, -1, 0) gives a dot product of 1, and -1 if it were inside out. The
            // small negative tolerance forgives rounding on faces seen edge-on from the origin.
            glm::vec3 centroid = (mesh->vertices[mesh->indices[i]].position + mesh->vertices[mesh->indices[i + 1]].position +
                                  mesh->vertices[mesh->indices[i + 2]].position) /
                                 3.0f;
            // for star-shaped solids about the origin an outward face never looks back at it
            EXPECT_GT(glm::dot(mesh->vertices[mesh->indices[i]].normal, centroid), -1e-4f) << tc.name << " face " << i / 3;
        }
    }
}

TEST_F(AssetCatalogTest, BunniesCarryTheirNamedChildrenAndAnimateWhenSpawned) {
    for (int k = 0; k < 20; ++k) {
        std::string path = Two("Player/usa_", k);
        auto model = AssetRegistry::GetModel(path);
        ASSERT_NE(model, nullptr);
        // The first entry is the model path itself. FindNode splits it at the slash, so the root
        // needs a child "Player" that holds a child "usa_NN"; the same path finds the animated
        // object after spawning.
        for (std::string child : {path, std::string("Armature"), std::string("Empty/balloon"),
                                  std::string("Armature/Hips/Body"), std::string("Armature/Hips/Head/EarL"),
                                  std::string("Armature/Hips/Head/EarR"), std::string("Armature/Hips/Tail")})
            EXPECT_NE(FindNode(model->root, child), nullptr) << path << " lacks " << child;
        EXPECT_NE(FindNode(model->root, "Armature/Hips/Body")->mesh, nullptr);
        EXPECT_EQ(model->root.collider.type, ColliderDesc::Type::Box);
    }
    // The loop above looks at the model's description; the animation component can only be checked
    // on an object spawned from it.
    SceneObject* bunny = ModelSpawner::Spawn("Player/usa_03");
    ASSERT_NE(bunny, nullptr);
    SceneObject* animated = bunny->FindChild("Player/usa_03");
    ASSERT_NE(animated, nullptr);
    EXPECT_NE(animated->GetComponent<BunnyAnimation>(), nullptr);
}

TEST_F(AssetCatalogTest, SpritesLieInsideTheirPageWithoutOverlapping) {
    for (auto& name : AssetRegistry::AtlasNames()) {
        auto atlas = AssetRegistry::GetAtlas(name);
        ASSERT_TRUE(atlas && atlas->page) << name;
        // Holds pointers into the atlas's own sprites, valid for as long as the atlas is held in
        // this loop.
        std::vector<const Sprite*> all;
        for (auto& [spriteName, s] : atlas->sprites) {
            EXPECT_GE(s.x, 0) << spriteName;
            EXPECT_GE(s.y, 0) << spriteName;
            EXPECT_LE(s.x + s.width, atlas->page->width) << spriteName;
            EXPECT_LE(s.y + s.height, atlas->page->height) << spriteName;
            // Borders x and z share the width, y and w the height. Borders of 12 and 12 on a
            // sprite 20 wide would cross in the middle; a sum equal to the width passes and leaves
            // a centre of zero.
            EXPECT_LE(s.border.x + s.border.z, float(s.width)) << spriteName;
            EXPECT_LE(s.border.y + s.border.w, float(s.height)) << spriteName;
            // A sprite pointing at another texture would draw the wrong pixels even with a correct
            // rectangle.
            EXPECT_EQ(s.texture, atlas->texture) << spriteName;
            all.push_back(&s);
        }
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Sprite &a = *all[i], &b = *all[j];
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Touching is allowed: x 0 with width 10 next to x 10 passes, so no
                // gap between sprites is demanded.
                bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
    }
}

TEST_F(AssetCatalogTest, BunnyMotionsMoveTheRig) {
    SceneObject* bunny = ModelSpawner::Spawn("Player/usa_00");
    ASSERT_NE(bunny, nullptr);
    auto* anim = bunny->FindChild("Player/usa_00")->GetComponent<BunnyAnimation>();
    SceneObject* hips = bunny->FindChild("Armature/Hips");
    SceneObject* head = bunny->FindChild("Armature/Hips/Head");
    ASSERT_TRUE(anim && hips && head);
    // Plays one motion at a fixed 60 ticks a second and records the extremes of hip height and
    // head pitch. Two seconds are 120 ticks, of which the first 30 are dropped. The length must
    // therefore exceed half a second, or the outputs keep their starting values of 1e9 and -1e9.
    // The calls run on the same bunny, so each motion blends in from the one before.
    auto run = [&](const char* state, float seconds, float& minY, float& maxY, float& maxHeadPitch) {
        anim->Play(state);
        minY = 1e9f, maxY = -1e9f, maxHeadPitch = -1e9f;
        for (int i = 0; i < int(seconds * 60); ++i) {
            Engine::Tick(1.0f / 60.0f);
            if (i < 30) continue;   // past the blend from the motion before
            minY = std::fmin(minY, hips->localPosition.y);
            maxY = std::fmax(maxY, hips->localPosition.y);
            maxHeadPitch = std::fmax(maxHeadPitch, head->GetLocalEulerAngles().x);
        }
    };
    float lo, hi, pitch;
    run("Idle", 2.0f, lo, hi, pitch);
    EXPECT_LT(hi, 0.02f);   // standing bunnies keep their feet down
    run("Walk", 2.0f, lo, hi, pitch);
    EXPECT_GT(hi, 0.12f);   // hops
    // Kept aside because the next run overwrites hi.
    float walkHeight = hi;
    run("Run", 2.0f, lo, hi, pitch);
    EXPECT_GT(hi, walkHeight);   // running hops are higher
    EXPECT_EQ(anim->CurrentMotion(), "Run");
    run("Eat", 2.0f, lo, hi, pitch);
    // Pitch is the x angle in degrees, and positive means the head is bent down. The limit on hi
    // below makes sure the bunny does not hop while eating.
    EXPECT_GT(pitch, 15.0f);   // head down to the food
    EXPECT_LT(hi, 0.05f);
}
