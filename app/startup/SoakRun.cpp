#include "app/startup/SoakRun.h"

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/startup/HeadlessGame.h"
#include "app/startup/SoakTimeService.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/SandboxStore.h"
#include "engine/platform/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/SoakPlayer.h"
#include "game/core/TutorialBot.h"
#include "game/core/UnixTime.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SafeFile.h"
#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"
#include "game/services/GameServer.h"
#include "game/services/Purchaser.h"
#include "game/ui/SaveRecoveryModal.h"

namespace {
constexpr const char* START = "2026-12-25T09:00:00+09:00";
constexpr int64_t MINUTE_MS = 60'000, HOUR_MS = 60 * MINUTE_MS, DAY_MS = 24 * HOUR_MS;
constexpr float LOAD_SECONDS = 60.0f;   // the longest a start may take to show the island
constexpr float TUTORIAL_SECONDS = 3600.0f;
constexpr int ZONES[] = {-10 * 3600, -5 * 3600, 0, 3600, 5 * 3600 + 1800, 9 * 3600, 14 * 3600};

struct Money {
    int64_t silver, gold, moon;
    bool operator==(const Money&) const = default;
};
Money MoneyOf(const PlayerData& r) { return {r.GetSilver(), r.GetGold(), r.GetMoonCoin()}; }
std::string MoneyText(const Money& m) {
    return std::to_string(m.silver) + " silver, " + std::to_string(m.gold) + " gold, " + std::to_string(m.moon) + " moon";
}

double WallSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The process's resident memory (0 where /proc does not tell).
int64_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long pages = 0, resident = 0;
    const bool read = std::fscanf(f, "%lld %lld", &pages, &resident) == 2;
    std::fclose(f);
    return read ? resident * 4096 : 0;
}

bool Loaded() {
    GameManager* game = GameManager::InstanceOrNull();
    return (game && game->IsDoneLoading()) || SceneObject::Find("openingButton");
}

// The purchases the store will deliver at the next start that the record has not granted: paid,
// then the game killed before the grant reached the disk. Their transaction ids and their gold.
std::vector<std::pair<std::string, int64_t>> Undelivered(const std::string& dataDir, const PlayerData& record) {
    std::vector<std::pair<std::string, int64_t>> owed;
    for (const SandboxStore::Transaction& t :
         SandboxStore::ReadLedgerFile(dataDir + "/" + SandboxStore::LEDGER_FILE).transactions)
        if (!t.confirmed && !Purchaser::WasGranted(record, t.id)) owed.push_back({t.id, Purchaser::GoldOf(t.product)});
    return owed;
}

SaveRecoveryModal* RecoveryDialog() {
    SceneObject* container = SceneObject::Find("Modal");
    SaveRecoveryModal* dialog = container ? container->GetComponentInChildren<SaveRecoveryModal>(true) : nullptr;
    return dialog && dialog->IsShown() ? dialog : nullptr;
}
}   // namespace

SoakRun::SoakRun(Options options) : _options(std::move(options)), _state(_options.seed * 0x9E3779B97F4A7C15ull + 1) {}
SoakRun::~SoakRun() = default;

int64_t SoakRun::Pick(int64_t lo, int64_t hi) {
    // splitmix64: the soak's choices repeat for a seed whatever the game draws.
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return lo + int64_t(z % uint64_t(hi - lo + 1));
}

std::string SoakRun::SavePath() const { return _options.dataDir + "/SaveData/player.dat"; }

bool SoakRun::Run() {
    DeviceClock::SetFromIso8601(START, true);
    _startMs = _nowMs = DeviceClock::NowUtcMs();
    _timeService = std::make_unique<SoakTimeService>();
    GameServer::SetBase(_timeService->Base());
    _zoneSeconds = DeviceClock::UtcOffsetSeconds();
    const int64_t end = _startMs + int64_t(_options.days) * DAY_MS;
    int64_t lastDay = -1;
    _playedUntilMs = _startMs;
    // Sessions until one ends past the last day: the days are played, not only waited through.
    while (_playedUntilMs < end) {
        if (!Session()) return false;
        Away();
        _nowMs = std::min(_nowMs, end);   // the last time away ends on the last day, which is played
        const int64_t day = (_nowMs - _startMs) / DAY_MS;
        if (_options.progress && day != lastDay) {
            std::fprintf(_options.progress, "soak day %lld: %d sessions, level %d, %lld MB in use\n", (long long)day,
                         _sessions, _level, (long long)(ResidentBytes() >> 20));
            std::fflush(_options.progress);
        }
        lastDay = day;
    }
    return true;
}

