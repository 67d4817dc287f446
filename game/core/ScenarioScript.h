#pragma once
// Scripts for automated play and support: what a player would do, one step a line.
//
//   # a comment
//   wait 5                    let 5 s of play pass
//   tap menuButton            press and release the screen control of that name
//   press 360 640 1.5         hold a screen point (pixels, top left origin) for 1.5 s
//   longpress-tile 10 13      hold on a tile of the island for 1 s (or the seconds given)
//   tap-tile 9 11             tap the overlay of the farm, marker or object on that tile
//   clock +3600               move the device clock (seconds), or set it: clock 2026-12-24T09:00:00+09:00
//   focus lost                the window loses focus (focus gained: gets it back)
//   set-food 3                choose food 3 and tap the food button (it drops one unit)
//   ad watch                  the ad playing is watched to its end (ad close: closed early, no
//                             reward; ad fail: the next ad load or show fails)
//   tap-bunny 4               tap the overlay of bunny kind 4 (it must be out and on screen)
//   longpress-bunny 4 0.8     hold on it for 0.8 s (over 0.5 s opens its action buttons)
//   stroke-bunny 4 61         take it into stroking, stroke it with 61 drags, let go
//   stand-food 3 10           in the stand view, set 10 (1, 10 or 50) of food 3 out on the stand
//   tap-visitor               tap the visitor at the stand
//   answer gold               answer its request: food, ad, gold or cancel
//   tap-spotlight [1.5]       press where the tutorial's spotlight shows (held 1.5 s when given)
//   store pay item_3          answer the sandbox store's payment sheet: pay, cancel, fail;
//                             redeliver, offline, online (see PurchaserSteps)
//   back                      the back key
//   quit                      leave through the normal quit path
#include <string>
#include <vector>

class MainLoop;

class ScenarioScript {
public:
    struct Step {
        int line = 0;
        std::string command;
        std::vector<std::string> args;
    };

    // A script from its text; false with a message naming the line and the value when it does
    // not read: an unknown step, a wrong count of values, or a value out of its range.
    static bool Parse(const std::string& text, ScenarioScript& out, std::string& error);
    // From a file (false for a folder or a file that cannot be read).
    static bool Load(const std::string& path, ScenarioScript& out, std::string& error);

    // The longest stretch of play one step (or the program's --seconds) asks for: a day.
    static constexpr float MAX_SECONDS = 86400.0f;
    // Seconds of play from text: a plain number from 0 to MAX_SECONDS (no nan or inf).
    static bool ReadSeconds(const std::string& text, float& seconds);

    // Plays the steps on a running game's loop. False with a message at the first step that cannot be
    // done (a control that is not on screen, a clock moved past what the record can hold).
    bool Run(MainLoop& game, std::string& error) const;

    const std::vector<Step>& Steps() const { return _steps; }

private:
    std::vector<Step> _steps;
};
