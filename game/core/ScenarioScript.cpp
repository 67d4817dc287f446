#include "game/core/ScenarioScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/HeadlessGame.h"
#include "game/farm/TileManager.h"

namespace {
bool ToFloat(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
bool ToInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

struct Shape {
    const char* command;
    size_t minArgs, maxArgs;
};
constexpr Shape kShapes[] = {{"wait", 1, 1},  {"tap", 1, 1},  {"press", 3, 3}, {"longpress-tile", 2, 3},
                             {"clock", 1, 1}, {"focus", 1, 1}, {"back", 0, 0}, {"quit", 0, 0}};

void Hold(HeadlessGame& game, glm::vec2 point, float seconds) {
    Input::InjectTouch(0, TouchPhase::Began, point);
    game.RunFrames(1);
    game.RunSeconds(seconds);
    Input::InjectTouch(0, TouchPhase::Ended, point);
    game.RunFrames(2);
}
}  // namespace

bool ScenarioScript::Parse(const std::string& text, ScenarioScript& out, std::string& error) {
    out._steps.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Step step;
        step.line = number;
        if (!(words >> step.command)) continue;
        for (std::string w; words >> w;) step.args.push_back(w);
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (step.command == s.command) shape = &s;
        if (!shape) {
            error = "line " + std::to_string(number) + ": unknown step \"" + step.command + "\"";
            return false;
        }
        if (step.args.size() < shape->minArgs || step.args.size() > shape->maxArgs) {
            error = "line " + std::to_string(number) + ": \"" + step.command + "\" takes " +
                    std::to_string(shape->minArgs) +
                    (shape->maxArgs != shape->minArgs ? " to " + std::to_string(shape->maxArgs) : "") + " values";
            return false;
        }
        out._steps.push_back(std::move(step));
    }
    return true;
}

bool ScenarioScript::Load(const std::string& path, ScenarioScript& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ScenarioScript::Run(HeadlessGame& game, std::string& error) const {
    for (const Step& step : _steps) {
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(step.line) + ": " + why;
            return false;
        };
        const auto& a = step.args;
        if (step.command == "wait") {
            float seconds = 0;
            if (!ToFloat(a[0], seconds) || seconds < 0) return fail("wait needs seconds");
            game.RunSeconds(seconds);
        } else if (step.command == "tap") {
            SceneObject* control = SceneObject::Find(a[0]);
            RectTransform* rect = control ? control->GetComponent<RectTransform>() : nullptr;
            if (!rect) return fail("no screen control named \"" + a[0] + "\" is shown");
            Hold(game, rect->GetScreenCenter(), 0.0f);
        } else if (step.command == "press") {
            float x = 0, y = 0, seconds = 0;
            if (!ToFloat(a[0], x) || !ToFloat(a[1], y) || !ToFloat(a[2], seconds)) return fail("press X Y SECONDS");
            Hold(game, {x, y}, seconds);
        } else if (step.command == "longpress-tile") {
            int x = 0, z = 0;
            float seconds = 1.0f;
            if (!ToInt(a[0], x) || !ToInt(a[1], z) || (a.size() == 3 && !ToFloat(a[2], seconds)))
                return fail("longpress-tile X Z [SECONDS]");
            if (x < 0 || x >= 20 || z < 0 || z >= 20) return fail("the tile lies outside the island");
            Camera* camera = Camera::main();
            if (!camera) return fail("no camera looks at the island");
            glm::vec3 screen = camera->WorldToScreenPoint(TileManager::TileCenter(x, z) + glm::vec3(0, 3, 0));
            if (screen.z <= 0) return fail("the tile is behind the camera");
            Hold(game, {screen.x, screen.y}, seconds);
        } else if (step.command == "clock") {
            if (a[0].size() > 1 && (a[0][0] == '+' || a[0][0] == '-')) {
                int seconds = 0;
                if (!ToInt(a[0][0] == '+' ? a[0].substr(1) : a[0], seconds)) return fail("clock +SECONDS");
                DeviceClock::Advance(int64_t(seconds) * 1000);
            } else if (!game.SetClock(a[0])) {
                return fail("clock needs +SECONDS or a time such as 2026-12-24T09:00:00+09:00");
            }
        } else if (step.command == "focus") {
            if (a[0] == "lost") game.LoseFocus();
            else if (a[0] == "gained") game.GainFocus();
            else return fail("focus lost or focus gained");
            game.RunFrames(1);
        } else if (step.command == "back") {
            Input::InjectKey(Key::Escape, true);
            game.RunFrames(1);
            Input::InjectKey(Key::Escape, false);
            game.RunFrames(1);
        } else if (step.command == "quit") {
            game.Quit();
            return true;
        }
        if (game.QuitRequested()) return true;
    }
    return true;
}
