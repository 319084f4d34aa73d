// The player data manager against real save files: new player, round trip, the raw-text path
// for another format version, unreadable files, the mid-drag save and reward claiming.
#include "game/core/CPlayerDataManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CQualitySettings.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/core/CTime.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

using ZuvoEngine::ESaveHandlerResult;

// A record written as given text, for files of other versions and shapes.
struct RawRecord {
  std::string text;
};
void to_json(nlohmann::ordered_json& j, const RawRecord& r) { j = nlohmann::ordered_json::parse(r.text); }
void from_json(const nlohmann::ordered_json& j, RawRecord& r) { r.text = j.dump(); }

// The game's handler writing another format version.
class VersionOneHandler : public CSaveHandlerCobaltfern {
 public:
  int GetVersion() const override { return 1; }
};

class PlayerDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ec;
    std::filesystem::remove_all(handler.GetDirectoryPath(), ec);
    platform::Device::OverrideSystemMemoryMB(6000);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(handler.GetDirectoryPath(), ec);
    platform::Device::OverrideSystemMemoryMB(std::nullopt);
  }

  std::string FilePath() const { return handler.GetFilePath(CPlayerDataManager::FileName); }

  testing::RecordingServices services;
  CSaveHandlerCobaltfern handler;
};

TEST_F(PlayerDataManagerTest, FirstStartMakesANewPlayer) {
  CPlayerDataManager manager(handler);
  platform::LogCapture log;
  manager.Load();

  EXPECT_EQ(manager.Currency().GetCurrency(ECurrency::SoftCurrency).Value, Quad(50));
  EXPECT_EQ(manager.Progress().Level, 1);
  EXPECT_EQ(manager.Progress().TutorialState, ETutorialState::Opening);
  EXPECT_EQ(manager.Profile().SessionCount, 0);
  EXPECT_NEAR(static_cast<double>(manager.Profile().PlayerGeneratedTime), static_cast<double>(CTime::GetTime()), 2.0);
  EXPECT_TRUE(manager.Units().GetUnits().empty());

  const std::string& id = manager.Profile().Id;
  ASSERT_EQ(id.size(), 12u);
  EXPECT_EQ(id[8], '-');
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos) << id;

  ASSERT_EQ(services.currencyChanges.size(), 1u);
  EXPECT_EQ(services.currencyChanges[0].Source, ERewardSource::NewPlayer);
  EXPECT_EQ(services.currencyChanges[0].Amount, Quad(50));
  EXPECT_TRUE(services.saveHandlerEvents.empty());
  EXPECT_EQ(services.userId, id);
  EXPECT_EQ(services.crashReportId, id);
  EXPECT_EQ(services.levelProperty, 1);
  EXPECT_EQ(services.seedProperty, manager.Profile().Seed);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, ""), 0);
}

