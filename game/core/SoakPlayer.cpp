/*
 * Performs one randomly chosen player action for each call of Act. A showing ad comes first, then
 * a running fever, then often the stand view; otherwise Directed may pick a purposeful flow, and
 * if it does not, a weighted roll picks a simple action. Most actions are written as a few lines
 * of scenario text and played by Script, which turns a failed step into a "-missed" kind. The
 * choices draw on one seeded generator, so adding or removing a draw changes what follows for the
 * same seed. Act clears _detail, _broken and _wantsKill at its start, so they must be read before
 * the next call.
 */
#include "game/core/SoakPlayer.h"

#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/RecordingRewardedAds.h"
#include "engine/platform/RewardedAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/core/SoakScreen.h"
#include "game/progress/PlayerData.h"

namespace {
// Buttons a player of a release build never sees.
bool DebugOnly(const SceneObject* o) {
    // The parents count too: a plainly named button inside a panel with "Debug" in its name is
    // also left out.
    for (; o; o = o->GetParent())
        if (o->GetName().find("Debug") != std::string::npos || o->GetName().find("Cheat") != std::string::npos) return true;
    return false;
}

// Gathered afresh for each press, since what can be touched changes with the screen. The pointers
// are meant for use before more frames run.
std::vector<Button*> PressableButtons() {
    std::vector<Button*> all, found;
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()})
        for (const auto& root : scene->Roots()) root->GetComponentsInChildren<Button>(all);
    for (Button* b : all)
        if (!DebugOnly(b->GetSceneObject()) && SoakScreen::Touchable(b->GetSceneObject())) found.push_back(b);
    return found;
}

// Press and release fall in separate frames so that the game sees both; the frames after the
// release let the click take effect.
void Press(MainLoop& loop, glm::vec2 at) {
    Input::InjectTouch(0, TouchPhase::Began, at);
    loop.RunFrames(1);
    Input::InjectTouch(0, TouchPhase::Ended, at);
    loop.RunFrames(2);
}
}   // namespace

std::string SoakPlayer::Act(MainLoop& loop) {
    _detail.clear();
    _broken.clear();
    _wantsKill = false;
    // An ad that plays is watched to its end or skipped before anything else.
    if (RecordingRewardedAds* ads = RewardedAds::Recording(); ads && ads->IsShowing())
        return Script(loop, "ad", Chance(0.8) ? "ad watch" : "ad close");
    // A fever started by a press is tapped through: nothing else takes a touch meanwhile.
    if (PlayerData* record = PlayerData::Instance(); record && record->IsFeverTime())
        return FeverTaps(loop, double(Config::FEVER_TIME - record->GetFeverTime()) + 0.5);
    GameManager* game = GameManager::InstanceOrNull();
    if (game && game->cameraState == CameraState::HUNT && Chance(0.5)) return Stand(loop);
    // Half the time the player goes after something (a ripe farm, a new one, a bonus), the
    // other half it fiddles with whatever is on screen.
    if (Chance(0.5))
        if (std::string kind = Directed(loop); !kind.empty()) return kind;
    // Reached also when Directed returns an empty kind. The limits below are running sums: 40 in
    // 100 for a button, 15 for a tile, 12 for a bunny, 5 for food, 3 for back, 5 for going away,
    // and the remaining 20 for waiting.
    const int roll = Pick(100);
    if (roll < 40) return PressButton(loop);
    if (roll < 55) return Tile(loop);
    if (roll < 67) return Bunny(loop);
    // The group holding the food button is opened first. If it cannot be, the script stops there
    // and the action counts as missed.
    if (roll < 72) return Script(loop, "food", "tap openCharaButton\nset-food " + std::to_string(Pick(3)));
    if (roll < 75) return Script(loop, "back", "back");
    // The phone put down for a while: the game loses focus and the clock moves on, as on a
    // device that stops the game meanwhile (frames played through it would only cost time).
    if (roll < 80)
        return Script(loop, "away",
                      "focus lost\nwait 1\nclock +" + std::to_string(5 + Pick(1800)) + "\nfocus gained\nwait 1");
    // Mostly a short wait of 1 to 8 s, otherwise a long one of 10 to 39 s.
    const int seconds = Chance(0.85) ? 1 + Pick(8) : 10 + Pick(30);
    loop.RunSeconds(float(seconds));
    _detail = std::to_string(seconds) + " s";
    return "wait";
}

