/*
 * Turns a text script into steps and plays them against a running game. Parse splits each line
 * into words, checks their number against a shape table and their values through CheckValues, and
 * stores the steps; Load does the same for a file. Run then walks the steps in order, feeding
 * touches, keys, clock moves and focus changes into the engine and running frames so that the game
 * can react. It converts the stored texts again but relies on Parse for their validity, so its own
 * errors concern the state of the game.
 */
#include "game/core/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/MainLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/RecordingRewardedAds.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/bunnies/CharaFollowUIController.h"
#include "game/bunnies/FoodButton.h"
#include "game/bunnies/Player.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialManager.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/PurchaserSteps.h"
#include "game/visitors/VisitorSteps.h"

namespace {
constexpr float MAX_SCREEN_POINT = 16384.0f;   // no screen is wider or taller

// The whole text must be used up: in "1.5s" from_chars stops at the "s", so it is refused.
// from_chars also reads "nan" without an error, and a nan would slip through a range test such as
// f < 0 || f > MAX_SCREEN_POINT, where both comparisons are false; isfinite stops it.
bool ToFloat(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}
// Refuses an empty text, trailing characters and values beyond int. The output may be written even
// on failure: "1.5" leaves 1 in it and returns false.
bool ToInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
// "+3600" or "-3600": seconds to move the clock by.
bool ToClockStep(const std::string& text, int& seconds) {
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return false;
    // from_chars accepts a leading minus but no plus, so "+3600" is read as "3600" while "-3600"
    // is read whole.
    return ToInt(text[0] == '+' ? text.substr(1) : text, seconds);
}
bool IsClockTime(const std::string& text) {
    int64_t utcMs = 0;
    int offset = 0;
    bool hasOffset = false;
    return CivilTime::ParseIso8601(text, utcMs, offset, hasOffset) && DeviceClock::FitsUnixSeconds(utcMs);
}

// A step word with the least and greatest number of values it takes, both included. They differ
// where the last value is optional.
struct Shape {
    const char* command;
    size_t minArgs, maxArgs;
};
// Parse refuses a word found neither here nor in kBunnyShapes, so a new step needs a row in one of
// them as well as a branch in Run.
constexpr Shape kShapes[] = {
    {"wait", 1, 1},  {"tap", 1, 1},        {"press", 3, 3},       {"longpress-tile", 2, 3}, {"tap-tile", 2, 2},
    {"clock", 1, 1}, {"focus", 1, 1},      {"back", 0, 0},        {"quit", 0, 0},           {"set-food", 1, 1},
    {"ad", 1, 1},    {"stand-food", 2, 2}, {"tap-visitor", 0, 0}, {"answer", 1, 1},         {"tap-spotlight", 0, 1},
    {"store", 1, 2}};

// ---- bunny overlay steps
constexpr Shape kBunnyShapes[] = {{"tap-bunny", 1, 1}, {"longpress-bunny", 2, 2}, {"stroke-bunny", 2, 2}};
// Each drag plays one frame, so this also limits the dragging of one step to 10000 frames.
constexpr int MAX_DRAGS = 10000;

std::string CheckBunnyValues(const ScenarioScript::Step& step) {
    const auto& a = step.args;
    const bool bunnyStep = step.command == "tap-bunny" || step.command == "longpress-bunny" ||
                           step.command == "stroke-bunny";
    // An empty answer here means "not a bunny step", which lets CheckValues go on to the other
    // checks.
    if (!bunnyStep) return "";
    int n = 0;
    float f = 0;
    if (!ToInt(a[0], n) || n < 0 || n >= Config::CHARA_SIZE)
        return step.command + " needs a bunny kind from 0 to " + std::to_string(Config::CHARA_SIZE - 1) + ", not \"" + a[0] +
               "\"";
    if (step.command == "longpress-bunny" && !ScenarioScript::ReadSeconds(a[1], f))
        return "longpress-bunny needs seconds from 0 to " + std::to_string(int(ScenarioScript::MAX_SECONDS)) + ", not \"" +
               a[1] + "\"";
    if (step.command == "stroke-bunny" && (!ToInt(a[1], n) || n < 0 || n > MAX_DRAGS))
        return "stroke-bunny needs a count of drags from 0 to " + std::to_string(MAX_DRAGS) + ", not \"" + a[1] + "\"";
    return "";
}

// What is wrong with a step's values, or "" when they can be played.
std::string CheckValues(const ScenarioScript::Step& step) {
    // The values are indexed without looking at their number, so the count must have been checked
    // against the step's shape beforehand.
    const auto& a = step.args;
    auto quoted = [](const std::string& value) { return "\"" + value + "\""; };
    const std::string secondsRange = "seconds from 0 to " + std::to_string(int(ScenarioScript::MAX_SECONDS));
    float f = 0;
    int n = 0;
    if (step.command == "wait" && !ScenarioScript::ReadSeconds(a[0], f))
        return "wait needs " + secondsRange + ", not " + quoted(a[0]);
    if (step.command == "press") {
        for (size_t i = 0; i < 2; ++i)
            if (!ToFloat(a[i], f) || f < 0 || f > MAX_SCREEN_POINT)
                return std::string("press needs ") + (i == 0 ? "X" : "Y") + " in screen pixels from 0 to " +
                       std::to_string(int(MAX_SCREEN_POINT)) + ", not " + quoted(a[i]);
        if (!ScenarioScript::ReadSeconds(a[2], f)) return "press needs " + secondsRange + ", not " + quoted(a[2]);
    }
    if (step.command == "longpress-tile" || step.command == "tap-tile") {
        for (size_t i = 0; i < 2; ++i)
            if (!ToInt(a[i], n) || n < 0 || n >= Config::TILE_ROW_NUM)
                return step.command + " needs " + (i == 0 ? "X" : "Z") + " from 0 to " +
                       std::to_string(Config::TILE_ROW_NUM - 1) + " (a tile of the island), not " + quoted(a[i]);
        if (step.command == "longpress-tile" && a.size() == 3 && !ScenarioScript::ReadSeconds(a[2], f))
            return "longpress-tile needs " + secondsRange + ", not " + quoted(a[2]);
    }
    if (step.command == "tap-spotlight" && a.size() == 1 && !ScenarioScript::ReadSeconds(a[0], f))
        return "tap-spotlight needs " + secondsRange + ", not " + quoted(a[0]);
    // Only the form of a +/- step is checked here. Whether the moved clock still fits its range
    // depends on the time at that point of the play, so Run checks that.
    if (step.command == "clock" && !ToClockStep(a[0], n) && !IsClockTime(a[0]))
        return "clock needs +SECONDS, -SECONDS or a time such as 2026-12-24T09:00:00+09:00 from 1901-12-14 to "
               "2038-01-19, not " +
               quoted(a[0]);
    if (step.command == "focus" && a[0] != "lost" && a[0] != "gained")
        return "focus needs lost or gained, not " + quoted(a[0]);
    if (step.command == "ad" && a[0] != "watch" && a[0] != "close" && a[0] != "fail")
        return "ad needs watch, close or fail, not " + quoted(a[0]);
    if (step.command == "set-food" && (!ToInt(a[0], n) || n < 0 || n >= Config::FOOD_SIZE))
        return "set-food needs a food kind from 0 to " + std::to_string(Config::FOOD_SIZE - 1) + ", not " + quoted(a[0]);
    if (std::string why = CheckBunnyValues(step); !why.empty()) return why;
    if (VisitorSteps::Handles(step.command)) return VisitorSteps::Check(step.command, a);
    if (step.command == PurchaserSteps::COMMAND) return PurchaserSteps::Check(a);
    return "";
}

// Plays one complete touch of finger 0 and returns after the release. A frame runs between Began
// and Ended even when seconds is 0, so the game sees the press and the release apart, and two more
// frames let it act on the release.
void Hold(MainLoop& game, glm::vec2 point, float seconds) {
    Input::InjectTouch(0, TouchPhase::Began, point);
    game.RunFrames(1);
    game.RunSeconds(seconds);
    Input::InjectTouch(0, TouchPhase::Ended, point);
    game.RunFrames(2);
}

// The right and top limits are excluded: with a width of 720, x = 719.5 is on screen and 720 is
// not.
bool OnScreen(glm::vec2 at) { return at.x >= 0 && at.y >= 0 && at.x < float(Screen::width) && at.y < float(Screen::height); }

// The overlay of the bunny of a kind, or why a step cannot touch it.
CharaFollowUIController* BunnyOverlay(int kind, std::string& why) {
    // The first player of this kind settles the answer. One without an overlay leaves the loop and
    // gets the last message; one whose overlay is hidden or outside the screen gets its own. The
    // reason is written only when null is returned.
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Player"))
        if (Player* p = o->GetComponent<Player>(); p && p->charaType == kind) {
            CharaFollowUIController* ui = p->_ui;
            if (!ui || !ui->myRectTfm) break;
            if (!ui->gameObject()->ActiveInHierarchy() || !OnScreen(ui->myRectTfm->GetScreenCenter())) {
                why = "the overlay of bunny " + std::to_string(kind) +
                      " is not on screen (turn or zoom the camera to it, or close what covers it)";
                return nullptr;
            }
            return ui;
        }
    why = "bunny " + std::to_string(kind) + " is not on the island";
    return nullptr;
}

// The camera state alone is not enough, since another bunny may be the one being stroked; the
// camera's target must be this overlay's target too.
bool StrokingThis(const CharaFollowUIController* ui) {
    GameManager* gm = GameManager::InstanceOrNull();
    return gm && gm->cameraState == CameraState::STROKING && gm->_cameraTarget.Get() == ui->_target.Get();
}

// Takes the bunny into stroking the way a player does (a long press opens its buttons, then the
// stroking button; a stroking balloon starts it at the press), then strokes it with `drags`
// drag events and lets go.
bool StrokeBunny(MainLoop& game, int kind, int drags, std::string& why) {
    CharaFollowUIController* ui = BunnyOverlay(kind, why);
    // One press may only open the buttons, so several tries are needed: the first long press opens
    // them, the second try taps the stroking button, and the third is a spare. The overlay is
    // looked up again after each try because the frames played may have hidden it or moved it off
    // screen; null ends the loop.
    for (int attempt = 0; ui && attempt < 3 && !StrokingThis(ui); ++attempt) {
        if (ui->IsButtonsOpen()) Hold(game, RectTransform::Of(ui->_strokingButton)->GetScreenCenter(), 0.0f);
        else Hold(game, ui->myRectTfm->GetScreenCenter(), CharaFollowUIController::LONG_PRESS + 0.1f);
        ui = BunnyOverlay(kind, why);
    }
    // BunnyOverlay has already filled in the reason.
    if (!ui) return false;
    if (!StrokingThis(ui)) {
        why = "bunny " + std::to_string(kind) + " cannot be stroked now (a talk, a present or a carry holds it)";
        return false;
    }
    game.RunSeconds(CharaFollowUIController::FOV_TWEEN + 0.1f);   // the close-up settles
    // The overlay is looked up and measured only now, because the close-up changes where it lies
    // on screen.
    if (!(ui = BunnyOverlay(kind, why))) return false;
    const glm::vec2 at = ui->myRectTfm->GetScreenCenter();
    Input::InjectTouch(0, TouchPhase::Began, at);
    game.RunFrames(1);
    glm::vec2 last = at;
    for (int i = 0; i < drags; ++i) {
        // Even drags go 30 pixels right of the centre and odd ones 30 left, so the first moves the
        // finger 30 pixels and each later one 60. A frame after each lets the game see them one by
        // one.
        last = at + glm::vec2(i % 2 ? -30.0f : 30.0f, 0.0f);   // back and forth over the bunny
        Input::InjectTouch(0, TouchPhase::Moved, last);
        game.RunFrames(1);
    }
    Input::InjectTouch(0, TouchPhase::Ended, last);
    game.RunFrames(2);
    return true;
}
}   // namespace

