#pragma once
// Shared pieces of the configuration and economy tests: a player record fake, remote values
// given in a map, and the game's shipped content loaded into a CResources component.

#include <map>
#include <stdexcept>
#include <string_view>
#include <string>

#include "game/core/CResources.h"
#include "game/core/IPlayerDataView.h"
#include "game/core/IRemoteValues.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "tests/support/WorldFixture.h"

namespace Cobaltfern::testing {

// The record of `id` in a content table's JSON ("ConfigAssetsByType"), for a test to change.
inline nlohmann::json& Record(nlohmann::json& table, std::string_view id) {
  for (nlohmann::json& record : table["ConfigAssetsByType"]) {
    if (record["id"] == id) return record;
  }
  throw std::runtime_error("no record " + std::string(id));
}

struct FakePlayer final : IPlayerDataView {
  std::int32_t level = 1;
  std::int32_t boughtTanks = 0;
  std::int32_t boughtHelicopters = 0;
  std::int32_t defeatSeries = 0;
  std::int32_t seed = 0;
  std::int32_t sessionCount = 0;
  EUnit highestTank = EUnit::Tank_01_Pershing;
  EUnit highestHelicopter = EUnit::Helicopter_01_Hornet;

  std::int32_t GetLevel() const override { return level; }
  std::int32_t GetBoughtUnitsTank() const override { return boughtTanks; }
  std::int32_t GetBoughtUnitsHelicopter() const override { return boughtHelicopters; }
  std::int32_t GetDefeatSeries() const override { return defeatSeries; }
  std::int32_t GetSeed() const override { return seed; }
  std::int32_t GetSessionCount() const override { return sessionCount; }
  EUnit GetHighestUnit(EUnitType type) const override {
    return type == EUnitType::Helicopter ? highestHelicopter : highestTank;
  }
};

// Remote values from a map; keys not in it give the built-in defaults.
struct FakeRemote final : IRemoteValues {
  std::map<std::string, std::string, std::less<>> values;

  std::string GetStringValue(std::string_view key) const override {
    if (auto it = values.find(key); it != values.end()) return it->second;
    return CRemoteValueDefaults().GetStringValue(key);
  }
  std::int32_t GetIntValue(std::string_view key) const override {
    if (auto it = values.find(key); it != values.end()) return std::stoi(it->second);
    return CRemoteValueDefaults().GetIntValue(key);
  }
};

// A world with a CResources component; assets come from assets/Resources unless overridden.
class ContentTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Resources::ClearCache();
    resources = platform::GameObject::Create("Resources")->AddComponent<CResources>();
  }
  void TearDown() override {
    for (const std::string& path : overridden) platform::Resources::OverrideJson(path, nullptr);
    platform::Resources::ClearCache();
    WorldTest::TearDown();
  }

  // Replaces an asset with a changed copy of the shipped one.
  template <class F>
  void Change(const std::string& path, F change) {
    nlohmann::json json = *platform::Resources::LoadJson(path);
    change(json);
    platform::Resources::OverrideJson(path, std::make_shared<const nlohmann::json>(std::move(json)));
    overridden.push_back(path);
  }

  CResources* resources = nullptr;
  std::vector<std::string> overridden;
};

}  // namespace Cobaltfern::testing