TEST_F(PlayerDataManagerTest, SavedRecordLoadsBackWithEveryValueAndOneMoreSession) {
  CPlayerDataManager saved(handler);
  saved.Load();
  CPlayerData& data = saved.Data();
  data.Profile().Seed = std::numeric_limits<std::int32_t>::max();
  data.Profile().SeedVariable = std::numeric_limits<std::int32_t>::min();
  data.Profile().PlayerGeneratedTime = std::numeric_limits<std::int64_t>::min();
  data.Profile().SessionCount = 41;
  data.Currency().UpdateCurrency(ECurrency::SoftCurrency, Quad::MaxValue, ERewardSource::None);
  data.Units().AddUnit(SUnit::OnBoard(EUnit::Tank_10_Leonardo, ETeam::Player, {3, 2}));
  data.Units().AddUnit(SUnit::OnBoard(EUnit::Boss_01_DesertPhantom, ETeam::Enemy, {2, 5}));
  data.Units().AddUnit(SUnit::InDrawer(EUnit::Helicopter_10_Defiant, {3, 4}));
  data.Settings().SetQuality(ESettingsQuality::Medium);
  data.Settings().SetTargetFPS(ETargetFPS::FPS45);
  data.Settings().MusicEnabled = false;
  data.Ads().Item(EAdSourceRewarded::ArenaWheel).SetRewardIsTaken();
  data.Ads().Item(EAdSourceRewarded::BuyUnit).LastDayWatched = std::numeric_limits<std::int64_t>::max();
  data.Progress().CompleteBattle(EBattleResult::Victory);
  data.Progress().BuyUnit(EUnitType::Helicopter);
  data.Progress().SetTutorialState(ETutorialState::Done);
  data.Other().SetBossIsComingSeen();
  data.Other().SetLastCrossPromoMenuShowDay(std::numeric_limits<std::int64_t>::min() + 1);

  const std::int64_t before = CTime::GetTime();
  saved.Save();
  CPlayerDataSerialized expected = data.Serialize();
  EXPECT_EQ(expected.Profile.SessionCount, 42);
  EXPECT_GE(expected.Profile.SaveTime, before);

  CPlayerDataManager loaded(handler);
  loaded.Load();
  EXPECT_EQ(loaded.Data().Serialize(), expected);
  EXPECT_EQ(loaded.Units().GetUnits().size(), 3u);
  EXPECT_TRUE(services.saveHandlerEvents.empty());
}

TEST_F(PlayerDataManagerTest, FileOfAnotherVersionIsReadMemberByMember) {
  const RawRecord old{R"({
    "Profile": {"Id": "0123abcd-ef0", "Seed": 7, "SeedVariable": 8, "PlayerGeneratedTime": 63800000000,
                "SaveTime": 63800000100, "SessionCount": 9, "Nickname": "not in this record"},
    "Currency": {"Currencies": [{"Id": 1, "Value": {"SignificandBits": 9223372036854775808, "Exponent": -57}}]},
    "Units": {"Units": [{"Unit": 2, "Team": 1, "Position": {"x": 1, "y": 0}, "Inventory": {"x": -1, "y": -1}}],
              "UnlockedUnits": [1, 2]},
    "Settings": {"Quality": 2, "SoundEnabled": true, "MusicEnabled": true, "TargetFPS": 60, "BatterySaverMode": false},
    "Progress": {"ArenaRound": 4, "VictoryCount": 3, "TutorialState": 10000},
    "Other": {"RateUsDone": true},
    "Season": {"Pass": 3}
  })"};
  ASSERT_EQ(VersionOneHandler().Save(old, CPlayerDataManager::FileName).Result, ESaveHandlerResult::NoProblemDetected);

  CPlayerDataManager manager(handler);
  manager.Load();

  EXPECT_EQ(manager.Profile().Id, "0123abcd-ef0");
  EXPECT_EQ(manager.Profile().SaveTime, 63800000100);
  EXPECT_EQ(manager.Profile().SessionCount, 9);
  EXPECT_EQ(manager.Currency().GetCurrency(ECurrency::SoftCurrency).Value,
            Quad(std::uint64_t{9223372036854775808u}, std::int64_t{-57}));
  ASSERT_EQ(manager.Units().GetUnits().size(), 1u);
  EXPECT_EQ(manager.Units().GetUnits()[0].Position, glm::ivec2(1, 0));
  EXPECT_EQ(manager.Units().GetUnlockedUnits(), (std::vector<EUnit>{EUnit::Tank_01_Pershing, EUnit::Tank_02_STRV}));
  EXPECT_EQ(manager.Settings().Quality(), ESettingsQuality::Medium);
  EXPECT_EQ(manager.Progress().ArenaRound, 4);
  EXPECT_EQ(manager.Progress().TutorialState, ETutorialState::Done);
  EXPECT_EQ(manager.Progress().Level, 0);  // missing from the file: the serialized record's zero
  EXPECT_TRUE(manager.Other().RateUsDone);
  EXPECT_TRUE(services.saveHandlerEvents.empty());
  EXPECT_TRUE(services.currencyChanges.empty());
  EXPECT_TRUE(platform::Files::FileExists(FilePath()));
}