bool SoakPlayer::Promise(bool holds, const std::string& what) {
    // Only the first broken promise of an action is kept, so a later one cannot hide it.
    if (!holds && _broken.empty()) _broken = what;
    return holds;
}

std::string SoakPlayer::Script(MainLoop& loop, const std::string& kind, const std::string& text) {
    _detail = text.substr(0, text.find('\n'));
    ScenarioScript script;
    std::string error;
    // Run stops at the first step that cannot be done, and the steps before it stay done: a missed
    // script may still have changed the game.
    if (ScenarioScript::Parse(text + "\n", script, error) && script.Run(loop, error)) return kind;
    _detail = error;   // what the screen did not allow
    return kind + "-missed";
}

std::string SoakPlayer::PressButton(MainLoop& loop) {
    std::vector<Button*> buttons = PressableButtons();
    if (buttons.empty()) {
        loop.RunSeconds(1.0f);
        return "button-missed";
    }
    Button* b = buttons[size_t(Pick(int(buttons.size())))];
    // The name is read before the press, because the click may close the dialog the button belongs
    // to.
    _detail = b->GetSceneObject()->GetName();
    Press(loop, RectTransform::Of(b->GetSceneObject())->GetScreenCenter());
    loop.RunSeconds(0.5f);
    return "button";
}

std::string SoakPlayer::Tile(MainLoop& loop) {
    PlayerData* record = PlayerData::Instance();
    std::vector<std::pair<int, int>> built;
    for (int x = 0; x < Config::MAX_TILE_X; ++x)
        for (int z = 0; z < Config::MAX_TILE_Z; ++z)
            if (auto tile = record->GetMapData(x, z); tile && tile->type >= MapData::TYPE_FARM) built.push_back({x, z});
    // The rest, and all cases with nothing built, go to a hold on a tile drawn from the whole map,
    // whatever lies there.
    if (!built.empty() && Chance(0.7)) {
        auto [x, z] = built[size_t(Pick(int(built.size())))];
        return Script(loop, "tile", "tap-tile " + std::to_string(x) + " " + std::to_string(z) + "\nwait 1");
    }
    return Script(loop, "hold",
                  "longpress-tile " + std::to_string(Pick(Config::MAX_TILE_X)) + " " +
                      std::to_string(Pick(Config::MAX_TILE_Z)) + "\nwait 1");
}

std::string SoakPlayer::Bunny(MainLoop& loop) {
    std::vector<int> kinds = PlayerData::Instance()->GetGrazingTypes();
    // Negative entries stand for no bunny to name in a script step, so they are dropped. With none
    // left, a one second wait takes the action's place.
    std::erase_if(kinds, [](int k) { return k < 0; });
    if (kinds.empty()) return Script(loop, "bunny", "wait 1");
    const std::string kind = std::to_string(kinds[size_t(Pick(int(kinds.size())))]);
    switch (Pick(3)) {
        case 0: return Script(loop, "bunny", "tap-bunny " + kind);
        case 1: return Script(loop, "stroke", "stroke-bunny " + kind + " 61\nwait 2");
        default: return Script(loop, "bunny-hold", "longpress-bunny " + kind + " 0.8\nwait 1");
    }
}

// Four moves, equally likely, made without looking whether a visitor is there or food in store. A
// move that does not fit comes back from Script as missed; Visit is the flow that checks first.
std::string SoakPlayer::Stand(MainLoop& loop) {
    static const char* ANSWERS[] = {"food", "ad", "gold", "cancel"};
    static const char* AMOUNTS[] = {"1", "10", "50"};
    switch (Pick(4)) {
        case 0: return Script(loop, "stand", "stand-food " + std::to_string(Pick(3)) + " " + AMOUNTS[Pick(3)] + "\nwait 2");
        case 1: return Script(loop, "visitor", "tap-visitor\nwait 3");
        case 2: return Script(loop, "answer", std::string("answer ") + ANSWERS[Pick(4)] + "\nwait 3");
        default: return Script(loop, "stand-leave", "tap huntButton\nwait 2");
    }
}
