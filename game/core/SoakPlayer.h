#pragma once
// The hands of the soak run: one thing a player might do next, chosen at random from what the
// screen offers, done through touches (directly, or through the script steps, which touch too).
// It presses the buttons that are up and catch a touch at their middle, taps and holds tiles,
// feeds, taps and strokes the bunnies that are out, sets food on the stand and answers visitors,
// watches or skips the ad that plays, presses back, leaves the game for a moment, or just waits.
// Half its moves are purposeful flows that fill the island as a keen player does: reaping, new
// farms and their levels, clearing, the fever, bonuses, petting, visitors (SoakPlayerFlows.cpp);
// the shop (SoakPlayerShop.cpp) and the login bonus (SoakPlayerRewards.cpp); missions, achievements and settings
// (SoakPlayerMenu.cpp). The flows that pay check that they paid what the screen promised, once.
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>

#include <glm/vec2.hpp>

class MainLoop;
class SceneObject;
class ScrollList;
class TileManager;

// What the soak saw paid, kept across sessions, so that a reward paid before a restart is never
// paid again after it. A restored backup forgets it: the record goes back, and what was paid since
// with it.
struct SoakLedger {
    std::set<std::string> paid;   // "bonus 2026-12-26", "mission 2026-12-26 3", "purchase T17", ...
    // Notes the payment; false when it was paid before.
    bool FirstTime(const std::string& key) { return paid.insert(key).second; }
    // Forgets the payments whose key starts with prefix.
    void Forget(const std::string& prefix) {
        std::erase_if(paid, [&prefix](const std::string& key) { return key.starts_with(prefix); });
    }
};

class SoakPlayer {
public:
    SoakPlayer(uint64_t seed, SoakLedger& ledger) : _rng(seed), _ledger(ledger) {}

    // Does one action; returns its kind ("button", "tile", "wait", ...). An action the screen
    // did not allow after all (a control that went away) is reported as "<kind>-missed".
    std::string Act(MainLoop& loop);

    // The name of the last button pressed, or the script run, for a report.
    const std::string& LastDetail() const { return _detail; }
    // The promise the last action saw broken ("" when none held false), with what it saw.
    const std::string& Broken() const { return _broken; }
    // The last action asks for the game to be killed now (right after a payment, say), to see
    // what the next start makes of it.
    bool WantsKill() const { return _wantsKill; }
    // Whether the device clock is right and the time service answers this session: then a claim
    // that waits for the clock check must pay; otherwise it must pay nothing.
    void SetClockTrusted(bool trusted) { _clockTrusted = trusted; }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_rng) < p; }
    std::string Script(MainLoop& loop, const std::string& kind, const std::string& text);
    std::string PressButton(MainLoop& loop);
    std::string Tile(MainLoop& loop);
    std::string Bunny(MainLoop& loop);
    std::string Stand(MainLoop& loop);

    // A flow towards a fuller island, chosen among those the screen and the purse allow now:
    // reap, fever, level bonus, gifts, a new farm, a farm's level, clearing, petting, the stand.
    // "" when the island is not up.
    std::string Directed(MainLoop& loop);
    // Closes what the flow left open and reports it missed, saying why.
    std::string Missed(MainLoop& loop, const std::string& kind, const std::string& why);
    std::string Reap(MainLoop& loop);
    std::string Fever(MainLoop& loop);
    // Taps through a running fever for `seconds`, then takes its result.
    std::string FeverTaps(MainLoop& loop, double seconds);
    std::string LevelBonus(MainLoop& loop);
    std::string Gift(MainLoop& loop);
    std::string NewFarm(MainLoop& loop);
    std::string LevelFarm(MainLoop& loop);
    std::string ClearLand(MainLoop& loop);
    std::string Pet(MainLoop& loop);
    std::string Visit(MainLoop& loop);
    std::string Shop(MainLoop& loop);
    // The shop open at `row`: a gold pack through the store's sheet, an exchange, or the ad.
    std::string BuyPack(MainLoop& loop, int row);
    std::string Exchange(MainLoop& loop, int row);
    std::string WatchAdForGold(MainLoop& loop);
    std::string LoginBonus(MainLoop& loop);
    std::string Missions(MainLoop& loop);
    std::string Achievements(MainLoop& loop);
    std::string Settings(MainLoop& loop);
    // Closes what the flow opened, keeping what it found; returns kind.
    std::string Closed(MainLoop& loop, const std::string& kind);
    // Opens the dialog by its button on the main screen, bringing the buttons back first if
    // hidden; false (and why in _detail) when the dialog is not shown after.
    bool OpenFromBase(MainLoop& loop, const char* button, const char* dialog);
    // Brings row `index` of a snapping list to its centre, by taps on rows off the centre or
    // swipes; false if it never settles there.
    bool CentreRow(MainLoop& loop, ScrollList* list, int index);
    // Taps row `index` when it rests at the centre and catches the touch.
    static bool TapCentred(MainLoop& loop, ScrollList* list, int index);
    // Notes a broken promise when `holds` is false; returns `holds`.
    bool Promise(bool holds, const std::string& what);

    static void Touch(MainLoop& loop, glm::vec2 at, float hold);
    // Presses the control when it is up and catches a touch at its middle, then lets `settle`
    // seconds pass; false (and nothing pressed) otherwise.
    static bool PressIfShown(MainLoop& loop, SceneObject* control, float settle);
    static bool PressNamed(MainLoop& loop, const char* name, float settle);
    bool CloseDialogs(MainLoop& loop);
    bool ShowIsland(MainLoop& loop);
    // Turns the camera until `inSight` holds (the centring button unless a banner must stay,
    // then swipes); false if never.
    bool BringIntoSight(MainLoop& loop, const std::function<bool()>& inSight, bool centre = true);
    static bool OpenCharaGroup(MainLoop& loop);
    // Swipes the snapping list a row at a time until row `want` sits in its middle; false if it never does.
    static bool SwipeListTo(MainLoop& loop, ScrollList* list, int want);
    // One swipe of the snapping list by a row towards row `want`, the finger resting `rest`
    // seconds before it lifts; false when the rows to swipe between are not shown.
    static bool SwipeOneRow(MainLoop& loop, ScrollList* list, int want, float rest);
    static TileManager* tiles();

    std::mt19937_64 _rng;
    SoakLedger& _ledger;
    bool _landFull = false;   // the last new farm found no free tile
    std::string _detail;
    std::string _broken;
    bool _wantsKill = false;
    bool _clockTrusted = false;
};