// An older file without settings holds 0 for the quality and the frame rate; applied as they
// stand they would set engine quality level -1 and a target of 0 frames per second.
TEST_F(PlayerDataManagerTest, OldFileWithoutSettingsTakesTheDeviceDefaults) {
  platform::Device::OverrideSystemMemoryMB(3000);
  const RawRecord old{R"({"Profile": {"Id": "0123abcd-ef0"}, "Progress": {"Level": 5}})"};
  ASSERT_EQ(VersionOneHandler().Save(old, CPlayerDataManager::FileName).Result, ESaveHandlerResult::NoProblemDetected);

  CPlayerDataManager manager(handler);
  platform::LogCapture log;
  manager.Load();

  EXPECT_EQ(manager.Progress().Level, 5);
  EXPECT_EQ(manager.Settings().Quality(), ESettingsQuality::Low);
  EXPECT_EQ(manager.Settings().TargetFPS(), ETargetFPS::FPS30);
  EXPECT_EQ(CQualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(platform::Application::targetFrameRate(), 30);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "device default"), 2);
}

TEST_F(PlayerDataManagerTest, CorruptedFileIsKeptAsideAndANewPlayerStarts) {
  {
    CPlayerDataManager first(handler);
    first.Load();
    first.Progress().Level = 9;
    first.Save();
  }
  std::vector<std::uint8_t> bytes = *platform::Files::ReadAllBytes(FilePath());
  bytes[CSaveHandlerCobaltfern::SaveIndexFileLength] ^= 0x01;  // the length field no longer matches
  ASSERT_TRUE(platform::Files::WriteAllBytes(FilePath(), bytes.data(), bytes.size()));
  services.currencyChanges.clear();

  CPlayerDataManager manager(handler);
  platform::LogCapture log;
  manager.Load();

  EXPECT_EQ(manager.Progress().Level, 1);
  EXPECT_EQ(manager.Currency().GetCurrency(ECurrency::SoftCurrency).Value, Quad(50));
  EXPECT_EQ(services.saveHandlerEvents, std::vector<ESaveHandlerResult>{ESaveHandlerResult::FileCorrupted});
  const std::string kept = FilePath() + CSaveHandlerCobaltfern::UnreadableSuffix;
  EXPECT_EQ(platform::Files::ReadAllBytes(kept), bytes);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, kept), 2);  // the handler's and the manager's line

  manager.Save();
  EXPECT_TRUE(platform::Files::FileExists(FilePath()));
  EXPECT_EQ(platform::Files::ReadAllBytes(kept), bytes);
}

TEST_F(PlayerDataManagerTest, UnreadableFileThatCannotBeKeptAsideIsNeverSavedOver) {
  const std::vector<std::uint8_t> garbage(40, 0x5A);
  ASSERT_TRUE(platform::Files::CreateDirectory(handler.GetDirectoryPath()));
  ASSERT_TRUE(platform::Files::WriteAllBytes(FilePath(), garbage.data(), garbage.size()));
  // Every name the handler would keep it under is taken.
  const std::string base = FilePath() + CSaveHandlerCobaltfern::UnreadableSuffix;
  for (int n = 0; n <= 1000; ++n) {
    const std::string name = n == 0 ? base : base + "." + std::to_string(n);
    ASSERT_TRUE(platform::Files::WriteAllBytes(name, garbage.data(), 1));
  }

  CPlayerDataManager manager(handler);
  manager.Load();
  EXPECT_TRUE(manager.IsSaveBlocked());
  EXPECT_EQ(manager.Progress().Level, 1);
  ASSERT_EQ(services.saveHandlerEvents.size(), 1u);

  platform::LogCapture log;
  manager.Save();
  EXPECT_EQ(platform::Files::ReadAllBytes(FilePath()), garbage);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "not saved"), 1);
}

