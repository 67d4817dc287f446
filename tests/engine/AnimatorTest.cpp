/*
 * Plays the Animator frame by frame through Engine::Tick and checks its states, cross-fades,
 * triggers and speeds after the ticks. Each test hands a controller to the fixture's Make, which
 * builds a bunny, a model carrying the animator, and a child carrying a recorder. The animator
 * finds that child as an AnimationPlayer and tells it the pose of the frame, so the tests can
 * compare what the animator reports with what it sends out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
constexpr float FRAME = 0.05f;

// A procedural animation on a child of the animator's object: remembers what it was told.
struct PoseRecorder : Component, AnimationPlayer {
    struct Seen {
        std::string played, fading;
        float weight;
    };
    // One entry for each ApplyAnimation call, so its size also counts the calls.
    std::vector<Seen> seen;
    void ApplyAnimation(const Animator& a) override { seen.push_back({a.PlayedState(), a.FadingState(), a.BlendWeight()}); }
};

class AnimatorTest : public EngineTest {
protected:
    // Must be called before animator or recorder is used, as both are null until then. The scene
    // objects hold the components; the fixture only points at them.
    Animator* Make(AnimatorController controller) {
        SceneObject* bunny = SceneObject::Create("Bunny");
        SceneObject* model = SceneObject::Create("Model", bunny);
        animator = model->AddComponent<Animator>();
        animator->SetController(std::make_shared<AnimatorController>(std::move(controller)));
        recorder = SceneObject::Create("Armature", model)->AddComponent<PoseRecorder>();
        return animator;
    }
    Animator* animator = nullptr;
    PoseRecorder* recorder = nullptr;
};
}   // namespace

TEST_F(AnimatorTest, TriggerCrossFadesIntoTheNamedState) {
    Make(AnimatorController::TriggeredStates({"Idle", "Walk", "Run", "Eat"}, 1.0f, 0.2f));
    Engine::Tick(FRAME);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsInTransition());

    animator->SetTrigger("Walk");
    Engine::Tick(FRAME);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "the old state plays on while it fades out";
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("Walk"));
    EXPECT_FALSE(animator->IsTriggerSet("Walk")) << "the transition used the trigger up";
    ASSERT_FALSE(recorder->seen.empty());
    // The recorder is told the incoming state as the played one, while GetCurrentStateName still
    // gives the outgoing one until the fade ends.
    EXPECT_EQ(recorder->seen.back().played, "Walk");
    EXPECT_EQ(recorder->seen.back().fading, "Idle");
    // One tick into the fade: 0.05 / 0.2 = 0.25.
    EXPECT_NEAR(recorder->seen.back().weight, 0.25f, 1e-4f);

    // Three more ticks bring the fade to its full 0.2 seconds.
    for (int i = 0; i < 3; ++i) Engine::Tick(FRAME);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    // Walk's time has run since the fade began, not since it ended: 4 ticks of 0.05 make 0.2.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
    EXPECT_EQ(recorder->seen.back().fading, "");
    EXPECT_EQ(recorder->seen.back().weight, 1.0f);
    EXPECT_EQ(recorder->seen.size(), 5u) << "told once per frame";

    // A walker's sync: fire only when the state differs and nothing is fading.
    int fired = 0;
    for (int i = 0; i < 20; ++i) {
        // Both checks are needed. During the fade the current state is still Walk, so the name
        // alone would fire the trigger again on each of those frames.
        if (!animator->GetCurrentAnimatorStateInfo().IsName("Eat") && !animator->IsInTransition()) {
            animator->SetTrigger("Eat");
            ++fired;
        }
        Engine::Tick(FRAME);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Eat");
}

TEST_F(AnimatorTest, FloatConditionsExitTimesAndPlaybackSpeed) {
    AnimatorController c;
    c.AddState("Idle", 1.0f);
    AnimatorState walk;
    walk.name = "Walk";
    walk.length = 1.0f;
    walk.speedParameter = "Speed";
    c.AddState(walk);
    c.AddState("Eat", 0.5f, false);
    c.AddTransition({"Idle", "Walk", {AnimatorCondition::Greater("Speed", 0.1f)}, 0.0f});
    c.AddTransition({"Walk", "Idle", {AnimatorCondition::Less("Speed", 0.1f)}, 0.0f});
    // An empty source name ties the transition to no single state; here it is taken from Idle.
    c.AddTransition({"", "Eat", {AnimatorCondition::Trigger("Eat")}, 0.0f});
    AnimatorTransition back{"Eat", "Idle", {}, 0.1f};
    // With no conditions, the exit time alone holds this transition back until Eat has played once
    // through.
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    c.AddTransition(back);
    Make(std::move(c));

    animator->SetFloat("Speed", 2.0f);
    Engine::Tick(FRAME);
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    // A fade of zero length is over in the tick that starts it, and Walk already advances in that
    // same tick.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 2.0f * FRAME, 1e-4f) << "Speed drives the walk";
    animator->speed = 0.5f;
    Engine::Tick(FRAME);
    // The two speeds multiply: 2.0 * 0.5 * 0.05 adds one more FRAME to the two already played.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 3.0f * FRAME, 1e-4f);
    animator->speed = 1.0f;
    animator->SetFloat("Speed", 0.0f);
    Engine::Tick(FRAME);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    animator->SetTrigger("Eat");
    int frames = 0;
    do {
        Engine::Tick(FRAME);
        ++frames;
    } while (animator->GetCurrentStateName() == "Eat" && !animator->IsInTransition() && frames < 100);
    // Eat lasts 0.5 seconds, so ten ticks bring it to its end and the eleventh starts the fade.
    // The limit of 100 keeps a meal that never ends from hanging the test.
    EXPECT_EQ(frames, 11) << "the meal plays to its end (10 frames), then fades back";
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f) << "a state that does not loop holds";
}

TEST_F(AnimatorTest, InactiveAnimatorsStandStill) {
    Make(AnimatorController::TriggeredStates({"Idle", "Run"}));
    animator->SetTrigger("Run");
    // Switches off the bunny, the parent of the model, so the animator stops through its parent
    // and not through its own object.
    animator->GetSceneObject()->GetParent()->SetActive(false);
    for (int i = 0; i < 5; ++i) Engine::Tick(FRAME);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Run")) << "a trigger waits until a transition uses it";
    animator->GetSceneObject()->GetParent()->SetActive(true);
    Engine::Tick(FRAME);
    EXPECT_TRUE(animator->IsInTransition());
}