bool SoakRun::StartGame() {
    ++_sessions;
    Random::Seed(_options.seed * 1'000'003ull + uint64_t(_sessions));
    // Now and then the time service is down for a session.
    const bool serviceUp = Pick(1, 100) > 8;
    _timeService->SetUp(serviceUp);
    _timeService->SetDeviceSkewMs(_skewMs);
    _clockTrusted = serviceUp && _skewMs == 0 && !_timeService->Base().empty();
    // What the files hold before the game reads them: the record it must start from (the backup,
    // when the save was damaged) and the purchases paid before a kill that it must grant.
    std::shared_ptr<PlayerData> expected;
    const bool recovering = _expectRecovery;
    _expectRecovery = false;
    if (recovering || std::filesystem::exists(SavePath())) {
        try {
            expected = DataBank::ReadFile<PlayerData>(recovering ? SafeFile::BackupPath(SavePath()) : SavePath());
        } catch (const SaveFileError& e) {
            return Fail(std::string(recovering ? "the backup of a damaged save reads: "
                                               : "the save file the game starts from reads: ") +
                        e.what());
        }
    }
    const auto owed = expected ? Undelivered(_options.dataDir, *expected) : std::vector<std::pair<std::string, int64_t>>{};
    // A new process gets a new store, which reads its ledger afresh.
    Store::Reset();
    _game = std::make_unique<HeadlessGame>(_options.dataDir);
    DeviceClock::SetNow(_nowMs + _skewMs);
    DeviceClock::SetUtcOffsetSeconds(_zoneSeconds);
    MainLoop& loop = _game->Loop();
    loop.RunFrames(3);
    if (recovering) {
        SaveRecoveryModal* dialog = RecoveryDialog();
        if (!dialog) return Fail("a damaged save file shows the recovery dialog");
        const glm::vec2 at = RectTransform::Of(dialog->_restoreButton->GetSceneObject())->GetScreenCenter();
        Input::InjectTouch(0, TouchPhase::Began, at);
        loop.RunFrames(1);
        Input::InjectTouch(0, TouchPhase::Ended, at);
        if (!loop.RunUntil(Loaded, LOAD_SECONDS)) return Fail("the island comes up after restoring the backup");
        // The record went back to the backup's, and what was paid since with it.
        _ledger.paid.clear();
        return StartPaysOnlyWhatIsOwed(*expected, owed, "the restored record is the backup's");
    }
    if (RecoveryDialog() || PlayerData::LoadFailure()) return Fail("an undamaged save file reads at start");
    if (!loop.RunUntil(Loaded, LOAD_SECONDS)) return Fail("the island comes up within a minute");
    return !expected || StartPaysOnlyWhatIsOwed(*expected, owed, "starting the game changes no currency");
}

bool SoakRun::StartPaysOnlyWhatIsOwed(const PlayerData& disk, const std::vector<std::pair<std::string, int64_t>>& owed,
                                      const std::string& promise) {
    // Starting pays nothing but the purchases paid before a kill, each once: the record in play is
    // the one on disk, with their gold.
    Money expected = MoneyOf(disk);
    for (const auto& [id, gold] : owed) expected.gold += gold;
    if (!owed.empty()) _game->Loop().RunUntil([&expected] { return MoneyOf(*PlayerData::Instance()) == expected; }, 5.0f);
    const Money now = MoneyOf(*PlayerData::Instance());
    if (now != expected)
        return Fail(promise + " (" + MoneyText(expected) + (owed.empty() ? "" : " with the purchases paid before a kill") +
                    ", found " + MoneyText(now) + ")");
    for (const auto& [id, gold] : owed) {
        if (!_ledger.FirstTime("purchase " + id)) return Fail("a purchase is granted once: " + id + " was granted before");
        ++_actions["purchase-at-start"];
    }
    return true;
}

bool SoakRun::PlayTutorial() {
    TutorialBot bot;
    std::string error;
    if (!bot.Play(_game->Loop(), TUTORIAL_SECONDS, nullptr, error)) return Fail("the tutorial ends: " + error);
    ++_actions["tutorial"];
    return true;
}