// Only a file that was read whole and fails its own checks is kept aside. A file the game may
// not examine (no usable key, a folder or a pipe at its path, no permission to read it) stays as
// it is: this run plays a new player and writes nothing, neither at pause and quit nor between
// frames.
TEST_F(PlayerDataManagerTest, FileThatCannotBeExaminedIsNeverKeptAsideNorReplaced) {
  {
    CPlayerDataManager first(handler);
    first.Load();
    first.Progress().Level = 9;
    first.Save();
  }
  const std::vector<std::uint8_t> good = *platform::Files::ReadAllBytes(FilePath());
  const auto nothingChanged = [&] {
    EXPECT_EQ(platform::Files::ReadAllBytes(FilePath()), good);
    EXPECT_FALSE(platform::Files::Exists(FilePath() + CSaveHandlerCobaltfern::UnreadableSuffix));
  };
  const auto playsUnsaved = [&](const ZuvoEngine::CSaveHandler& with) {
    services.saveHandlerEvents.clear();
    CPlayerDataManager manager(with);
    platform::LogCapture log;
    manager.Load();
    EXPECT_TRUE(manager.IsSaveBlocked());
    EXPECT_EQ(manager.Progress().Level, 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "left as it is"), 1);
    EXPECT_EQ(services.saveHandlerEvents, std::vector<ESaveHandlerResult>{ESaveHandlerResult::UnknownProblem});
    manager.Units().AddUnit(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {0, 0}));
    EXPECT_FALSE(manager.SaveIfWanted());
    manager.Save();
  };

  // No key: the handler a set-up without ConfigSave.json has.
  playsUnsaved(ZuvoEngine::CSaveHandler());
  nothingChanged();

  // No permission to read it (root reads every file, so only checked as another user).
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(FilePath().c_str(), 0), 0);
    playsUnsaved(handler);
    ASSERT_EQ(::chmod(FilePath().c_str(), 0600), 0);
    nothingChanged();
  }
  const std::string aside = FilePath() + ".test";
  ASSERT_TRUE(platform::Files::Rename(FilePath(), aside));

  // A read that fails with an I/O error, for root too: a link to /proc/self/mem.
  std::filesystem::create_symlink("/proc/self/mem", FilePath());
  playsUnsaved(handler);
  EXPECT_TRUE(std::filesystem::is_symlink(FilePath()));
  EXPECT_FALSE(platform::Files::Exists(FilePath() + CSaveHandlerCobaltfern::UnreadableSuffix));
  std::filesystem::remove(FilePath());

  // A folder at the path.
  ASSERT_TRUE(platform::Files::CreateDirectory(FilePath()));
  playsUnsaved(handler);
  EXPECT_TRUE(platform::Files::DirectoryExists(FilePath()));
  EXPECT_FALSE(platform::Files::Exists(FilePath() + CSaveHandlerCobaltfern::UnreadableSuffix));
  std::filesystem::remove(FilePath());
  ASSERT_TRUE(platform::Files::Rename(aside, FilePath()));
  nothingChanged();
}

// A decrypted record nested past the JSON limit is damaged: kept aside as FileCorrupted, not
// parsed (nested 200,000 deep it would overflow the stack).
TEST_F(PlayerDataManagerTest, DeeplyNestedRecordIsKeptAsideAsCorrupted) {
  const std::string deep = "{\"Profile\":" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  const auto encrypted = ZuvoEngine::CSaveHandler::Encrypt(deep, ZuvoEngine::CSaveHandler::BuildPassword(handler.GetSaveKeyText()));
  std::vector<std::uint8_t> bytes(24, 0);
  bytes.insert(bytes.end(), encrypted.IV.begin(), encrypted.IV.end());
  bytes.insert(bytes.end(), encrypted.EncryptedText.begin(), encrypted.EncryptedText.end());
  const auto put = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(12, static_cast<std::uint32_t>(bytes.size()));
  put(16, CSaveHandlerCobaltfern::Version);
  put(20, static_cast<std::uint32_t>(encrypted.IV.size()));
  ASSERT_TRUE(platform::Files::CreateDirectory(handler.GetDirectoryPath()));
  ASSERT_TRUE(platform::Files::WriteAllBytes(FilePath(), bytes.data(), bytes.size()));

  CPlayerDataManager manager(handler);
  manager.Load();
  EXPECT_EQ(manager.Progress().Level, 1);
  EXPECT_EQ(services.saveHandlerEvents, std::vector<ESaveHandlerResult>{ESaveHandlerResult::FileCorrupted});
  EXPECT_EQ(platform::Files::ReadAllBytes(FilePath() + CSaveHandlerCobaltfern::UnreadableSuffix), bytes);
  EXPECT_FALSE(manager.IsSaveBlocked());
}

