// Saving and loading a full player record (400 tiles, 10 food objects, every list filled) beside
// the bare gzip + AES of the same bytes, so that the record's own cost shows as a ratio (Load's
// counter x_raw: its time over the raw read + AES + gunzip of the same file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/StoragePaths.h"
#include "game/core/Config.h"
#include "game/persistence/Compressor.h"
#include "game/persistence/Cryptor.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SafeFile.h"
#include "game/progress/PlayerData.h"

namespace {
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// A data directory of its own for the run, removed at exit.
struct BenchDir {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hopisle-bench-" + std::to_string(::getpid()));
    BenchDir() {
        std::filesystem::create_directories(dir);
        StoragePaths::SetDataDir(dir.string());
        Log::OpenFile("/dev/null");
    }
    ~BenchDir() {
        StoragePaths::SetDataDir("");
        std::filesystem::remove_all(dir);
    }
};

void FillRecord(PlayerData& r) {
    r.Init();
    r._silver = 123'456'789;
    r._gold = 98'765;
    r._lv = 25;
    // Every list filled with values a long game holds (large counts, real times), each within
    // its range: a record the game saved reads back with nothing to mend.
    int n = 0;
    auto fill = [&](std::vector<int32_t>& list, int32_t base, int32_t spread) {
        for (int32_t& v : list) v = base + (n++ * 7919) % spread;
    };
    for (std::vector<int32_t>* times : {&r._hungryTime, &r._moodTime, &r._dateOfAcceptance})
        fill(*times, 1'766'000'000, 100'000);
    for (std::vector<int32_t>* counts : {&r._dailyMissionValue, &r._foodNum, &r._heart, &r._communicationNum, &r._objNum})
        fill(*counts, 10'000'000, 90'000'000);
    for (std::vector<int32_t>* flags : {&r._receivedDailyMission, &r._huntCustom}) fill(*flags, 0, 2);
    fill(r._charaStatus, 0, 3);
    fill(r._hungryNum, 0, PlayerData::MAX_NEED + 1);
    fill(r._moodNum, 0, PlayerData::MAX_NEED + 1);
    fill(r._heartLevel, 1, PlayerData::MAX_HEART_LV);
    fill(r._balloonTypes, 0, 4);
    fill(r._achivementLvs, 0, PlayerData::ACHIEVEMENT_STAGES + 1);
    for (size_t i = 0; i < r._grazingTypes.size(); ++i) r._grazingTypes[i] = int32_t(i * 3 % Config::CHARA_SIZE);
    r._cacheDeplyObjNum.assign(13, 2);
    for (size_t i = 0; i < r._charaName.size(); ++i) r._charaName[i] = "Usagi " + std::to_string(i);
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) {
            MapData t;
            t.x = x;
            t.z = z;
            t.objx = -1.2f - 0.0137f * float((x * 31 + z) % 44);
            t.objz = -1.8f + 0.0111f * float((x + z * 17) % 54);
            t.rotationy = (x * 37 + z * 11) % 360;
            t.type = (x + z) % 4;
            t.name = t.type == 0 ? "Prefabs/SM_Env_Tree_0" + std::to_string(1 + (x * z) % 8) : "";
            t.foodType = t.type == 2 ? (x + z) % 19 : -1;
            t.objType = t.type == 3 ? (x * z) % 13 : -1;
            t.reapTime = t.type == 2 ? 1'766'489'400'123.0 + x * 1000 + z : 0;
            t.lv = t.type == 2 ? 1 + (x % 5) : 0;
            t.createTime = t.type >= 2 ? 1'766'000'000 + x * 20 + z : 0;
            t.floorType = 1 + (x + z) % 3;
            t.floorRotate = (x * z) % 4;
            r.SetMapData(x, z, t);
        }
    for (int i = 0; i < 10; ++i)
        r._baitStackString.push_back(PlayerData::BaitEntryString(
            {i % 19, 30.25f + float(i), 1.1f, -3.75f * float(i), 0, 0.3826834f, 0, 0.9238795f, 1'766'489'000 + i}));
}

BenchDir& Dir() {
    static BenchDir dir;
    return dir;
}

PlayerData* FullInstance() {
    Dir();
    PlayerData::ResetInstanceForTests();
    PlayerData* r = PlayerData::Instance();
    if (r->_mapdataString.size() != 400) {
        FillRecord(*r);
        r->Save();
    }
    return r;
}

void BM_SaveRecord(benchmark::State& state) {
    PlayerData* r = FullInstance();
    for (auto _ : state) benchmark::DoNotOptimize(r->Save());
    state.SetLabel(std::to_string(SafeFile::ReadAll(DataBank::Open().SaveFilePath("player")).size()) + " file bytes");
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

void LoadRecord() {
    PlayerData::ResetInstanceForTests();
    benchmark::DoNotOptimize(PlayerData::Instance());
}

void RawReadAesGunzip(const std::string& path) {
    benchmark::DoNotOptimize(Compressor::Decompress(Cryptor::Decrypt(SafeFile::ReadAll(path))));
}

// This thread's processor time in seconds: other programs on a busy machine do not count in it.
double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Load's time over the raw pipeline's on the same file, from short rounds of each in turn so that
// a change of clock speed touches both alike: the median of the rounds' ratios.
double LoadOverRaw() {
    const std::string path = DataBank::Open().SaveFilePath("player");
    auto seconds = [](auto&& run) {
        const double start = ThreadSeconds();
        for (int i = 0; i < 16; ++i) run();
        return ThreadSeconds() - start;
    };
    std::vector<double> ratios;
    for (int round = 0; round < 41; ++round) {
        double load = seconds(LoadRecord);
        double raw = seconds([&] { RawReadAesGunzip(path); });
        ratios.push_back(load / raw);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

void BM_LoadRecord(benchmark::State& state) {
    FullInstance();
    Log::StartCapture();
    LoadRecord();
    Log::StopCapture();
    if (Log::CapturedContains("PlayerData: "))
        state.SkipWithError("the record is mended on every load: FillRecord is out of range");
    for (auto _ : state) LoadRecord();
    state.counters["x_raw"] = LoadOverRaw();
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMicrosecond);

// The bare pipeline over the very bytes the record saves.
void BM_RawGzipAes(benchmark::State& state) {
    const std::string json = DataBank::ObjectJson(*FullInstance());
    for (auto _ : state) benchmark::DoNotOptimize(Cryptor::Encrypt(Compressor::Compress(Bytes(json))));
    state.SetLabel(std::to_string(json.size()) + " JSON bytes");
}
BENCHMARK(BM_RawGzipAes)->Unit(benchmark::kMicrosecond);

void BM_RawAesGunzip(benchmark::State& state) {
    FullInstance();
    const std::vector<uint8_t> file = SafeFile::ReadAll(DataBank::Open().SaveFilePath("player"));
    for (auto _ : state) benchmark::DoNotOptimize(Compressor::Decompress(Cryptor::Decrypt(file)));
}
BENCHMARK(BM_RawAesGunzip)->Unit(benchmark::kMicrosecond);

// The bare pipeline plus the same crash-safe write: what Save costs beyond this is the record's.
void BM_RawGzipAesSafeWrite(benchmark::State& state) {
    const std::string json = DataBank::ObjectJson(*FullInstance());
    const std::string path = Dir().dir.string() + "/raw.dat";
    for (auto _ : state) SafeFile::Write(path, Cryptor::Encrypt(Compressor::Compress(Bytes(json))), true);
}
BENCHMARK(BM_RawGzipAesSafeWrite)->Unit(benchmark::kMicrosecond);

// The bare pipeline plus reading the file: what Load costs beyond this is the record's.
void BM_RawReadAesGunzip(benchmark::State& state) {
    FullInstance();
    const std::string path = DataBank::Open().SaveFilePath("player");
    for (auto _ : state) RawReadAesGunzip(path);
}
BENCHMARK(BM_RawReadAesGunzip)->Unit(benchmark::kMicrosecond);
}   // namespace
