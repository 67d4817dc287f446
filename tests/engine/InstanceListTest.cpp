/*
 * Checks the static per-type lists of live objects: their order, repeated joining and leaving, and
 * what happens on destruction. An object can be listed for its whole life through an Entry member,
 * or for a while through Add and Remove. The engine components are checked through their own All()
 * and leave only when destroyed objects are flushed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/InstanceList.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
// Entry is given this, so the list holds the object's address. The test keeps these objects behind
// unique_ptr so that a growing vector does not move them.
struct Lifelong {
    int id = 0;
    InstanceList<Lifelong>::Entry listed{this};
};

struct WhileOn {};

std::vector<int> Ids() {
    std::vector<int> ids;
    for (const Lifelong* l : InstanceList<Lifelong>::All()) ids.push_back(l->id);
    return ids;
}
}   // namespace

TEST(InstanceList, MembersKeepTheOrderTheyCameIn) {
    std::vector<std::unique_ptr<Lifelong>> made;
    for (int id = 1; id <= 4; ++id) {
        made.push_back(std::make_unique<Lifelong>());
        made.back()->id = id;
    }
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
    made.erase(made.begin() + 1);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4})) << "one leaving keeps the others' order";
    made.push_back(std::make_unique<Lifelong>());
    made.back()->id = 5;
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4, 5}));
    made.clear();
    EXPECT_TRUE(Ids().empty());

    WhileOn a, b;
    InstanceList<WhileOn>::Add(&a);
    InstanceList<WhileOn>::Add(&b);
    // The second Add must neither duplicate a nor move it behind b.
    InstanceList<WhileOn>::Add(&a);
    EXPECT_EQ(InstanceList<WhileOn>::All(), (std::vector<WhileOn*>{&a, &b})) << "joining twice keeps the first place";
    InstanceList<WhileOn>::Remove(&a);
    // Removing something already gone is allowed and leaves b alone.
    InstanceList<WhileOn>::Remove(&a);
    EXPECT_EQ(InstanceList<WhileOn>::All(), (std::vector<WhileOn*>{&b}));
    // b is a local without an Entry, so the static list would keep its address after the test
    // returns.
    InstanceList<WhileOn>::Remove(&b);
}

class InstanceListEngineTest : public EngineTest {};

TEST_F(InstanceListEngineTest, DestroyedComponentsLeaveTheirKindsList) {
    SceneObject* o = SceneObject::Create("Lit");
    auto* camera = o->AddComponent<Camera>();
    auto* light = o->AddComponent<Light>();
    auto* renderer = o->AddComponent<MeshRenderer>();
    // Compares addresses only and never follows them, because after the flush the pointers refer
    // to destroyed components.
    auto has = [](const auto& all, const auto* item) { return std::find(all.begin(), all.end(), item) != all.end(); };
    EXPECT_TRUE(has(Camera::All(), camera));
    EXPECT_TRUE(has(Light::All(), light));
    EXPECT_TRUE(has(MeshRenderer::All(), renderer));
    SceneObject::Destroy(o);
    EXPECT_TRUE(has(Light::All(), light)) << "still there until the frame ends";
    Engine::FlushDestroyed();
    EXPECT_FALSE(has(Camera::All(), camera));
    EXPECT_FALSE(has(Light::All(), light));
    EXPECT_FALSE(has(MeshRenderer::All(), renderer));
}