// A record of {} (or one whose id is empty) would keep an empty player id for good.
TEST_F(PlayerDataManagerTest, RecordWithoutAnIdGetsANewOneThatIsSaved) {
  ASSERT_EQ(handler.Save(RawRecord{"{}"}, CPlayerDataManager::FileName).Result, ESaveHandlerResult::NoProblemDetected);
  CPlayerDataManager manager(handler);
  platform::LogCapture log;
  manager.Load();
  const std::string id = manager.Profile().Id;
  ASSERT_EQ(id.size(), 12u);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "has no player id"), 1);
  EXPECT_EQ(services.userId, id);
  EXPECT_TRUE(services.saveHandlerEvents.empty());
  EXPECT_TRUE(manager.SaveIfWanted());

  CPlayerDataManager again(handler);
  again.Load();
  EXPECT_EQ(again.Profile().Id, id);
}

// Progress is written at the end of the frame that made it, once, and only when the record
// changed; such a save keeps the session count (only the saves at pause and quit count one).
TEST_F(PlayerDataManagerTest, ProgressIsSavedOnceAFrameWhenTheRecordChanged) {
  const auto reloaded = [this] {
    auto loaded = std::make_unique<CPlayerDataManager>(handler);
    loaded->Load();
    return loaded;
  };
  CPlayerDataManager manager(handler);
  manager.Load();
  EXPECT_FALSE(manager.IsSaveWanted());
  EXPECT_FALSE(manager.SaveIfWanted());
  EXPECT_FALSE(platform::Files::Exists(FilePath()));  // a new player's frames without a change write nothing

  // A purchase: the price, the unit, the count.
  manager.Currency().SpendCurrency(ECurrency::SoftCurrency, Quad(10), ERewardSource::BuyUnit);
  manager.Units().AddUnit(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {0, 0}));
  manager.Units().AddUnit(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {1, 0}));
  manager.Progress().BuyUnit(EUnitType::Tank);
  EXPECT_TRUE(manager.IsSaveWanted());
  EXPECT_TRUE(manager.SaveIfWanted());
  EXPECT_FALSE(manager.SaveIfWanted());
  {
    const auto loaded = reloaded();
    EXPECT_EQ(loaded->Currency().GetCurrency(ECurrency::SoftCurrency).Value, Quad(40));
    EXPECT_EQ(loaded->Units().GetUnits().size(), 2u);
    EXPECT_EQ(loaded->Progress().BoughtUnitsTank, 1);
    EXPECT_EQ(loaded->Profile().SessionCount, 0);
  }

  // A merge: both units go, the next rank comes.
  manager.Units().RemoveUnit(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {0, 0}));
  manager.Units().RemoveUnit(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {1, 0}));
  manager.Units().AddUnit(SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {1, 0}));
  EXPECT_TRUE(manager.SaveIfWanted());
  EXPECT_EQ(reloaded()->Units().GetUnits(),
            std::vector<SUnit>{SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {1, 0})});

  // A battle's result without any reward still counts.
  manager.Progress().CompleteBattle(EBattleResult::Defeat);
  EXPECT_TRUE(manager.SaveIfWanted());
  EXPECT_EQ(reloaded()->Progress().DefeatCount, 1);

  // A unit picked up by a drag is written at the cell it came from.
  const SUnit held = SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {1, 0});
  manager.Units().RemoveUnit(held);
  manager.Units().HoldUnit(held);
  EXPECT_TRUE(manager.SaveIfWanted());
  EXPECT_EQ(reloaded()->Units().GetUnits(), std::vector<SUnit>{held});

  // The session's save counts one more session and leaves nothing waiting.
  manager.RequestSave();
  manager.Save();
  EXPECT_FALSE(manager.IsSaveWanted());
  EXPECT_EQ(reloaded()->Profile().SessionCount, 1);
}

