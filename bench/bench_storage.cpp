// Storage speed: loading a level file of the shipped size (decrypt, parse,
// entry check) and the shipped file itself (with its read), and writing the
// save record (JSON, encrypt, atomic write with fsync, mirror). Goals: under
// 5 ms and under 1 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>

#include "app/Resources.h"
#include "app/StorageSetup.h"
#include "engine/Application.h"
#include "engine/storage/Files.h"
#include "game/Cript.h"
#include "game/GameData.h"

namespace {

// 1455 authored layouts of 3 to 300 entries, their kind counts, and the
// 1433 additional levels: the size of the shipped file.
game::LevelData ShippedSizeLevels() {
  std::mt19937 rng(7);
  game::LevelData d;
  for (int n = 1; n <= 1455; ++n) {
    const int tiles = 3 * std::uniform_int_distribution<int>(1, 100)(rng);
    auto& entries = d.tileData[n];
    for (int i = 0; i < tiles; ++i)
      entries.push_back(std::to_string(i / 90) + "," + std::to_string(i % 9) + "," +
                        std::to_string((i / 9) % 10) + "," + std::to_string(i % 5));
    d.tileTypeMaxCnt[n] = 6 + n % 12;
  }
  for (int k = 0; k < 1433; ++k) d.tileDataAdditional[1456 + k] = 23 + k;
  return d;
}

void InstallKey(benchmark::State& state) {
  std::string error;
  if (!app::InstallCipherKey(&error)) state.SkipWithError(error.c_str());
}

void BM_LoadLevelFile(benchmark::State& state) {
  InstallKey(state);
  const std::string file = game::Crypt::Encrypt(ShippedSizeLevels().ToJson());
  for (auto _ : state) {
    game::LevelData d = game::LevelData::FromStoredText(file);
    benchmark::DoNotOptimize(d);
  }
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadLevelFile)->Unit(benchmark::kMillisecond);

// The shipped level file: one read of the file, Base64, AES and the JSON read
// into the record's maps, as the game loads it at start-up; with
// `checkEntries`, also the check of every tile entry the designer tools hold
// the file to (the game checks a level's entries when it deals it). The
// record is dropped outside the timing: the game keeps it.
void LoadShippedLevelFile(benchmark::State& state, bool checkEntries) {
  InstallKey(state);
  const std::string path = app::ResourceDir() + "/levels/levels.dat";
  size_t bytes = 0, entries = 0;
  for (auto _ : state) {
    const auto text = engine::Files::ReadAll(path);
    if (!text) {
      state.SkipWithError(("cannot read " + path).c_str());
      break;
    }
    auto d = std::make_unique<game::LevelData>(game::LevelData::FromStoredText(*text));
    entries = 0;
    if (checkEntries)
      for (const auto& [level, list] : d->tileData)
        for (const auto& e : list) entries += game::LevelData::IsWellFormedEntry(e) ? 1 : 0;
    bytes = text->size();
    benchmark::DoNotOptimize(entries);
    benchmark::DoNotOptimize(d);
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  if (checkEntries) state.counters["entries"] = static_cast<double>(entries);
}

void BM_LoadShippedLevelFile(benchmark::State& state) {
  LoadShippedLevelFile(state, true);
}
BENCHMARK(BM_LoadShippedLevelFile)->Unit(benchmark::kMillisecond);

void BM_LoadShippedLevelFileAtStartUp(benchmark::State& state) {
  LoadShippedLevelFile(state, false);
}
BENCHMARK(BM_LoadShippedLevelFileAtStartUp)->Unit(benchmark::kMillisecond);

// A player well into the game: 1000 levels won, with scores and chests.
std::shared_ptr<game::GameSaveData> LongPlayedRecord() {
  auto r = std::make_shared<game::GameSaveData>();
  for (int n = 1; n <= 1000; ++n) {
    r->lvStarNumDic[n] = 1 + n % 3;
    r->bestScoreDic[n] = 10000 + 37 * n;
    if (n % 3 == 0) r->openChestRecDic[n] = true;
  }
  r->lastLv = 1001;
  return r;
}

void BM_EncodeSaveRecord(benchmark::State& state) {
  InstallKey(state);
  const auto record = LongPlayedRecord();
  for (auto _ : state) benchmark::DoNotOptimize(game::Crypt::Encrypt(record->ToJson()));
}
BENCHMARK(BM_EncodeSaveRecord)->Unit(benchmark::kMicrosecond);

void BM_SaveGameData(benchmark::State& state) {
  InstallKey(state);
  std::string folder = (std::filesystem::temp_directory_path() / "smbench-XXXXXX").string();
  folder = ::mkdtemp(folder.data());
  {
    engine::Application app;
    app::ChooseDataFolder(app, folder);
    game::GameData gd;
    gd.gameSaveData = state.range(0) ? LongPlayedRecord() : std::make_shared<game::GameSaveData>();
    for (auto _ : state) gd.SaveGameData();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveGameData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
// The two halves of BM_LoadLevelFile.
namespace {
void BM_DecryptLevelFile(benchmark::State& state) {
  InstallKey(state);
  const std::string file = game::Crypt::Encrypt(ShippedSizeLevels().ToJson());
  for (auto _ : state) benchmark::DoNotOptimize(game::Crypt::Decrypt(file));
}
BENCHMARK(BM_DecryptLevelFile)->Unit(benchmark::kMillisecond);

void BM_ParseLevelJson(benchmark::State& state) {
  const std::string json = ShippedSizeLevels().ToJson();
  for (auto _ : state) benchmark::DoNotOptimize(game::LevelData::FromJson(json));
}
BENCHMARK(BM_ParseLevelJson)->Unit(benchmark::kMillisecond);
}  // namespace