// Both ends are allowed, so "0" is valid. When this returns false, seconds may hold an
// out-of-range number and must not be used.
bool ScenarioScript::ReadSeconds(const std::string& text, float& seconds) {
    return ToFloat(text, seconds) && seconds >= 0 && seconds <= MAX_SECONDS;
}

bool ScenarioScript::Parse(const std::string& text, ScenarioScript& out, std::string& error) {
    // The earlier steps go first, so after a failure the script holds just the steps read before
    // the faulty line.
    out._steps.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A "#" starts a comment even inside a word: "wait 2 # settle" leaves "wait 2". A line
        // left without words is skipped but still counted, which keeps the numbers in errors equal
        // to those in the file.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Step step;
        step.line = number;
        if (!(words >> step.command)) continue;
        for (std::string w; words >> w;) step.args.push_back(w);
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (step.command == s.command) shape = &s;
        for (const Shape& s : kBunnyShapes)
            if (step.command == s.command) shape = &s;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!shape) {
            error = where + "unknown step \"" + step.command + "\"";
            return false;
        }
        // This has to come before CheckValues, which indexes the values directly. "longpress-tile
        // 3" has one value where 2 to 3 are needed, so it stops here.
        if (step.args.size() < shape->minArgs || step.args.size() > shape->maxArgs) {
            error = where + "\"" + step.command + "\" takes " + std::to_string(shape->minArgs) +
                    (shape->maxArgs != shape->minArgs ? " to " + std::to_string(shape->maxArgs) : "") + " values";
            return false;
        }
        if (std::string why = CheckValues(step); !why.empty()) {
            error = where + why;
            return false;
        }
        out._steps.push_back(std::move(step));
    }
    return true;
}

