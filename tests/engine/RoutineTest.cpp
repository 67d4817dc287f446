/*
 * Drives coroutines and delayed calls through MainLoop with a fixed step of 0.1 seconds, so frame
 * counts stand for times: ten frames are one second. Sequencer::Main goes through several kinds of
 * wait and logs a line after each, so the log tells how far it has come. The later tests check
 * what ends a routine or a scheduled call, such as hiding, cancelling or destroying the owner.
 */
#include <string>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/sched/RoutineRunner.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
struct Sequencer : Component {
    std::vector<std::string> steps;
    bool gate = false;

    Routine Child() {
        steps.push_back("child start");
        co_await WaitFrame{};
        steps.push_back("child end");
    }
    Routine Main() {
        steps.push_back("start");
        co_await WaitSeconds{1.0f};
        // Rounded to tenths, because adding 0.1 ten times in floating point need not give 1
        // exactly.
        steps.push_back("after 1s at " + std::to_string(int(Time::time * 10 + 0.5f)));
        co_await WaitUntil{[this] { return gate; }};
        steps.push_back("gate");
        // The child starts within the same frame, and Main goes on in the frame in which the child
        // ends.
        co_await Child();
        steps.push_back("after child");
        co_await WaitEndOfFrame{};
        steps.push_back("end of frame");
    }
};
}   // namespace

using RoutineTest = EngineTest;

TEST_F(RoutineTest, WaitsForSecondsConditionsChildrenAndTheEndOfTheFrame) {
    auto* s = SceneObject::Create("S")->AddComponent<Sequencer>();
    MainLoop runner(MainLoop::Step::Fixed(0.1f));
    s->StartRoutine(s->Main());
    EXPECT_EQ(s->steps, std::vector<std::string>{"start"}) << "a routine runs to its first wait at once";
    runner.RunFrames(9);
    EXPECT_EQ(s->steps.size(), 1u);
    runner.RunFrames(1);
    ASSERT_EQ(s->steps.size(), 2u);
    EXPECT_EQ(s->steps[1], "after 1s at 10");
    runner.RunFrames(3);
    EXPECT_EQ(s->steps.size(), 2u);
    s->gate = true;
    runner.RunFrames(1);
    EXPECT_EQ(s->steps.back(), "child start");
    // The child's WaitFrame ends here, and since WaitEndOfFrame ends within the same frame, the
    // last three entries arrive together.
    runner.RunFrames(1);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"start", "after 1s at 10", "gate", "child start", "child end",
                                                  "after child", "end of frame"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
    MainLoop runner(MainLoop::Step::Fixed(0.1f));
    SceneObject* o = SceneObject::Create("O");
    auto* s = o->AddComponent<Sequencer>();
    int id = s->StartRoutine(s->Main());
    EXPECT_TRUE(RoutineRunner::IsRunning(id));
    o->SetActive(false);
    EXPECT_FALSE(RoutineRunner::IsRunning(id)) << "hiding the owner stops its routines";
    o->SetActive(true);
    // Twice the one-second wait passes, so a routine that had merely been paused would have logged
    // its next line.
    runner.RunFrames(20);
    EXPECT_EQ(s->steps.size(), 1u);

    int second = s->StartRoutine(s->Main());
    SceneObject::Destroy(o);
    runner.RunFrames(2);
    EXPECT_FALSE(RoutineRunner::IsRunning(second));
    EXPECT_EQ(RoutineRunner::Count(), 0u) << "the frames of dead routines are freed";
}

TEST_F(RoutineTest, ScheduledCallsSurviveHidingAndCanBeCancelledByName) {
    MainLoop runner(MainLoop::Step::Fixed(0.1f));
    SceneObject* o = SceneObject::Create("O");
    auto* c = o->AddComponent<Sequencer>();
    int fired = 0;
    // The amounts 1, 10, 100 and 1000 let the single sum tell which calls ran.
    c->Schedule("DelayClose", 1.0f, [&] { ++fired; });
    c->Schedule("IdleAnimation", 2.0f, [&] { fired += 10; });
    EXPECT_TRUE(c->IsScheduled("DelayClose"));
    o->SetActive(false);
    runner.RunFrames(10);
    EXPECT_EQ(fired, 1) << "a scheduled call runs while its owner is hidden";
    EXPECT_FALSE(c->IsScheduled("DelayClose"));
    c->Cancel("IdleAnimation");
    runner.RunFrames(20);
    EXPECT_EQ(fired, 1);

    c->Schedule("Later", 0.5f, [&] { fired += 100; });
    c->Schedule("Also", 0.5f, [&] { fired += 100; });
    c->CancelAll();
    // Made after CancelAll, so destroying the owner is what has to end it.
    c->Schedule("Last", 0.5f, [&] { fired += 1000; });
    SceneObject::Destroy(o);
    runner.RunFrames(10);
    EXPECT_EQ(fired, 1) << "cancel all, then destruction, end every call";
}

TEST_F(RoutineTest, MemberFunctionsCanBeScheduledByName) {
    struct Toast : Component {
        bool hidden = false;
        void Hide() { hidden = true; }
    };
    auto* t = SceneObject::Create("T")->AddComponent<Toast>();
    t->Schedule("Hide", 0.2f, &Toast::Hide);
    // Two frames of 0.1 just reach the delay of 0.2.
    MainLoop(MainLoop::Step::Fixed(0.1f)).RunFrames(2);
    EXPECT_TRUE(t->hidden);
}
