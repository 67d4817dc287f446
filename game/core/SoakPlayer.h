#pragma once
// The hands of the soak run: one thing a player might do next, chosen at random from what the
// screen offers, done through touches (directly, or through the script steps, which touch too).
// It presses the buttons that are up and catch a touch at their middle, taps and holds tiles,
// feeds, taps and strokes the bunnies that are out, sets food on the stand and answers visitors,
// watches or skips the ad that plays, presses back, leaves the game for a moment, or just waits.
#include <cstdint>
#include <random>
#include <string>

class MainLoop;

class SoakPlayer {
public:
    explicit SoakPlayer(uint64_t seed) : _rng(seed) {}

    // Does one action; returns its kind ("button", "tile", "wait", ...). An action the screen
    // did not allow after all (a control that went away) is reported as "<kind>-missed".
    std::string Act(MainLoop& loop);

    // The name of the last button pressed, or the script run, for a report.
    const std::string& LastDetail() const { return _detail; }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_rng) < p; }
    std::string Script(MainLoop& loop, const std::string& kind, const std::string& text);
    std::string PressButton(MainLoop& loop);
    std::string Tile(MainLoop& loop);
    std::string Bunny(MainLoop& loop);
    std::string Stand(MainLoop& loop);

    std::mt19937_64 _rng;
    std::string _detail;
};