TEST_F(PlayerDataManagerTest, UnitHeldByADragIsSavedAtTheCellItCameFrom) {
  CPlayerDataManager manager(handler);
  manager.Load();
  CPlayerDataUnits& units = manager.Units();
  const SUnit dragged = SUnit::OnBoard(EUnit::Tank_03_Challenger, ETeam::Player, {1, 1});
  const SUnit stored = SUnit::InDrawer(EUnit::Helicopter_01_Hornet, {0, 2});
  units.AddUnit(dragged);
  units.AddUnit(stored);
  const auto savedUnits = [this] {
    CPlayerDataManager loaded(handler);
    loaded.Load();
    EXPECT_FALSE(loaded.Units().HeldUnit().has_value());
    return loaded.Units().GetUnits();
  };

  // The drag code takes a picked-up unit out of the record while it is held; the game pauses.
  units.RemoveUnit(dragged);
  units.HoldUnit(dragged);
  manager.Save();
  EXPECT_EQ(savedUnits(), (std::vector<SUnit>{stored, dragged}));

  // Dropped back; then the drawer unit is picked up and a reward takes its cell meanwhile.
  units.ReleaseHeldUnit();
  units.AddUnit(dragged);
  units.RemoveUnit(stored);
  units.HoldUnit(stored);
  const SUnit reward = SUnit::InDrawer(EUnit::Tank_01_Pershing, {0, 2});
  units.AddUnit(reward);
  manager.Save();
  EXPECT_EQ(savedUnits(),
            (std::vector<SUnit>{SUnit::InDrawer(EUnit::Helicopter_01_Hornet, {0, 0}), reward, dragged}));
}

TEST_F(PlayerDataManagerTest, ClaimRewardAddsCurrencyFirstThenUnitsToBoardAndDrawer) {
  CPlayerDataManager manager(handler);
  manager.Load();
  for (int i = 0; i < 11; ++i) manager.Units().AddUnit(EUnit::Tank_01_Pershing, ETeam::Player);
  services.rewards[EReward::CrateBasic] = SRewardContents{{SCurrency(ECurrency::SoftCurrency, Quad(100))},
                                                          {EUnit::Tank_02_STRV, EUnit::Helicopter_02_Fiat}};
  services.calls.clear();
  std::vector<std::string> order;
  manager.Units().OnUnitAdded.AddListener({&order, [&order](const SUnit&) { order.push_back("UnitAdded"); }});
  manager.Currency().OnCurrencyChanged.AddListener(
      {&order, [&order](const SCurrency&, const SCurrencyChangeData&) { order.push_back("CurrencyChanged"); }});

  manager.ClaimReward(EReward::CrateBasic, ERewardSource::ArenaWheel);

  EXPECT_EQ(order, (std::vector<std::string>{"CurrencyChanged", "UnitAdded", "UnitAdded"}));
  EXPECT_EQ(manager.Currency().GetCurrency(ECurrency::SoftCurrency).Value, Quad(150));
  const std::vector<SUnit> units = manager.Units().GetUnits();
  EXPECT_NE(std::find(units.begin(), units.end(), SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {3, 2})),
            units.end());
  EXPECT_NE(std::find(units.begin(), units.end(), SUnit::InDrawer(EUnit::Helicopter_02_Fiat, {0, 0})), units.end());

  EXPECT_THROW(manager.ClaimReward(EReward::CrateEpic, ERewardSource::ArenaWheel), std::invalid_argument);
}

}  // namespace
}  // namespace Cobaltfern
