/*
 * Plays the showroom scene headless and checks three things in one running game: the bunnies'
 * motions, the counting balances and a dialog closed by touch. The order matters, because the
 * balances are read once while counting, again a second later, and measured only after they have
 * stopped.
 */
#include "app/startup/HeadlessGame.h"
#include "assets/models/BunnyAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ShowroomScene.h"
#include "tests/scenario/ScenarioSupport.h"

using Showroom = ScenarioTest;

TEST_F(Showroom, BunniesMoveCoinsCountAndTheDialogCloses) {
    HeadlessGame game(dataDir);
    game.SetScene(ShowroomScene::NAME);
    game.RunSeconds(1.0f);

    auto motions = [] {
        std::vector<std::string> out;
        for (auto* a : Engine::FindComponents<BunnyAnimation>()) out.push_back(a->CurrentMotion());
        // Sorted so that the comparison does not depend on the order in which the components are
        // found.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(motions(), (std::vector<std::string>{"Eat", "Idle", "Walk"}));

    std::vector<std::string> amounts;
    for (auto* t : Engine::FindComponents<Text>())
        if (t->GetSceneObject()->GetName() == "Amount") amounts.push_back(t->text);
    ASSERT_EQ(amounts.size(), 3u);
    game.RunSeconds(1.0f);
    // Counts the texts that match none of the three earlier ones, so old and new need not be
    // paired up.
    int changed = 0;
    for (auto* t : Engine::FindComponents<Text>())
        if (t->GetSceneObject()->GetName() == "Amount")
            changed += std::find(amounts.begin(), amounts.end(), t->text) == amounts.end();
    EXPECT_EQ(changed, 3) << "the three balances count";
    game.RunSeconds(0.6f);   // the counts are at their targets
    for (auto* t : Engine::FindComponents<Text>())
        if (t->GetSceneObject()->GetName() == "Amount") {
            EXPECT_EQ(t->LineCount(), 1) << t->text;
            // The width is checked on the final amounts; 0.01 allows for float rounding.
            EXPECT_LE(t->GetPreferredSize().x, RectTransform::Of(t->GetSceneObject())->GetRect().z + 0.01f) << t->text;
        }

    SceneObject* dialog = SceneObject::Find("Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->FindChild("Japanese")->GetComponent<Text>()->text, "うさぎの島へようこそ！");
    EXPECT_EQ(dialog->FindChild("Chinese")->GetComponent<Text>()->text, "歡迎來到兔兔島！");
    glm::vec2 ok = dialog->FindChild("OkButton")->GetComponent<RectTransform>()->GetScreenCenter();
    Input::InjectTouch(0, TouchPhase::Began, ok);
    // Press and release fall in separate frames, so the button sees the touch begin before it
    // ends.
    game.RunFrames(1);
    Input::InjectTouch(0, TouchPhase::Ended, ok);
    game.RunFrames(2);
    EXPECT_FALSE(dialog->ActiveSelf()) << "the button closes the dialog";
    EXPECT_GT(game.Renderer().DrawCount(), 0);
}
