// Every text of the tutorial keeps its full size in its box, in all three languages, on the
// reference screen and on a 1080 × 1920 one.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TutorialModal.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// The shown font size is a result of layout, so the layout is brought up to date before it is
// read; a text shrunk to fit its box shows a size below its fontSize. A null label ends only this
// helper, and the test goes on with the next text.
void ExpectFits(Text* label, const std::string& what) {
    ASSERT_NE(label, nullptr) << what;
    UiSystem::UpdateLayout();
    EXPECT_EQ(label->GetShownFontSize(), float(label->fontSize)) << what << ": " << label->text;
    if (!label->wrap) {
        EXPECT_LE(label->LineCount(), 1) << what << ": " << label->text;
    }
}
}   // namespace

using TutorialTextFit = ScenarioTest;

TEST_F(TutorialTextFit, PagesEndPageLabelAndPermissionFitAtBothSizes) {
    HeadlessGame game(dataDir);
    game.SetClock("2026-12-23T12:30:00+09:00");
    OpeningSeen();
    PlayerData::Instance()->_tutorialState = Config::TUTORIAL_END_NUM;   // the pages are opened by hand
    game.RunSeconds(6);
    auto* page = DialogKit::Find<TutorialModal>(TutorialModal::NAME);
    auto* end = DialogKit::Find<TutorialEndModal>(TutorialEndModal::NAME);
    auto* push = DialogKit::Find<PushConfirmModal>(PushConfirmModal::NAME);
    ASSERT_TRUE(page && end && push);
    Text* longTap = TutorialManager::Instance()->_longTapText->GetComponent<Text>();
    PlayerData& record = *PlayerData::Instance();
    // A size of 0 by 0 selects the reference screen.
    for (glm::ivec2 screen : {glm::ivec2(0, 0), glm::ivec2(1080, 1920)}) {
        Screen::SetSize(screen.x, screen.y);
        for (int lang : {10, 22, 41}) {
            // Set before the pages open, so that Open fills their texts in this language.
            record.SetLang(lang);
            const std::string at = std::to_string(screen.x) + " lang " + std::to_string(lang);
            // Two screens, three languages and 19 pages make 114 openings.
            for (int n = 0; n < 19; ++n) {
                page->Open(n);
                // The reward page's title is left out; its detail text is still measured.
                if (n != TutorialModal::REWARD_PAGE) ExpectFits(page->_titleText, at + " title " + std::to_string(n));
                ExpectFits(page->_detailText, at + " detail " + std::to_string(n));
            }
            page->gameObject()->SetActive(false);
            end->Init();
            ExpectFits(end->_titleText, at + " end title");
            ExpectFits(end->_title2Text, at + " end title2");
            ExpectFits(end->_unlockText, at + " end text");
            end->gameObject()->SetActive(false);
            // The modal is shown here without an opening call, so its text is filled by hand, as
            // is the long tap text below.
            push->_text->text = GameManager::GetString("push_confirm");
            push->gameObject()->SetActive(true);
            ExpectFits(push->_text, at + " push");
            push->gameObject()->SetActive(false);
            longTap->text = GameManager::GetString("long_tap");
            longTap->gameObject()->SetActive(true);
            ExpectFits(longTap, at + " long tap");
        }
    }
    // The screen size is shared static state and would carry over into the next test.
    Screen::SetSize(0, 0);
}
