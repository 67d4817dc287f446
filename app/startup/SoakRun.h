#pragma once
// A month of a player's island in minutes: the soak run plays DAYS of simulated time headless,
// session after session, with the soak player's touches. Between sessions it leaves the game for
// minutes to days, quits it normally or kills it, sets the device clock back or ahead of the
// world's time (its own time service tells the clock check the world's) and right again, moves
// across time zones, and now and then damages the save and expects the recovery dialog to bring
// the backup back. After every action it checks the game's promises and stops at the first broken
// one with a report: the step, the seed, and the record before and after.
//
//   SoakRun soak({.days = 7, .seed = 1, .dataDir = dir});
//   bool ok = soak.Run();   // soak.Report() says what was played, or what broke
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "game/core/SoakPlayer.h"

class HeadlessGame;
class SoakTimeService;
class PlayerData;

class SoakRun {
public:
    struct Options {
        int days = 7;
        uint64_t seed = 1;
        std::string dataDir;
        std::FILE* progress = nullptr;   // a line per simulated day when given
        std::FILE* trace = nullptr;      // a line per action when given
    };
    // What the promises allow.
    static constexpr int64_t MAX_SAVE_BYTES = 1 << 20;       // the cloud copy's limit
    static constexpr double MAX_MEAN_FRAME_CPU = 1.0 / 30;   // a session's mean frame fits a 30 fps frame

    explicit SoakRun(Options options);
    ~SoakRun();

    // Plays to the end; false at the first broken promise.
    bool Run();
    // The summary (days, actions by kind, restarts and kills, level, slowest frame), and the
    // broken promise with its step, seed and records when there was one.
    std::string Report() const;

private:
    bool Session();
    bool StartGame();
    bool StartPaysOnlyWhatIsOwed(const PlayerData& disk, const std::string& promise);
    bool PlayTutorial();
    bool Check(const std::string& action, const std::string& detail);
    bool Fail(const std::string& promise);
    // Quits, or kills the game (now and then, and always when asked).
    void EndSession(bool kill);
    void Away();
    void DamageSave();
    bool SavedFileReads(std::string& why);
    std::string SavePath() const;
    int64_t Pick(int64_t lo, int64_t hi);

    Options _options;
    std::unique_ptr<HeadlessGame> _game;
    uint64_t _state;   // the soak's own draws (the game's come from its seed per session)
    int64_t _startMs = 0;
    int64_t _nowMs = 0;           // the world's time, which the time service tells
    int64_t _playedUntilMs = 0;   // the end of the last session
    int64_t _skewMs = 0;          // how far the device clock is set off it
    bool _clockTrusted = false;
    std::unique_ptr<SoakTimeService> _timeService;
    int _zoneSeconds = 9 * 3600;
    int _sessions = 0, _quits = 0, _kills = 0, _damaged = 0, _clockBack = 0, _clockAhead = 0, _zoneMoves = 0;
    int _steps = 0;
    int _level = 1;
    std::string _lastAction, _previousAction;
    bool _quitClean = false;
    int64_t _quitMoney = 0, _quitGold = 0;
    bool _expectRecovery = false;
    std::map<std::string, int> _actions;
    SoakLedger _ledger;   // what was paid, across sessions
    double _slowestFrame = 0;
    // Where the real time goes, in seconds.
    double _wallStarts = 0, _wallTutorial = 0, _wallPlay = 0, _wallEnds = 0;
    int64_t _frames = 0;
    int64_t _largestSave = 0;
    std::string _failure;
    std::string _before;   // the record before the action being checked
    int64_t _silver = 0, _gold = 0, _moon = 0;
};
