/*
 * Checks the global table of layer names, the bit masks built from it, and the setting of a layer
 * on a tree of objects. The tests add names to that table, so the fixture puts the built-in ones
 * back before the base class resets the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/EngineTestSupport.h"

class LayersTest : public EngineTest {
protected:
    void TearDown() override {
        Layers::ResetToBuiltIn();
        EngineTest::TearDown();
    }
};

TEST_F(LayersTest, NamesAndNumbers) {
    // The value -1 is the answer for a name without a layer. NaviMesh has none until Ensure()
    // gives it one further down.
    struct Case {
        const char* name;
        int layer;
    } cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"NaviMesh", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
        if (c.layer >= 0) {
            EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
        }
    }
    // Layer 3 exists but has no name, while 32 is past the last bit of a 32-bit mask. Both read as
    // an empty name.
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");

    EXPECT_TRUE(Layers::Define(10, "Env"));
    EXPECT_FALSE(Layers::Define(11, "Env")) << "one name, one layer";
    EXPECT_FALSE(Layers::Define(5, "Mine")) << "built-in layers keep their names";
    int navi = Layers::Ensure("NaviMesh");
    EXPECT_EQ(navi, Layers::FIRST_USER_LAYER);
    EXPECT_EQ(Layers::Ensure("NaviMesh"), navi);
    // An unknown name adds no bit and raises no error, so a misspelt layer silently shrinks the
    // mask.
    EXPECT_EQ(Layers::GetMask({"Env", "NaviMesh", "Unknown"}), (1u << 10) | (1u << navi));
    EXPECT_TRUE(Layers::Contains(Layers::DEFAULT_RAYCAST_LAYERS, 0));
    EXPECT_FALSE(Layers::Contains(Layers::DEFAULT_RAYCAST_LAYERS, Layers::IGNORE_RAYCAST));
}

TEST_F(LayersTest, SetOnAnObjectAndAllItsDescendants) {
    int env = Layers::Ensure("Env");
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root);
    SceneObject* grandChild = SceneObject::Create("GrandChild", child);
    // A second root outside the tree, to show that the change stays below the object it was given.
    SceneObject* other = SceneObject::Create("Other");
    Layers::SetLayerRecursively(root, "Env");
    EXPECT_EQ(root->GetLayer(), env);
    EXPECT_EQ(child->GetLayer(), env);
    EXPECT_EQ(grandChild->GetLayer(), env);
    EXPECT_EQ(other->GetLayer(), Layers::DEFAULT);
    Layers::SetLayerRecursively(root, "NoSuchLayer");
    EXPECT_EQ(grandChild->GetLayer(), env) << "an unknown name changes nothing";
}