bool ScenarioScript::Load(const std::string& path, ScenarioScript& out, std::string& error) {
    std::error_code ec;
    // The error_code form does not throw; a path that does not exist gives false and ends in
    // "cannot be read" below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a script file";
        return false;
    }
    std::ifstream in(path);
    std::stringstream text;
    // Copying an empty file sets the fail flag on text, not on in, so an empty file passes the
    // test below and gives a script without steps.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    if (!Parse(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ScenarioScript::Run(MainLoop& game, std::string& error) const {
    // Parse has checked every value; what is left to fail depends on the game.
    for (const Step& step : _steps) {
        // Returns false so that a branch can leave with "return fail(...)", the step's line number
        // already in the message.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(step.line) + ": " + why;
            return false;
        };
        const auto& a = step.args;
        float seconds = 0;
        if (step.command == "wait") {
            ReadSeconds(a[0], seconds);
            game.RunSeconds(seconds);
        } else if (step.command == "tap") {
            SceneObject* control = SceneObject::Find(a[0]);
            RectTransform* rect = control ? control->GetComponent<RectTransform>() : nullptr;
            if (!rect) return fail("no screen control named \"" + a[0] + "\" is shown");
            Hold(game, rect->GetScreenCenter(), 0.0f);
        } else if (step.command == "press") {
            float x = 0, y = 0;
            ToFloat(a[0], x);
            ToFloat(a[1], y);
            ReadSeconds(a[2], seconds);
            Hold(game, {x, y}, seconds);
        } else if (step.command == "longpress-tile") {
            int x = 0, z = 0;
            // The hold lasts one second when the third value is left out.
            seconds = 1.0f;
            ToInt(a[0], x);
            ToInt(a[1], z);
            if (a.size() == 3) ReadSeconds(a[2], seconds);
            Camera* camera = Camera::main();
            if (!camera) return fail("no camera looks at the island");
            glm::vec3 screen = camera->WorldToScreenPoint(TileManager::TileCenter(x, z) + glm::vec3(0, 3, 0));
            // A point behind the camera has no meaningful place on screen, so its x and y cannot
            // be pressed.
            if (screen.z <= 0) return fail("the tile is behind the camera");
            Hold(game, {screen.x, screen.y}, seconds);
        } else if (step.command == "tap-tile") {
            int x = 0, z = 0;
            ToInt(a[0], x);
            ToInt(a[1], z);
            TileManager* tiles = TileManager::InstanceOrNull();
            RectTransform* overlay = tiles ? tiles->FindTileOverlay(x, z) : nullptr;
            const std::string tile = "tile " + a[0] + " " + a[1];
            if (!overlay) return fail(tile + " has no farm, marker or object with an overlay");
            const glm::vec2 at = overlay->GetScreenCenter();
            // An overlay that is inactive or outside the screen cannot take the touch, so the step
            // fails here rather than pressing at nothing.
            if (!overlay->GetSceneObject()->ActiveInHierarchy() || at.x < 0 || at.y < 0 || at.x >= float(Screen::width) ||
                at.y >= float(Screen::height))
                return fail("the overlay of " + tile + " is not on screen (turn or zoom the camera to it)");
            Hold(game, at, 0.0f);
        } else if (step.command == "clock") {
            int by = 0;
            if (ToClockStep(a[0], by)) {
                // Widened before multiplying: +2592000 (30 days) is 2592000000 ms, more than a
                // 32-bit int holds.
                const int64_t moved = DeviceClock::NowUtcMs() + int64_t(by) * 1000;
                if (!DeviceClock::FitsUnixSeconds(moved))
                    return fail("clock " + a[0] + " moves the clock past 1901-12-14 or 2038-01-19");
                DeviceClock::Advance(int64_t(by) * 1000);
            } else {
                DeviceClock::SetFromIso8601(a[0], true);   // frozen: it moves with the play
            }
        } else if (step.command == "focus") {
            Engine::SendFocus(a[0] == "gained");
            game.RunFrames(1);
        } else if (step.command == "back") {
            // The key goes down and up in separate frames, so the game can see both changes.
            Input::InjectKey(Key::Escape, true);
            game.RunFrames(1);
            Input::InjectKey(Key::Escape, false);
            game.RunFrames(1);
        } else if (step.command == "set-food") {
            int k = 0;
            ToInt(a[0], k);
            PlayerData* record = PlayerData::Instance();
            GameManager* manager = GameManager::InstanceOrNull();
            FoodButton* button = FoodButton::InstanceOrNull();
            if (!record || !manager || !button) return fail("the island has no food button");
            // The open kinds are 0 up to GetUnlockFoodNum() - 1: with 3 unlocked, food 2 passes
            // and food 3 fails.
            if (k >= record->GetUnlockFoodNum())
                return fail("food " + a[0] + " is still locked (it opens at level " +
                            std::to_string(Config::FOOD_UNLOCK_LV[size_t(k)]) + ")");
            RectTransform* rect = button->GetComponent<RectTransform>();
            if (!button->GetSceneObject()->ActiveInHierarchy())
                return fail("the food button is not on screen (tap openCharaButton first)");
            record->SetCurrentChoiceFood(k);
            manager->ShowFoodNum();
            button->ShowIcon();
            // Counted before the press, since a longer list of baits afterwards is the sign that
            // the button dropped something. If it did not grow, the checks below look for the
            // cause: an empty store, then a full island.
            const size_t before = manager->GetBaits().size();
            Hold(game, rect->GetScreenCenter(), 0.0f);
            if (manager->GetBaits().size() <= before) {
                if (record->GetFoodNum(k) <= 0) return fail("no food " + a[0] + " is in store");
                if (before >= size_t(FoodButton::MAX_BAITS))
                    return fail(std::to_string(before) + " foods lie on the island already");
                return fail("the food button dropped nothing");
            }
        } else if (step.command == "ad") {
            // The ad playing ends watched or closed early; "fail" makes the next load or show fail.
            RecordingRewardedAds* ads = RewardedAds::Recording();
            if (!ads) return fail("the ads are not the script's (a window plays its own test ad)");
            // "fail" only arms the next load or show and needs no ad playing, unlike the other
            // two, whose false result means there was none to end.
            if (a[0] == "fail") ads->FailNext();
            else if (!(a[0] == "watch" ? ads->Watch() : ads->CloseEarly()))
                return fail("no ad is playing (tap a button that offers one first)");
            game.RunFrames(1);
        } else if (step.command == "tap-bunny" || step.command == "longpress-bunny" || step.command == "stroke-bunny") {
            int kind = 0;
            ToInt(a[0], kind);
            std::string why;
            CharaFollowUIController* ui = BunnyOverlay(kind, why);
            if (!ui) return fail(why);
            if (step.command == "stroke-bunny") {
                int drags = 0;
                ToInt(a[1], drags);
                if (!StrokeBunny(game, kind, drags, why)) return fail(why);
            } else {
                // For "tap-bunny" seconds stays 0, so the same Hold serves as a short tap.
                if (step.command == "longpress-bunny") ReadSeconds(a[1], seconds);
                Hold(game, ui->myRectTfm->GetScreenCenter(), seconds);
            }
        } else if (VisitorSteps::Handles(step.command)) {
            // The visitor steps get their tap as a callback, so their touches go through Hold with
            // the same frames around them.
            const std::string why = VisitorSteps::Play(game, step.command, a,
                                                       [&game](glm::vec2 at) { Hold(game, at, 0.0f); });
            if (!why.empty()) return fail(why);
        } else if (step.command == "tap-spotlight") {
            // The tutorial says where its spotlight is; the press goes through its hole.
            TutorialManager* tutorial = TutorialManager::InstanceOrNull();
            if (!tutorial || !tutorial->IsSpotlightShown()) return fail("the tutorial shows no spotlight");
            if (a.size() == 1) ReadSeconds(a[0], seconds);
            Hold(game, tutorial->SpotlightScreenCenter(), seconds);
        } else if (step.command == PurchaserSteps::COMMAND) {
            if (const std::string why = PurchaserSteps::Play(game, a); !why.empty()) return fail(why);
        } else if (step.command == "quit") {
            game.Quit();
            // Steps after "quit" are not played, and the run counts as a success.
            return true;
        }
        // A step may itself lead the game to quit; the remaining steps are then dropped without an
        // error.
        if (Engine::QuitRequested()) return true;
    }
    return true;
}