bool SoakRun::Session() {
    double wall = WallSeconds();
    auto lap = [&wall](double& into) {
        const double now = WallSeconds();
        into += now - wall;
        wall = now;
    };
    if (!StartGame()) return false;
    lap(_wallStarts);
    PlayerData* record = PlayerData::Instance();
    if (!record->IsTutorialEnd() && !PlayTutorial()) return false;
    lap(_wallTutorial);
    MainLoop& loop = _game->Loop();
    SoakPlayer player(_options.seed * 7919ull + uint64_t(_sessions), _ledger);
    player.SetClockTrusted(_clockTrusted);
    // Most sessions are a few minutes of play; now and then a longer one.
    const float length = float(Pick(0, 9) < 8 ? Pick(30, 150) : Pick(150, 600));
    const double start = loop.PlayedSeconds();
    double cpu = 0;
    int frames = 0;
    _before = PlayerData::Instance()->ToJsonText();
    const Money m = MoneyOf(*PlayerData::Instance());
    _silver = m.silver, _gold = m.gold, _moon = m.moon;
    while (loop.PlayedSeconds() - start < double(length) && !Engine::QuitRequested()) {
        const int framesBefore = loop.Frames();
        const double cpuBefore = loop.CpuSecondsTotal();
        const std::string kind = player.Act(loop);
        frames += loop.Frames() - framesBefore;
        cpu += loop.CpuSecondsTotal() - cpuBefore;
        _slowestFrame = std::max(_slowestFrame, loop.SlowestFrameCpuSeconds());
        ++_actions[kind];
        ++_steps;
        if (_options.trace)
            std::fprintf(_options.trace, "soak action %d: %s, %d frames (%s)\n", _steps, kind.c_str(),
                         loop.Frames() - framesBefore, player.LastDetail().c_str());
        if (!Check(kind, player.LastDetail())) return false;
        if (!player.Broken().empty()) return Fail(player.Broken());
        if (player.WantsKill()) break;
    }
    lap(_wallPlay);
    _frames += frames;
    if (frames > 0 && cpu / frames > MAX_MEAN_FRAME_CPU)
        return Fail("a session's mean frame takes " + std::to_string(cpu / frames * 1000) + " ms of CPU");
    _level = PlayerData::Instance()->_lv;
    EndSession(player.WantsKill());
    std::string why;
    const bool saved = SavedFileReads(why);
    lap(_wallEnds);
    return saved || Fail(why);
}

bool SoakRun::Check(const std::string& action, const std::string& detail) {
    PlayerData* record = PlayerData::Instance();
    _previousAction = _lastAction;
    _lastAction = action + (detail.empty() ? "" : " (" + detail + ")");
    if (std::vector<std::string> out = record->OutOfRange(); !out.empty())
        return Fail("every value in its range: " + out.front());
    const Money now = MoneyOf(*record);
    if (now.silver < 0 || now.gold < 0 || now.moon < 0) return Fail("no currency below zero: " + MoneyText(now));
    // Waiting buys nothing: a price is paid only by a touch. (A reward may come while waiting: the
    // fever's result pays when its dialog opens at the fever's end.)
    if (action == "wait" && (now.silver < _silver || now.gold < _gold || now.moon < _moon))
        return Fail("waiting spends no currency: " + MoneyText({_silver, _gold, _moon}) + " became " + MoneyText(now));
    // No timer is left further ahead than a day: a clock set back never strands a farm, the
    // visitor, the fever or the balloon.
    const int64_t nowS = UnixTime::Now(), ahead = UnixTime::AHEAD_LIMIT;
    for (int x = 0; x < Config::MAX_TILE_X; ++x)
        for (int z = 0; z < Config::MAX_TILE_Z; ++z)
            if (auto tile = record->GetMapData(x, z);
                tile && tile->type == MapData::TYPE_FARM && int64_t(tile->reapTime / 1000) > nowS + ahead)
                return Fail("no farm waits past its time: tile " + std::to_string(x) + "," + std::to_string(z));
    if (record->GetFoodTime(0) > nowS + ahead) return Fail("no visitor waits past its time");
    if (record->GetFeverTime() < -ahead) return Fail("no fever waits past its time");
    if (int64_t(UnixTime::ForWait(record->_balloonTime)) > nowS + ahead) return Fail("no balloon waits past its time");
    _silver = now.silver, _gold = now.gold, _moon = now.moon;
    _before = record->ToJsonText();
    return true;
}

void SoakRun::EndSession(bool kill) {
    if (Pick(1, 100) <= 80 && !kill) {
        ++_quits;
        _game->Quit();
        _quitMoney = MoneyOf(*PlayerData::Instance()).silver;
        _quitGold = MoneyOf(*PlayerData::Instance()).gold;
        _quitClean = true;
    } else {
        ++_kills;   // gone without a word: only what was saved last is on disk
        _quitClean = false;
    }
    _nowMs = _playedUntilMs = DeviceClock::NowUtcMs() - _skewMs;
    _game.reset();
}

bool SoakRun::SavedFileReads(std::string& why) {
    if (!std::filesystem::exists(SavePath())) {
        why = "the save file exists after a session";
        return false;
    }
    _largestSave = std::max<int64_t>(_largestSave, int64_t(std::filesystem::file_size(SavePath())));
    if (_largestSave > MAX_SAVE_BYTES) {
        why = "the save file stays under 1 MiB (" + std::to_string(_largestSave) + " bytes)";
        return false;
    }
    try {
        std::shared_ptr<PlayerData> saved = DataBank::ReadFile<PlayerData>(SavePath());
        if (_quitClean && (saved->GetSilver() != _quitMoney || saved->GetGold() != _quitGold)) {
            why = "a normal quit saves the currencies in play";
            return false;
        }
    } catch (const SaveFileError& e) {
        why = std::string("the save file reads whole after ") + (_quitClean ? "a quit: " : "a kill: ") + e.what();
        return false;
    }
    return true;
}

