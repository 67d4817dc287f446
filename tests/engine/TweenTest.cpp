/*
 * Steps the engine by hand and checks what tweens have done to scene objects and plain values at
 * known moments. A test starts a tween or a sequence, advances time with Run, then compares the
 * value with the one worked out from the ease, the delay and the elapsed time. The tween list is
 * static and shared, so the fixture empties it before and after each of its tests. Many callbacks
 * capture locals by reference, so such a tween must be finished, killed or cleared before it could
 * run again without them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
// Clears the tweens after the base set-up and again before the base tear-down, so that nothing
// left by one test is stepped in the next or is still listed while the engine is taken down.
class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Clear();
    }
    void TearDown() override {
        Tweens::Clear();
        EngineTest::TearDown();
    }
    // Ticks until the given time is covered. The small slack stops rounding in the float sum from
    // adding one tick too many: 0.5 s in steps of 0.05 must give 10 ticks, even if the sum of ten
    // steps lands just under 0.5. The step must be above zero or the loop would not end.
    static void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) Engine::Tick(step);
    }
};

// The middle values follow from the usual formulas: InCubic is 0.5 cubed, 0.125, and OutCubic
// mirrors it as 1 - 0.125 = 0.875. InExpo is 2 to the power of -5, 0.03125.
TEST(EaseTable, PassesThroughItsPoints) {
    struct Case {
        Ease ease;
        float half;
    } cases[] = {
        {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},       {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InExpo, 0.03125f},     {Ease::OutExpo, 0.96875f},
        {Ease::InOutBack, 0.5f}, {Ease::InOutSine, 0.5f},  {Ease::OutBounce, 0.765625f}, {Ease::InBack, -0.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        // The tolerance is wider at the start than elsewhere because an exponential curve may
        // begin at 2 to the power of -10, about 0.00098, and not at exactly zero.
        EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-4f);
        EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), 1.0f, 1e-5f);
    }
    // Back curves overshoot; the in-out one below 0 early and above 1 late.
    EXPECT_LT(EvaluateEase(Ease::InOutBack, 0.2f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::InOutBack, 0.8f), 1.0f);
    // The elastic curve shoots past its end early on and then swings around it.
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(TweenTest, MovesToTheEndAndCallsBackOnce) {
    SceneObject* o = SceneObject::Create("o");
    int done = 0;
    Tween t = Tweens::LocalMove(o, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Run(0.5f);
    EXPECT_NEAR(o->localPosition.x, 5.0f, 1e-3f);
    EXPECT_TRUE(t.IsActive());
    // Runs half a second past the end, so a callback fired on each later tick, or a value drifting
    // on, would show in the checks below.
    Run(1.0f);
    EXPECT_FLOAT_EQ(o->localPosition.x, 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The first 0.25 s lies inside the delay, so the scale set by hand stays. The next run uses up the
// delay and then half of the tween: 1.5 + (2 - 1.5) * 0.5 = 1.75. A start value taken at creation
// would give 1.5 instead.
TEST_F(TweenTest, DelayTakesTheStartValueWhenItStarts) {
    SceneObject* o = SceneObject::Create("o");
    Tweens::Scale(o, 2.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    o->localScale = glm::vec3(1.5f);   // changed during the delay: the tween starts from here
    Run(0.25f + 0.5f);
    EXPECT_NEAR(o->localScale.x, 1.75f, 1e-3f);
}

// The two appended scales fill 0 to 0.1 and 0.1 to 0.2. The inserted move runs beside them from
// 0.05 to 0.25 and so lengthens the sequence to 0.25, which is where the appended callback then
// lands.
TEST_F(TweenTest, SequenceRunsStepsInsertsAndCallbacksInOrder) {
    SceneObject* o = SceneObject::Create("o");
    std::vector<std::string> log;
    Tween seq = Tweens::Sequence(o);
    seq.Append(Tweens::Scale(o, 1.1f, 0.1f).OnComplete([&] { log.push_back("up"); }))
        .Append(Tweens::Scale(o, 1.0f, 0.1f).OnComplete([&] { log.push_back("down"); }))
        .InsertCallback(0.15f, [&] { log.push_back("insert"); })
        .Insert(0.05f, Tweens::LocalMove(o, {0, 5, 0}, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("end"); })
        .OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.25f);
    Run(0.1f, 0.01f);
    EXPECT_NEAR(o->localScale.x, 1.1f, 1e-3f);
    // At 0.1 s the move has run for 0.05 of its 0.2 s, a quarter of the way to 5, which is 1.25.
    EXPECT_NEAR(o->localPosition.y, 1.25f, 0.05f);
    Run(0.3f, 0.01f);
    // The events fall at 0.1, 0.15, 0.2 and 0.25 s, and the sequence's own completion comes after
    // its last callback although both are due at the same time.
    EXPECT_EQ(log, (std::vector<std::string>{"up", "insert", "down", "end", "complete"}));
    EXPECT_NEAR(o->localScale.x, 1.0f, 1e-5f);
    EXPECT_NEAR(o->localPosition.y, 5.0f, 1e-5f);
}

// Each case gets a new object, so each starts from scale 1 and a loop covers the 0.3 down to 0.7.
TEST_F(TweenTest, LoopsEndOnTheRightValue) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    } cases[] = {
        {10, LoopType::Yoyo, 1.0f},   // back and forth ten times: home again
        {3, LoopType::Yoyo, 0.7f},    // odd count: ends away
        {3, LoopType::Restart, 0.7f},
        {3, LoopType::Incremental, 0.1f},   // 1 → 0.7 → 0.4 → 0.1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        SceneObject* o = SceneObject::Create("mark");
        bool done = false;
        Tweens::Scale(o, 0.7f, 0.05f).SetLoops(c.loops, c.type).OnComplete([&] { done = true; });
        // The extra 0.2 s makes sure the tween has ended within this pass, since its callback
        // writes to a local that is gone in the next one.
        Run(0.05f * float(c.loops) + 0.2f, 0.01f);
        EXPECT_TRUE(done);
        EXPECT_NEAR(o->localScale.x, c.end, 1e-5f);
    }
}

TEST_F(TweenTest, EndlessSequenceRestartsFromItsFirstStep) {
    SceneObject* o = SceneObject::Create("o");
    Tween seq = Tweens::Sequence(o);
    seq.Append(Tweens::Scale(o, {1, 0.8f, 1}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(o, {1, 1, 1}, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1);
    Run(10.25f, 0.05f);   // ten loops and a quarter: half way down again
    // Ten loops of 1 s bring the scale back to 1. The remaining 0.25 s is half of the first step
    // from 1 to 0.8, giving 0.9.
    EXPECT_NEAR(o->localScale.y, 0.9f, 1e-3f);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(TweenTest, IncrementalSpinTurnsFullCircles) {
    SceneObject* o = SceneObject::Create("o");
    o->SetLocalEulerAngles({0, 180, 0});
    // The rotation is added to the starting one, and each loop goes on from where the last ended.
    // One turn takes 3 s, so the last 0.75 s adds 90 degrees to the initial 180: the angle reads
    // 270.
    Tweens::LocalRotate(o, {0, 360, 0}, 3.0f, RotateMode::Add).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Run(3.0f * 4 + 0.75f, 0.05f);   // four turns and a quarter
    EXPECT_NEAR(o->GetLocalEulerAngles().y, 270.0f, 0.1f);
    // A turn written as Euler numbers goes all the way round.
    SceneObject* label = SceneObject::Create("label");
    // As an orientation, 720 degrees equals the starting one, so a blend along the shortest way
    // would not move at all. The Euler numbers themselves have to be tweened.
    Tweens::LocalRotate(label, {720, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.25f, 0.05f);
    glm::vec3 up = label->localRotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, -1.0f, 1e-3f);   // a quarter of two turns: upside down
}

// Half way through, the object is half way along x and at the top of its arc, 5 above the straight
// path. The second run goes past the end, so it must stay on the landing point.
TEST_F(TweenTest, JumpArcsAndLands) {
    SceneObject* o = SceneObject::Create("food");
    Tweens::Jump(o, {10, 0, 0}, 5.0f, 1, 1.0f).SetEase(Ease::Linear);
    Run(0.5f, 0.05f);
    EXPECT_NEAR(o->GetPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(o->GetPosition().y, 5.0f, 1e-3f);
    Run(0.6f, 0.05f);
    EXPECT_NEAR(o->GetPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(o->GetPosition().x, 10.0f, 1e-5f);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTarget) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    int completed = 0;
    Tweens::LocalMove(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tween seq = Tweens::Sequence();
    seq.Append(Tweens::Scale(a, 3.0f, 1.0f));   // a step of an untargeted sequence is stopped too
    Tweens::LocalMove(b, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    float value = 0;
    int key = 0;
    // The address of the local serves only as an identity to kill by; the tween reads and writes
    // the value through the two functions.
    Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, &key).SetEase(Ease::Linear);
    Run(0.5f);
    // Two are counted: the move on the object itself and the scale step inside the sequence that
    // has no target.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_EQ(Tweens::Kill(&key), 1);
    glm::vec3 scale = a->localScale;
    float x = a->localPosition.x;
    Run(1.0f);
    EXPECT_EQ(a->localScale, scale);
    EXPECT_EQ(a->localPosition.x, x);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(b->localPosition.x, 1.0f);
    // A plain kill leaves the values where they were and does not report completion.
    EXPECT_EQ(completed, 0);
    // complete = true: end value and callback.
    Tweens::LocalMove(a, {7, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tweens::Kill(a, true);
    // The end value is there straight after the kill, without another tick.
    EXPECT_FLOAT_EQ(a->localPosition.x, 7.0f);
    EXPECT_EQ(completed, 1);
}

// A component whose value is tweened; it records writes after its death, which must not happen.
struct Gauge : Component {
    float value = 0;
};

// Three kinds of link to the object are covered: a tween keyed by its component, one on the object
// itself, and a step inside a sequence without a target. All of them must go with the object, and
// none may report completion.
TEST_F(TweenTest, DestroyedTargetIsNeverTouched) {
    SceneObject* o = SceneObject::Create("o");
    Gauge* gauge = o->AddComponent<Gauge>();
    bool gaugeWritten = false, done = false;
    Tweens::Float([gauge] { return gauge->value; },
                  [gauge, &gaugeWritten](float v) {
                      gauge->value = v;
                      gaugeWritten = true;
                  },
                  1.0f, 1.0f, gauge)
        .OnComplete([&] { done = true; });
    Tweens::Scale(o, 2.0f, 1.0f);
    Tween seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMove(o, {1, 1, 1}, 1.0f)).AppendCallback([] {});
    Run(0.2f);
    SceneObject::Destroy(o);
    Engine::Tick(0.05f);   // still there this frame; gone at its end
    // Reset only after this tick, because a write during the object's last frame is still allowed.
    gaugeWritten = false;
    Run(1.5f);   // would write to freed memory (caught by the sanitizer build)
    EXPECT_FALSE(gaugeWritten);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// With the time scale at zero only the tween set to unscaled time moves. Once the scale is back at
// 1 the other one catches up, which also shows that an inactive object does not hold its tween.
TEST_F(TweenTest, RunsOnInactiveObjectsAndUnscaledWhenAsked) {
    SceneObject* o = SceneObject::Create("o");
    o->SetActive(false);
    SceneObject* p = SceneObject::Create("p");
    Tweens::LocalMove(o, {1, 0, 0}, 0.5f);
    Tweens::LocalMove(p, {1, 0, 0}, 0.5f).SetUpdate(true);
    Time::timeScale = 0;
    Run(1.0f);
    EXPECT_FLOAT_EQ(o->localPosition.x, 0.0f);   // paused time
    EXPECT_FLOAT_EQ(p->localPosition.x, 1.0f);
    Time::timeScale = 1;
    Run(1.0f);
    EXPECT_FLOAT_EQ(o->localPosition.x, 1.0f);   // inactive, still moved
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    SceneObject* o = SceneObject::Create("o");
    Tween second;
    // The callback kills its own target's tweens, starts a new one and adds a hundred more while
    // the engine is still stepping the list. References into the pool held across the callback
    // would be left dangling if its storage moved. The new tween must survive this and reach 2.
    Tweens::LocalMove(o, {1, 0, 0}, 0.1f).OnComplete([&] {
        Tweens::Kill(o);
        second = Tweens::LocalMove(o, {2, 0, 0}, 0.1f).SetEase(Ease::Linear);
        for (int i = 0; i < 100; ++i) Tweens::Float([] { return 0.0f; }, [](float) {}, 1.0f, 0.1f);   // the pool grows
    });
    Run(0.5f);
    EXPECT_FLOAT_EQ(o->localPosition.x, 2.0f);
    EXPECT_FALSE(second.IsActive());
}
}   // namespace
