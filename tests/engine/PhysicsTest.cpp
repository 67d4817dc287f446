/*
 * Checks how bodies move, how contacts and triggers are reported, and what rays and swept boxes
 * hit. The motion tests build a scene with the helpers and advance it with Engine::Tick, while log
 * components attached to the objects collect the callbacks that are counted afterwards. The
 * floor's top is at y = 0 and food and walkers have their pivot at the bottom, so at rest they
 * read a height of about 0. The ray tests share one row of three cubes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
constexpr float STEP = 0.02f;

// Records the contacts of its object, by the other side's tag.
struct ContactLog : Component, PhysicsListener {
    int enters = 0, stays = 0, exits = 0;
    std::map<std::string, int> staysByTag;
    std::vector<std::string> enterTags;
    std::vector<SceneObject*> enterObjects;
    bool destroyOtherOnEnter = false;   // eats food it touches
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        enterTags.push_back(c.GetTag());
        enterObjects.push_back(c.gameObject);
        // Destroy takes effect at the end of the frame, so the object is switched off first to
        // take it out of play before then. Its pointer, also kept in enterObjects, must not be
        // followed after that frame.
        if (destroyOtherOnEnter && c.CompareTag("Bait")) {
            c.gameObject->SetActive(false);
            SceneObject::Destroy(c.gameObject);
        }
    }
    void OnCollisionStay(const Collision& c) override {
        ++stays;
        ++staysByTag[c.GetTag()];
    }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

SceneObject* Floor(float bounciness = 0.0f) {
    SceneObject* floor = SceneObject::Create("Floor");
    floor->SetTag("Floor");
    // The box is 1 high and centred on its object, so it spans y from -1 to 0 and its top is the
    // zero height the tests measure from.
    floor->localPosition = {0, -0.5f, 0};
    floor->AddComponent<BoxCollider>(glm::vec3(0), glm::vec3(60, 1, 60))->bounciness = bounciness;
    return floor;
}

// A piece of food: a small box whose pivot sits at its bottom.
SceneObject* Food(glm::vec3 at, float bounciness) {
    SceneObject* food = SceneObject::Create("Food");
    food->SetTag("Bait");
    food->localPosition = at;
    food->AddComponent<BoxCollider>(glm::vec3(0, 0.2f, 0), glm::vec3(0.4f))->bounciness = bounciness;
    food->AddComponent<Rigidbody>();
    return food;
}

// A walker: an upright box that never tips over, moved by game code.
SceneObject* Walker(const std::string& name, glm::vec3 at, float mass) {
    SceneObject* o = SceneObject::Create(name);
    o->SetTag("Player");
    o->localPosition = at;
    o->AddComponent<BoxCollider>(glm::vec3(0, 0.3f, 0), glm::vec3(0.6f));
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->freezeRotation = true;
    return o;
}

// Has no Rigidbody of its own, so a plain cube's hits report a null one. The pivot is at the
// centre: size 1 at z = 0 has its front face at z = -0.5.
SceneObject* Cube(const std::string& name, glm::vec3 at, float size = 1.0f) {
    SceneObject* o = SceneObject::Create(name);
    o->localPosition = at;
    o->AddComponent<BoxCollider>(glm::vec3(0), glm::vec3(size));
    return o;
}

std::shared_ptr<Mesh> QuadMesh(float half) {
    auto mesh = std::make_shared<Mesh>();
    for (glm::vec3 p :
         {glm::vec3(-half, 0, -half), glm::vec3(-half, 0, half), glm::vec3(half, 0, half), glm::vec3(half, 0, -half)}) {
        Vertex v;
        v.position = p;
        mesh->vertices.push_back(v);
    }
    // The corner order decides which side is the front: 0 to 1 runs along +z and 0 to 2 along +x
    // and +z, so their cross product points to +y. Reversing it would turn the sheet over.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->ComputeBounds();
    return mesh;
}
}   // namespace

using PhysicsTest = EngineTest;

TEST_F(PhysicsTest, FoodDroppedFromHeightFiveBouncesSettlesAndReportsOneNewContactPerBounce) {
    Floor(0.3f);
    SceneObject* food = Food({0, 5, 0}, 0.6f);
    auto* log = food->AddComponent<ContactLog>();

    int clearRises = 0, anyRises = 0;   // airborne spells after the first touch
    float apex = 0;
    bool touchedOnce = false;
    int staysAtSettle = -1;
    for (int i = 0; i < 400; ++i) {
        int entersBefore = log->enters;
        Engine::Tick(STEP);
        float y = food->localPosition.y;
        if (log->enters > entersBefore) {
            if (touchedOnce) {
                // The comparison adds 0 or 1. A rise between 0.001 and 0.05 counts in anyRises
                // alone, since so small a hop may or may not end the contact; a rise of 0.2 counts
                // in both. The two sums bound the number of contacts from above and below.
                anyRises += apex > 0.001f;
                clearRises += apex > 0.05f;
            }
            touchedOnce = true;
            apex = 0;
            EXPECT_EQ(log->enters, log->exits + 1) << "a new contact only after the previous one ended";
        }
        if (touchedOnce) apex = std::max(apex, y);
        // Taken after step 300, which leaves steps 301 to 399, the 99 stays expected below.
        if (i == 300) staysAtSettle = log->stays;
    }
    EXPECT_GE(clearRises, 2) << "the food bounced several times";
    EXPECT_GE(log->enters, 1 + clearRises) << "every clear bounce lands with a new contact";
    EXPECT_LE(log->enters, 1 + anyRises) << "no new contact without leaving the floor";
    for (const std::string& tag : log->enterTags) EXPECT_EQ(tag, "Floor");
    EXPECT_EQ(log->stays - staysAtSettle, 99) << "resting on the floor: one stay per step";
    EXPECT_NEAR(food->localPosition.y, 0.0f, 0.01f);
    EXPECT_LT(glm::length(food->GetComponent<Rigidbody>()->velocity()), 0.01f);
}

TEST_F(PhysicsTest, ContactsNameTheOtherObjectOnBothSides) {
    SceneObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    SceneObject* food = Food({0, 1, 0}, 0.0f);
    auto* foodLog = food->AddComponent<ContactLog>();
    for (int i = 0; i < 60; ++i) Engine::Tick(STEP);
    ASSERT_EQ(foodLog->enters, 1);
    ASSERT_EQ(floorLog->enters, 1);
    EXPECT_EQ(foodLog->enterTags[0], "Floor");
    EXPECT_EQ(foodLog->enterObjects[0], floor);
    EXPECT_EQ(floorLog->enterTags[0], "Bait");
    EXPECT_EQ(floorLog->enterObjects[0], food);
    EXPECT_EQ(floorLog->stays, foodLog->stays);
}

TEST_F(PhysicsTest, WalkerPushingAnotherGetsStayCallbacksEveryStepAndMassDecidesWhoGivesWay) {
    Floor();
    SceneObject* walker = Walker("Walker", {0, 0, 0}, 100.0f);
    SceneObject* other = Walker("Other", {0.7f, 0, 0}, 100.0f);
    auto* log = walker->AddComponent<ContactLog>();
    for (int i = 0; i < 20; ++i) Engine::Tick(STEP);   // both settle on the floor

    // Game code walks the walker into the other at 1 unit per second, writing its pose every frame.
    auto walk = [&](int frames) {
        float startOther = other->localPosition.x;
        for (int i = 0; i < frames; ++i) {
            walker->localPosition.x += 1.0f * STEP;
            int playerStays = log->staysByTag["Player"], floorStays = log->staysByTag["Floor"];
            Engine::Tick(STEP);
            // The boxes start 0.1 apart and close in by 0.02 per frame, which takes about five
            // frames; from the seventh on both contacts must report in each step.
            if (i > 5) {
                EXPECT_EQ(log->staysByTag["Player"], playerStays + 1) << "frame " << i;
                EXPECT_EQ(log->staysByTag["Floor"], floorStays + 1) << "frame " << i;
            }
        }
        return other->localPosition.x - startOther;
    };
    float heavyMoved = walk(25);   // 0.5 units of walking against an equal weight
    other->GetComponent<Rigidbody>()->mass = 0.1f;
    float lightMoved = walk(25);   // 0.5 more units against a light one
    // If the other gave way freely it would move 0.5 minus the gap of 0.1, so less than 0.4 shows
    // that it resisted. The second walk starts in touch, hence nearly the full 0.5 there.
    EXPECT_LT(heavyMoved, 0.4f);
    EXPECT_GT(lightMoved, 0.45f) << "a light body gives way to a heavy walker";
    EXPECT_NEAR(walker->localPosition.y, 0.0f, 0.02f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsObjectAndPushesWithoutBeingPushed) {
    Floor();
    SceneObject* pusher = Walker("Pusher", {0, 0, 0}, 1.0f);
    pusher->GetComponent<Rigidbody>()->isKinematic = true;
    SceneObject* box = Walker("Box", {0.8f, 0, 0}, 50.0f);
    for (int i = 0; i < 10; ++i) Engine::Tick(STEP);
    float scripted = 0;
    for (int i = 0; i < 50; ++i) {
        pusher->localPosition.x += 0.02f;
        // Built from the same float additions as the pose, so the two can be compared for exact
        // equality; 0.02f times the frame number could round differently.
        scripted += 0.02f;
        Engine::Tick(STEP);
        EXPECT_EQ(pusher->localPosition.x, scripted) << "never pushed back";
        EXPECT_FLOAT_EQ(pusher->localPosition.y, 0.0f);
    }
    EXPECT_GT(box->localPosition.x, 1.5f);
}

TEST_F(PhysicsTest, CallbacksMayDestroyWhatTheyTouch) {
    Floor();
    SceneObject* eater = Walker("Eater", {0, 0, 0}, 100.0f);
    auto* log = eater->AddComponent<ContactLog>();
    log->destroyOtherOnEnter = true;
    for (int i = 0; i < 10; ++i) Engine::Tick(STEP);
    ASSERT_EQ(log->enters, 1);
    Food({0.1f, 1.5f, 0.1f}, 0.0f);
    for (int i = 0; i < 60; ++i) Engine::Tick(STEP);
    EXPECT_EQ(log->enters, 2);
    EXPECT_EQ(log->enterTags.back(), "Bait");
    EXPECT_EQ(SceneObject::Find("Food"), nullptr);
    EXPECT_EQ(PhysicsWorld::BodyCount(), 2) << "the floor and the eater";
}

// The zone spans y from 2 to 3 and the food falls through it from 5. Both sides hear of the enter
// and exit, and no hit entry names the zone.
TEST_F(PhysicsTest, TriggersReportOverlapsAndPushNothing) {
    struct TriggerLog : Component, PhysicsListener {
        std::vector<std::string> events;
        void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.GetSceneObject()->GetName()); }
        void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.GetSceneObject()->GetName()); }
        void OnCollisionEnter(const Collision& c) override { events.push_back("hit " + c.gameObject->GetName()); }
    };
    Floor();
    SceneObject* zone = Cube("Zone", {0, 2.5f, 0}, 1.0f);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    SceneObject* food = Food({0, 5, 0}, 0.0f);
    auto* foodLog = food->AddComponent<TriggerLog>();
    for (int i = 0; i < 100; ++i) Engine::Tick(STEP);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Food", "exit Food"}));
    EXPECT_EQ(foodLog->events, (std::vector<std::string>{"enter Zone", "exit Zone", "hit Floor"}));
    EXPECT_NEAR(food->localPosition.y, 0.0f, 0.01f) << "fell through the trigger to the floor";
}

TEST_F(PhysicsTest, BodyCarriesTheCollidersOfItsChildren) {
    Floor();
    SceneObject* cart = SceneObject::Create("Cart");
    cart->localPosition = {0, 2, 0};
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    // Each wheel is 0.5 high and centred 0.25 above the cart's pivot, so its bottom is level with
    // the pivot and the resting cart reads y = 0.
    SceneObject* left = Cube("Left", {-1, 0.25f, 0}, 0.5f);
    SceneObject* right = Cube("Right", {1, 0.25f, 0}, 0.5f);
    // False keeps the local pose, so the wheels move up to the cart at y = 2; keeping the world
    // pose would leave them near the floor.
    left->SetParent(cart, false);
    right->SetParent(cart, false);
    for (int i = 0; i < 80; ++i) Engine::Tick(STEP);
    EXPECT_NEAR(cart->localPosition.y, 0.0f, 0.01f) << "rests on both wheels";
    EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{1, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.gameObject(), right);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 5, 0}, {0, -1, 0}}, hit, 4.9f)) << "nothing between the wheels";
}

TEST_F(PhysicsTest, LongFramesRunSeveralStepsUpToTheCap) {
    Floor();
    int64_t start = PhysicsWorld::StepCount();
    Engine::Tick(0.1f);
    EXPECT_EQ(PhysicsWorld::StepCount() - start, 5);
    // Time short of a full step is carried over: two ticks of 0.01 make one step. The 5 seconds
    // below would be 250 steps without the cap.
    Engine::Tick(0.01f);
    Engine::Tick(0.01f);
    EXPECT_EQ(PhysicsWorld::StepCount() - start, 6);
    Engine::Tick(5.0f);
    EXPECT_EQ(PhysicsWorld::StepCount() - start, 6 + PhysicsWorld::maxStepsPerFrame);
}

// The cubes' front faces lie at z = -0.5, 3.5 and 7.5. For the level rays that start at z = -10
// this gives distances of 9.5, 13.5 and 17.5, the numbers behind several checks below.
class PhysicsRayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Three cubes one behind the other, seen from a camera up and behind.
        near = Cube("Near", {0, 1, 0});
        middle = Cube("Middle", {0, 1, 4});
        far = Cube("Far", {0, 1, 8});
        Floor();
        cameraPos = {0, 3, -10};
        // Aims at the middle of the near cube's front face, so cameraPos has to be set before
        // this.
        toNear = Ray{cameraPos, glm::normalize(glm::vec3(0, 1, -0.5f) - cameraPos)};
    }
    void TearDown() override {
        // The layer names are not part of the scene, so those a test added are cleared here for
        // the next one.
        Layers::ResetToBuiltIn();
        EngineTest::TearDown();
    }
    SceneObject *near = nullptr, *middle = nullptr, *far = nullptr;
    glm::vec3 cameraPos{0.0f};
    Ray toNear;
};

TEST_F(PhysicsRayTest, RayFromTheCameraPicksTheNearestCube) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(toNear, hit, 100.0f));
    EXPECT_EQ(hit.gameObject(), near);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, glm::length(hit.point - cameraPos), 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsRayTest, RayThroughAScreenPointHitsWhatHidesTheCubeBehind) {
    int width = Screen::width, height = Screen::height;
    Screen::SetSize(720, 1280);
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->localPosition = cameraPos;
    cameraObject->LookAt({0, 1, 0});
    Camera* camera = cameraObject->AddComponent<Camera>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(glm::vec2(360, 640)), hit, 100.0f));
    EXPECT_EQ(hit.gameObject(), near);
    // The line to this point passes over the near cube, at y = 1.72 above its back edge against a
    // top of 1.5. At the middle cube's front it has sunk to 1.35, inside the 0.5 to 1.5 of that
    // cube, and is stopped there.
    glm::vec3 behind = camera->WorldToScreenPoint({0, 0.8f, 8});   // low on the far cube
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(behind), hit, 100.0f));
    EXPECT_EQ(hit.gameObject(), middle) << "the nearest cube on the way counts";
    Screen::SetSize(width, height);
}

TEST_F(PhysicsRayTest, LengthMaskAndAllHits) {
    Ray along{{0, 1, -10}, {0, 0, 1}};
    auto all = Physics::RaycastAll(along, 100.0f);
    // Hits come sorted by distance. The ray runs level at y = 1 and so misses the floor.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject(), near);
    EXPECT_EQ(all[1].gameObject(), middle);
    EXPECT_EQ(all[2].gameObject(), far);
    EXPECT_NEAR(all[1].distance, 13.5f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast(along, 9.0f)) << "too short to reach the first cube";
    EXPECT_EQ(Physics::RaycastAll(along, 14.0f).size(), 2u);

    int hidden = Layers::Ensure("TestHidden");
    near->SetLayer(hidden);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(along, hit, 100.0f, ~Layers::Bit(hidden)));
    EXPECT_EQ(hit.gameObject(), middle);
    ASSERT_TRUE(Physics::Raycast(along, hit, 100.0f, Layers::Bit(hidden)));
    EXPECT_EQ(hit.gameObject(), near);
    near->SetLayer(Layers::IGNORE_RAYCAST);
    ASSERT_TRUE(Physics::Raycast(along, hit));
    EXPECT_EQ(hit.gameObject(), middle) << "\"Ignore Raycast\" is left out by default";
}

TEST_F(PhysicsRayTest, CollidersFollowTheirObjectsAndTheirScale) {
    Ray along{{0, 1, -10}, {0, 0, 1}};
    RaycastHit hit;
    // No tick comes before the query, so the query itself has to see the new pose: front face at z
    // = 1.5, distance 11.5.
    near->localPosition = {0, 1, 2};   // moved by game code, same frame
    ASSERT_TRUE(Physics::Raycast(along, hit));
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    Engine::Tick(STEP);
    // Three times the size puts the front face 1.5 before the centre at z = 2, so at 0.5, and the
    // distance shrinks by 1.
    near->localScale = glm::vec3(3.0f);
    Engine::Tick(STEP);
    ASSERT_TRUE(Physics::Raycast(along, hit));
    EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
    near->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(along, hit));
    EXPECT_EQ(hit.gameObject(), middle) << "an inactive object is out of the world";
}

TEST_F(PhysicsRayTest, HitsOnBodiesAndMeshes) {
    SceneObject* ball = Cube("Body", {0, 1, -5}, 0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    SceneObject* sheet = SceneObject::Create("Sheet");
    sheet->localPosition = {0, 6, 0};
    sheet->AddComponent<MeshCollider>(QuadMesh(2.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.gameObject(), ball);
    EXPECT_EQ(hit.rigidbody, rb);
    ASSERT_TRUE(Physics::Raycast(Ray{{0.5f, 20, 0.5f}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.gameObject(), sheet);
    EXPECT_NEAR(hit.distance, 14.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The ray crosses y = 6 well within its length and all layers are in the mask, so the side it
    // comes from is what makes it miss.
    EXPECT_FALSE(Physics::Raycast(Ray{{0.5f, 3, 0.5f}, {0, 1, 0}}, hit, 5.0f, Layers::EVERYTHING))
        << "a sheet's back face is not hit";
}

TEST_F(PhysicsRayTest, BoxSweepReturnsEveryHitIncludingWhatItStartsIn) {
    // A box of half size 1.5 swept from just before the near cube towards the far one.
    auto hits = Physics::BoxCastAll({0, 1, -1}, glm::vec3(1.5f), {0, 0, 1}, glm::quat(1, 0, 0, 0), 8.0f);
    std::vector<SceneObject*> objects;
    for (auto& h : hits) objects.push_back(h.gameObject());
    ASSERT_EQ(hits.size(), 4u);   // the floor too: the box starts in it
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_NE(std::find(objects.begin(), objects.end(), near), objects.end());
    EXPECT_NE(std::find(objects.begin(), objects.end(), middle), objects.end());
    EXPECT_NE(std::find(objects.begin(), objects.end(), far), objects.end());
    EXPECT_NEAR(hits.back().distance, 7.0f, 0.02f);
    EXPECT_EQ(hits.back().gameObject(), far);

    int hidden = Layers::Ensure("TestHidden");
    middle->SetLayer(hidden);
    far->SetLayer(hidden);
    // Raised to y = 2.8 the box reaches down to 1.3, which overlaps the cubes' tops by 0.2 and
    // clears the floor. It still starts in the near cube, which the mask leaves out.
    hits = Physics::BoxCastAll({0, 2.8f, -1}, glm::vec3(1.5f), {0, 0, 1}, glm::quat(1, 0, 0, 0), 8.0f, Layers::Bit(hidden));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), middle);
    EXPECT_EQ(hits[1].gameObject(), far);
    EXPECT_NEAR(hits[0].distance, 3.0f, 0.02f);
}
