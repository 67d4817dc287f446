/*
 * Checks how scene objects and their components come to life, are found, move and die.
 * Engine::Tick stands for one frame, and some changes wait for its end: Destroy and LoadScene take
 * effect there, so pointers stay usable until then and handles read empty afterwards. A raw
 * pointer to a destroyed object must not be followed, which is why those checks go through handles
 * or a new search. The transform tests compare poses with a small tolerance.
 */
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SingletonComponent.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
// Shared by all recorders, so calls are kept in the order they came. It outlives a test, so a test
// clears it first.
std::vector<std::string> g_events;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name) : id(std::move(name)) {}
    void Awake() override { g_events.push_back(id + ":Awake"); }
    void OnEnable() override { g_events.push_back(id + ":OnEnable"); }
    void Start() override { g_events.push_back(id + ":Start"); }
    void Update() override { g_events.push_back(id + ":Update"); }
    void LateUpdate() override { g_events.push_back(id + ":LateUpdate"); }
    void OnDisable() override { g_events.push_back(id + ":OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ":OnDestroy"); }
};

// Every component must lie within 0.0001, since rotations leave rounding errors.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
}   // namespace

using SceneObjectTest = EngineTest;

TEST_F(SceneObjectTest, LifeCycleRunsInOrderAndSkipsInactiveObjects) {
    g_events.clear();
    SceneObject* root = SceneObject::Create("Root");
    // Switched off before the recorder is added, so even Awake has to wait until the object is
    // shown.
    root->SetActive(false);
    SceneObject* child = SceneObject::Create("Child", root);
    child->AddComponent<Recorder>("c");
    Engine::Tick(0.1f);
    EXPECT_TRUE(g_events.empty()) << "an inactive object neither wakes nor updates";

    root->SetActive(true);
    Engine::Tick(0.1f);
    // Hiding accounts for OnDisable; the destruction that follows adds OnDestroy without a second
    // OnDisable.
    root->SetActive(false);
    SceneObject::Destroy(root);
    Engine::Tick(0.1f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate",
                                                  "c:OnDisable", "c:OnDestroy"}));
}

TEST_F(SceneObjectTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->SetTag("Farm");
    SceneObject* child = SceneObject::Create("Child", parent);
    auto* recorder = child->AddComponent<Recorder>("r");
    // All three handles are taken while the objects live; destroying the parent alone must empty
    // each of them.
    Handle<SceneObject> parentHandle = parent->GetHandle();
    Handle<SceneObject> childHandle = child->GetHandle();
    Handle<Recorder> componentHandle = recorder->GetHandle<Recorder>();

    SceneObject::Destroy(parent);
    EXPECT_EQ(SceneObject::FindWithTag("Farm"), parent) << "still found until the frame ends";
    EXPECT_TRUE(parentHandle);
    Engine::Tick(0.016f);
    EXPECT_EQ(SceneObject::FindWithTag("Farm"), nullptr);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(componentHandle.Get(), nullptr);
}

TEST_F(SceneObjectTest, DelayedDestroyWaitsItsTime) {
    SceneObject* puff = SceneObject::Create("Puff");
    auto handle = puff->GetHandle();
    SceneObject::Destroy(puff, 0.5f);
    MainLoop runner(MainLoop::Step::Fixed(0.1f));
    // 0.4 seconds is short of the delay and 0.6 is past it. The frame at 0.5 itself is not tested,
    // as rounding could tip it either way.
    runner.RunFrames(4);
    EXPECT_TRUE(handle);
    runner.RunFrames(2);
    EXPECT_FALSE(handle);
}

TEST_F(SceneObjectTest, FindsByTagNameAndChildPathOnlyWhereAppropriate) {
    SceneObject* house = SceneObject::Create("House");
    SceneObject* roof = SceneObject::Create("Roof", house);
    SceneObject* chimney = SceneObject::Create("Chimney", roof);
    chimney->SetTag("Smoke");
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetTag("Smoke");
    hidden->SetActive(false);

    EXPECT_EQ(SceneObject::FindWithTag("Smoke"), chimney);
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Smoke").size(), 1u) << "inactive objects are not found";
    EXPECT_EQ(SceneObject::Find("Chimney"), chimney);
    EXPECT_EQ(house->FindChild("Roof/Chimney"), chimney);
    EXPECT_EQ(house->FindChild("Roof/Door"), nullptr);
    // The chimney's own flag is untouched; its parent being hidden is enough to take it out of tag
    // searches.
    roof->SetActive(false);
    EXPECT_EQ(house->FindChild("Roof/Chimney"), chimney) << "a child path reaches inactive children";
    EXPECT_EQ(SceneObject::FindWithTag("Smoke"), nullptr);
}

