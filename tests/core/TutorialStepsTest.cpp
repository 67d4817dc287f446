// The tutorial's table: what a restart may go back to, and how pages and timers hand over.
#include <gtest/gtest.h>

#include "game/core/TutorialSteps.h"

namespace TS = TutorialSteps;

TEST(TutorialSteps, EveryRestartLandsOnARepeatableActionAndNeverBeforeAPaymentItPassed) {
    for (int s = 0; s < TS::COUNT; ++s) {
        const int r = TS::ResumeStep(s);
        ASSERT_GE(r, 0) << s;
        ASSERT_LT(r, TS::COUNT) << s;
        // Wait steps open no page and start no timer, so a restart on one would have nothing of
        // its own to move it on.
        EXPECT_FALSE(TS::At(r).wait) << s << " resumes at the wait step " << r;
        // Resuming must settle in one go: the step resumed at resumes at itself.
        EXPECT_EQ(TS::ResumeStep(r), r) << s << " resumes at " << r << ", which would resume elsewhere";
        // A payment is repeated when the restart goes back to it or before it from a later step.
        // Restarting on the paying step itself is allowed, hence paid < s.
        for (int paid : {TS::GRANT_STEP, TS::END_REWARD_STEP})
            EXPECT_FALSE(r <= paid && paid < s) << "a restart at " << s << " would pay step " << paid << " again";
        if (r > s) {
            EXPECT_FALSE(TS::At(s).dialog >= 0 || TS::At(s).timer > 0) << s << " skips ahead past a page or timer";
        }
    }
    EXPECT_EQ(TS::ResumeStep(150), 150);
    EXPECT_EQ(TS::ResumeStep(140), TS::END_STEP);
}

TEST(TutorialSteps, EachPageAndTimerIsWaitedForByTheNextStep) {
    int opened[19] = {};
    for (int s = 0; s < TS::COUNT; ++s) {
        const TutorialStep& row = TS::At(s);
        if (row.wait) {
            EXPECT_EQ(row.dialog, -1) << s;
            EXPECT_EQ(row.timer, 0.0f) << s;
            continue;
        }
        if (row.dialog >= 0) {
            // Must stop the test here, because dialog is the index into opened on the next line.
            ASSERT_LT(row.dialog, 19) << s;
            ++opened[row.dialog];
        }
        // A page's OK and a timer each advance once: the step after must wait for them.
        if (row.dialog >= 0 || row.timer > 0 || row.action == TutorialAction::EndDialog) {
            EXPECT_TRUE(TS::At(s + 1).wait) << "step " << s + 1 << " after " << s;
        }
        // With both, the step would be advanced twice, once by the OK and once by the timer.
        EXPECT_FALSE(row.dialog >= 0 && row.timer > 0) << s;
    }
    // Exactly once: no page is left out and none is shown twice.
    for (int n = 0; n < 19; ++n) EXPECT_EQ(opened[n], 1) << "page " << n;
    EXPECT_EQ(TS::At(TS::END_STEP).action, TutorialAction::Finish);
    EXPECT_EQ(TS::At(TS::GRANT_STEP).action, TutorialAction::Grant);
}
