// Save and load of a full player record (every board cell and every drawer cell taken),
// through the encrypted save file, as the game does on pause and at start-up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace {

using namespace Cobaltfern;

// A quiet stand-in for analytics and sound, so the figures are the record's own.
class QuietServices : public IPlayerDataServices {
 public:
  void SendSaveHandlerEvent(ZuvoEngine::ESaveHandlerResult) override {}
  void SendCurrencyChanged(ECurrency, const Quad&, const Quad&, ERewardSource) override {}
  void SetUserId(std::string_view) override {}
  void SetUserPropertyLevel(int) override {}
  void SetUserPropertySeed(int) override {}
  void SetCrashReportUserId(std::string_view) override {}
};

struct Setup {
  Setup() {
    char pattern[] = "/tmp/cobaltfern-bench.XXXXXX";
    if (const char* dir = ::mkdtemp(pattern)) {
      folder = dir;
      platform::Files::SetPersistentDataPath(folder);
    }
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    SetPlayerDataServices(&services);
  }
  ~Setup() {
    SetPlayerDataServices(nullptr);
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
  }
  std::string folder;
  QuietServices services;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// A long-played record: all 28 board cells, all 20 drawer cells, currency, ads and counters.
void FillRecord(CPlayerDataManager& manager) {
  CPlayerDataUnits& units = manager.Units();
  for (int y = 0; y < CPlayerDataUnits::BoardRows; ++y) {
    for (int x = 0; x < CPlayerDataUnits::BoardColumns; ++x) {
      const ETeam team = y <= 2 ? ETeam::Player : ETeam::Enemy;
      const EUnit kind = (x + y) % 2 == 0 ? EUnit::Tank_07_Hurricane : EUnit::Helicopter_06_Bell;
      units.AddUnit(SUnit::OnBoard(kind, team, {x, y}));
    }
  }
  for (int x = 0; x < CPlayerDataUnits::DrawerRows; ++x) {
    for (int y = 0; y < CPlayerDataUnits::DrawerSlots; ++y) units.AddUnit(SUnit::InDrawer(EUnit::Tank_03_Challenger, {x, y}));
  }
  manager.Currency().UpdateCurrency(ECurrency::SoftCurrency, Quad(1.5e300), ERewardSource::None);
  for (const EAdSourceRewarded source : {EAdSourceRewarded::ArenaWheel, EAdSourceRewarded::BuyUnit,
                                         EAdSourceRewarded::EarnExtraUnits, EAdSourceRewarded::UnitForFree}) {
    manager.Ads().Item(source).AdsWatchedCount = 12;
  }
  for (int i = 0; i < 150; ++i) manager.Progress().CompleteBattle(i % 3 == 0 ? EBattleResult::Defeat : EBattleResult::Victory);
}

void BM_SaveFullRecord(benchmark::State& state) {
  TheSetup();
  const CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager(handler);
  manager.Load();
  FillRecord(manager);
  for (auto _ : state) manager.Save();
  state.counters["units"] = static_cast<double>(manager.Units().GetUnits().size());
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state) {
  TheSetup();
  const CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager(handler);
  manager.Load();
  FillRecord(manager);
  manager.Save();
  for (auto _ : state) manager.Load();
  if (manager.Units().GetUnits().size() != 48) state.SkipWithError("the record did not load whole");
  state.counters["units"] = static_cast<double>(manager.Units().GetUnits().size());
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

// Save's own work without the disk: serialise, write the JSON text and encrypt it. The file
// write itself is durable (the file and its folder are flushed), so Save's wall time above is
// mostly the storage's flush time.
void BM_SaveFullRecordWithoutDisk(benchmark::State& state) {
  TheSetup();
  const CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager(handler);
  manager.Load();
  FillRecord(manager);
  const std::string password = ZuvoEngine::CSaveHandler::BuildPassword(handler.GetSaveKeyText());
  for (auto _ : state) {
    const std::string text = nlohmann::ordered_json(manager.Data().Serialize()).dump();
    benchmark::DoNotOptimize(ZuvoEngine::CSaveHandler::Encrypt(text, password));
  }
}
BENCHMARK(BM_SaveFullRecordWithoutDisk)->Unit(benchmark::kMicrosecond);

// The JSON text alone, without encryption and file access.
void BM_SerializeFullRecordText(benchmark::State& state) {
  TheSetup();
  const CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager(handler);
  manager.Load();
  FillRecord(manager);
  for (auto _ : state) {
    const std::string text = nlohmann::ordered_json(manager.Data().Serialize()).dump();
    benchmark::DoNotOptimize(ParsePlayerDataSerialized(text));
  }
}
BENCHMARK(BM_SerializeFullRecordText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