TEST_F(SceneObjectTest, TransformsComposeThroughParents) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->localPosition = {10, 0, 0};
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->localScale = glm::vec3(2);
    SceneObject* child = SceneObject::Create("Child", parent);
    child->localPosition = {0, 0, 1};

    // The offset (0, 0, 1) is doubled by the scale, turned to (2, 0, 0) and added to the parent's
    // 10.
    EXPECT_TRUE(Near(child->GetPosition(), {12, 0, 0})) << "a quarter turn about y takes +z to +x";
    EXPECT_TRUE(Near(child->Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->GetLossyScale(), glm::vec3(2)));

    child->SetPosition({10, 0, 4});
    // The same steps backwards: the world offset (0, 0, 4) turns back to (-4, 0, 0), and the scale
    // of 2 halves it.
    EXPECT_TRUE(Near(child->localPosition, {-2, 0, 0}));

    child->SetParent(nullptr, true);
    EXPECT_TRUE(Near(child->GetPosition(), {10, 0, 4})) << "the world pose stays when re-parented";
    EXPECT_TRUE(Near(child->GetEulerAngles(), {0, 90, 0}));
}

TEST_F(SceneObjectTest, EulerAnglesRoundTrip) {
    // The angles are given in the 0 to 360 range in which they are read back, so 350 must not
    // return as -10.
    for (glm::vec3 e : {glm::vec3(30, 45, 0), glm::vec3(0, 270, 10), glm::vec3(350, 0, 0), glm::vec3(10, 20, 30)}) {
        SceneObject* o = SceneObject::Create("o");
        o->SetEulerAngles(e);
        EXPECT_TRUE(Near(o->GetEulerAngles(), e)) << e.x << "," << e.y << "," << e.z;
    }
    SceneObject* looker = SceneObject::Create("looker");
    looker->LookAt({0, 0, -5});
    EXPECT_TRUE(Near(looker->Forward(), {0, 0, -1}));
}

TEST_F(SceneObjectTest, SiblingOrderCanBeChanged) {
    SceneObject* list = SceneObject::Create("List");
    SceneObject* a = SceneObject::Create("a", list);
    SceneObject* b = SceneObject::Create("b", list);
    SceneObject* c = SceneObject::Create("c", list);
    c->SetAsFirstSibling();
    // The order goes from a, b, c to c, a, b and then to c, b, a.
    a->SetAsLastSibling();
    EXPECT_EQ(list->GetChild(0), c);
    EXPECT_EQ(list->GetChild(1), b);
    EXPECT_EQ(list->GetChild(2), a);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
}

namespace {
struct Manager : SingletonComponent<Manager> {
    int value = 0;
};
struct Missing : SingletonComponent<Missing> {};
}   // namespace

TEST_F(SceneObjectTest, SingletonKeepsTheFirstAndRemovesTheSecond) {
    Log::StartCapture();
    SceneObject* first = SceneObject::Create("First");
    Manager* m = first->AddComponent<Manager>();
    SceneObject* second = SceneObject::Create("Second");
    // The second component is removed while its object stays, so second can still be asked for it
    // below.
    second->AddComponent<Manager>();
    Engine::Tick(0.016f);
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(second->GetComponent<Manager>(), nullptr);
    EXPECT_TRUE(Log::CapturedContains("already carries it: First"));

    EXPECT_EQ(Missing::Instance(), nullptr);
    EXPECT_TRUE(Log::CapturedContains("no scene object carries"));
    Log::StopCapture();

    SceneObject::Destroy(first);
    Engine::Tick(0.016f);
    EXPECT_EQ(Manager::InstanceOrNull(), nullptr) << "a destroyed manager is forgotten";
}

TEST_F(SceneObjectTest, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    SceneManager::Register("Farm", [](Scene&) { SceneObject::Create("Island"); });
    SceneManager::Register("Opening", [](Scene&) { SceneObject::Create("Curtain"); });
    SceneManager::LoadSceneNow("Farm");
    SceneObject* audio = SceneObject::Create("Audio");
    SceneObject::DontDestroyOnLoad(audio);
    // A handle is held because the island goes with its scene and a plain pointer would dangle.
    Handle<SceneObject> island = SceneObject::Find("Island")->GetHandle();

    SceneManager::LoadScene("Opening");
    EXPECT_TRUE(island) << "the switch waits for the end of the frame";
    // The old objects go, and the function registered for Opening fills the new scene.
    Engine::Tick(0.016f);
    EXPECT_FALSE(island);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Opening");
    EXPECT_NE(SceneObject::Find("Curtain"), nullptr);
    EXPECT_EQ(SceneObject::Find("Audio"), audio);
    // An unregistered name throws from the call itself, without waiting for the end of the frame.
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), std::runtime_error);
}