void SoakRun::Away() {
    const int64_t roll = Pick(1, 100);
    _nowMs += roll <= 55 ? Pick(1, 60) * MINUTE_MS : roll <= 85 ? Pick(1, 12) * HOUR_MS : Pick(1, 3) * DAY_MS;
    // The device clock is set back or ahead of the world's now and then, and right again later.
    const int64_t clock = Pick(1, 100);
    if (clock <= 5) {
        ++_clockBack;
        _skewMs = -Pick(1, 72) * HOUR_MS;
    } else if (clock <= 7) {
        ++_clockAhead;
        _skewMs = Pick(1, 48) * HOUR_MS;
    } else if (_skewMs != 0 && clock <= 45) {
        _skewMs = 0;
    }
    // The record starts the missions of whatever day the device clock shows afresh, an earlier one
    // too: the world's day may be played and paid again once the clock is right.
    if ((_nowMs + _skewMs) / DAY_MS != _nowMs / DAY_MS) _ledger.Forget("mission ");
    if (Pick(1, 100) <= 4) {
        ++_zoneMoves;
        _zoneSeconds = ZONES[Pick(0, int64_t(std::size(ZONES)) - 1)];
    }
    if (Pick(1, 100) <= 4 && std::filesystem::exists(SafeFile::BackupPath(SavePath()))) DamageSave();
}

void SoakRun::DamageSave() {
    std::vector<uint8_t> bytes = SafeFile::ReadAll(SavePath());
    if (bytes.size() < 16) return;
    if (Pick(0, 1) == 0) {
        bytes.resize(size_t(Pick(0, int64_t(bytes.size()) - 1)));   // cut short
    } else {
        for (int i = 0; i < 8; ++i) bytes[size_t(Pick(0, int64_t(bytes.size()) - 1))] ^= uint8_t(Pick(1, 255));
    }
    SafeFile::Write(SavePath(), bytes, false);
    ++_damaged;
    _expectRecovery = true;
}

bool SoakRun::Fail(const std::string& promise) {
    std::ostringstream out;
    out << "broken promise: " << promise << "\n"
        << "  seed " << _options.seed << ", session " << _sessions << ", step " << _steps << ", after " << _lastAction
        << "\n  simulated day " << (_nowMs - _startMs) / DAY_MS << "\n";
    // The two records go to files; the report names the fields that differ.
    const std::string after = PlayerData::Instance()->ToJsonText();
    const std::string beforePath = _options.dataDir + "/soak-before.json", afterPath = _options.dataDir + "/soak-after.json";
    SafeFile::Write(beforePath, std::vector<uint8_t>(_before.begin(), _before.end()), false);
    SafeFile::Write(afterPath, std::vector<uint8_t>(after.begin(), after.end()), false);
    out << "  the action before: " << _previousAction << "\n  changed:";
    const auto b = nlohmann::json::parse(_before, nullptr, false), a = nlohmann::json::parse(after, nullptr, false);
    if (b.is_object() && a.is_object())
        for (const auto& [key, value] : a.items())
            if (!b.contains(key) || b[key] != value) out << " " << key;
    out << "\n  records: " << beforePath << ", " << afterPath << "\n";
    _failure = out.str();
    return false;
}

std::string SoakRun::Report() const {
    std::ostringstream out;
    out << "soak: seed " << _options.seed << ", " << double(_playedUntilMs - _startMs) / double(DAY_MS) << " days played in "
        << _sessions << " sessions (" << _quits << " quits, " << _kills << " kills, " << _damaged << " damaged saves, "
        << _clockBack << " clocks set back, " << _clockAhead << " ahead, " << _zoneMoves << " time zone moves)\n";
    out << "  level " << _level << ", " << _steps << " actions:";
    for (const auto& [kind, n] : _actions) out << " " << kind << " " << n;
    out << "\n  slowest frame " << _slowestFrame * 1000 << " ms of CPU, largest save " << _largestSave << " bytes\n";
    out << "  real time: " << int(_wallStarts) << " s starting, " << int(_wallTutorial) << " s in the tutorial, "
        << int(_wallPlay) << " s playing " << _frames << " frames, " << int(_wallEnds) << " s quitting\n";
    if (!_failure.empty()) out << _failure;
    return out.str();
}
