/*
 * Advances the tutorial by polling: Play repeats Act, and each Act reads the saved step, performs
 * at most one gesture and lets the game run on. The order of the tests in Act is the priority,
 * since a card or dialog takes the turn before the spotlight, and the spotlight before the two
 * steps that have their own gesture. Touch and Stroke inject input and run the frames in which the
 * game sees it.
 */
#include "game/core/TutorialBot.h"

#include "engine/app/MainLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/bunnies/CharaFollowUIController.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TutorialModal.h"

namespace {
constexpr int HEARTS_STEP = 90;    // the visitor's hearts fill; a touch goes on
constexpr int STROKE_STEP = 121;   // the bunny waits to be stroked

// Turns an inactive object into null, so callers treat hidden and missing alike.
SceneObject* Shown(SceneObject* o) { return o && o->ActiveInHierarchy() ? o : nullptr; }

// The OK of a page or of the end dialog when one is up.
SceneObject* OpenOk() {
    // A dialog that is up but whose OK is hidden is passed over, and Act then falls through to its
    // later tests.
    for (const char* name : {TutorialModal::NAME, TutorialEndModal::NAME})
        if (Modal* modal = DialogKit::Find(name); modal && modal->IsShown())
            if (SceneObject* ok = Shown(modal->gameObject()->FindChild("Frame/OkButton"))) return ok;
    return nullptr;
}
}   // namespace

void TutorialBot::Touch(MainLoop& loop, glm::vec2 at, float hold) {
    Input::InjectTouch(0, TouchPhase::Began, at);
    // The press gets a frame of its own before the release, even without a hold.
    loop.RunFrames(1);
    if (hold > 0) loop.RunSeconds(hold);
    Input::InjectTouch(0, TouchPhase::Ended, at);
    loop.RunFrames(2);
}

void TutorialBot::Stroke(MainLoop& loop, glm::vec2 at) {
    Input::InjectTouch(0, TouchPhase::Began, at);
    loop.RunFrames(1);
    for (int i = 0; i < STROKES; ++i) {
        // Even moves go 12 to the left of the start and odd ones 12 to the right, so after the
        // first move each one travels 24.
        Input::InjectTouch(0, TouchPhase::Moved, at + glm::vec2(i % 2 ? 12.0f : -12.0f, 0.0f));
        loop.RunFrames(1);
    }
    Input::InjectTouch(0, TouchPhase::Ended, at);
    loop.RunFrames(2);
}

bool TutorialBot::Act(MainLoop& loop) {
    PlayerData* record = PlayerData::Instance();
    const int step = record->GetTutorialState();
    if (step >= Config::TUTORIAL_END_NUM) return false;
    if (step != _step) _step = step, _sinceStep = 0;
    // Counts settle time only, not the time spent in gestures. The first Act at a step sees 0.5,
    // so the spotlight is pressed from the second Act (1.0), the bunny stroked from the third
    // (1.5) and the hearts passed from the seventh (3.5).
    _sinceStep += SETTLE_SECONDS;

    // The opening's card goes on to the island.
    if (SceneObject* card = Shown(SceneObject::Find("openingButton"))) {
        Touch(loop, RectTransform::Of(card)->GetScreenCenter());
    } else if (GameManager* game = GameManager::InstanceOrNull(); !game || !game->IsDoneLoading()) {
        // still loading
    } else if (SceneObject* ok = OpenOk()) {
        Touch(loop, RectTransform::Of(ok)->GetScreenCenter());
    } else if (TutorialManager* tutorial = TutorialManager::InstanceOrNull(); tutorial && tutorial->IsSpotlightShown()) {
        // A moving target (a bunny, a farm's overlay) is given a moment to settle under the hole.
        if (_sinceStep > SETTLE_SECONDS)
            Touch(loop, tutorial->SpotlightScreenCenter(), tutorial->IsLongTapShown() ? HOLD_SECONDS : 0);
    } else if (step == STROKE_STEP && _sinceStep > 1.0f) {
        if (SceneObject* bunny = Shown(SceneObject::FindWithTag(CharaFollowUIController::TAG)))
            Stroke(loop, RectTransform::Of(bunny)->GetScreenCenter());
    } else if (step == HEARTS_STEP && _sinceStep > 3.0f) {
        Touch(loop, {float(Screen::width) * 0.5f, float(Screen::height) * 0.5f});
    }
    // Runs even when nothing was pressed, which is what lets loading and animations move on
    // between polls.
    loop.RunSeconds(SETTLE_SECONDS);
    return record->GetTutorialState() < Config::TUTORIAL_END_NUM;
}

bool TutorialBot::Play(MainLoop& loop, float maxSeconds, std::FILE* out, std::string& error, int stopAt) {
    int shown = -1;
    // The budget counts settle time alone, so holds and strokes make the real play longer than
    // maxSeconds.
    for (float played = 0; played < maxSeconds; played += SETTLE_SECONDS) {
        const bool going = Act(loop);
        const int step = PlayerData::Instance()->GetTutorialState();
        if (out && step != shown) std::fprintf(out, "tutorial step %d\n", shown = step);
        // The stop is tested after Act, so one action is taken even when stopAt was already
        // reached on entry.
        if (!going || (stopAt >= 0 && step >= stopAt)) return true;
    }
    error = "the tutorial did not end: it waits at step " + std::to_string(PlayerData::Instance()->GetTutorialState());
    return false;
}
