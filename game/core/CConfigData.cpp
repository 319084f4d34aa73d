/*
 * Turns the list asset into typed configuration records. For each path in the list, ReadWrapper
 * loads the file, picks the parser that matches its "Kind" and parses its records one by one. One
 * macro list of kinds feeds both the parser table and the comparator's type table, so the two
 * agree. Errors travel up as exceptions, gaining the file and record on the way, and OnEnable runs
 * only after every wrapper has been read.
 */
#include "game/core/CConfigData.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

#include "game/core/CConfigAudioClip.h"
#include "game/core/CConfigRecords.h"
#include "game/core/CConfigReward.h"
#include "game/core/CConfigUnit.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {

namespace {

using ConfigAssetPtr = ZuvoEngine::CConfigsManager<CConfigData>::ConfigAssetPtr;
using SConfigType = ZuvoEngine::CConfigsManager<CConfigData>::SConfigType;

// Ties the text of a wrapper's "Kind" to the function that parses one record of that kind.
struct SRecordKind {
  std::string_view name;
  ConfigAssetPtr (*parse)(const nlohmann::json& json);
};

// Gives all kinds one function signature, so they fit in a single table; the overload of from_json
// is chosen by TConfig, and what it throws is caught in ReadWrapper.
template <class TConfig>
ConfigAssetPtr Parse(const nlohmann::json& json) {
  auto config = std::make_shared<TConfig>();
  from_json(json, *config);
  return config;
}

// A new kind is added here once and reaches both tables. The order matters, as ConfigTypes returns
// the types in this order.
#define COBALTFERN_CONFIG_KINDS(X)                                                             \
  X(CConfigScene) X(CConfigGameSystem) X(CConfigCurrency) X(CConfigArena) X(CConfigUnit)       \
  X(CConfigStatistic) X(CConfigParticleSystem) X(CConfigUnitType) X(CConfigAudioClip)          \
  X(CConfigProjectile) X(CConfigArenaWheel) X(CConfigReward) X(CConfigBoss) X(CConfigLevel)    \
  X(CConfigDynamicObject)

// #Type makes the class name itself the "Kind" text, so renaming a class such as CConfigUnit also
// changes what the wrapper files must say.
#define COBALTFERN_KIND_ENTRY_(Type) SRecordKind{#Type, &Parse<Type>},
#define COBALTFERN_TYPE_ENTRY_(Type) CConfigData::MakeConfigType<Type>(),

const std::array kRecordKinds{COBALTFERN_CONFIG_KINDS(COBALTFERN_KIND_ENTRY_)};

const SRecordKind* FindKind(std::string_view name) {
  for (const SRecordKind& kind : kRecordKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

// The record's id as written, for messages about a record that did not parse.
std::string DescribeRecord(const nlohmann::json& record, std::size_t index) {
  // Index 3 with id "Tank_01_Pershing" gives "record 3 (Tank_01_Pershing)", and without an id just
  // "record 3"; the index counts from 0.
  if (record.is_object()) {
    if (auto it = record.find("id"); it != record.end()) {
      return fmt::format("record {} ({})", index, it->is_string() ? it->get<std::string>() : it->dump());
    }
  }
  return fmt::format("record {}", index);
}

CConfigData::CConfigsManager::ConfigAssetListWrapper ReadWrapper(const std::string& path) {
  const auto json = platform::Resources::LoadJson(path);
  if (!json) throw std::runtime_error(fmt::format("wrapper file {}.json is missing or not valid JSON", path));
  if (!json->is_object() || !json->contains("Kind") || !(*json)["Kind"].is_string()) {
    throw std::runtime_error(fmt::format("in {}.json: the wrapper needs a \"Kind\" text", path));
  }
  const std::string kindName = (*json)["Kind"].get<std::string>();
  const SRecordKind* kind = FindKind(kindName);
  if (kind == nullptr) {
    throw std::runtime_error(fmt::format("in {}.json: unknown record kind \"{}\"", path, kindName));
  }
  CConfigData::CConfigsManager::ConfigAssetListWrapper wrapper;
  auto records = json->find("ConfigAssetsByType");
  // A wrapper without a record list is valid and simply empty.
  if (records == json->end()) return wrapper;
  if (!records->is_array()) {
    throw std::runtime_error(fmt::format("in {}.json: \"ConfigAssetsByType\" must be an array", path));
  }
  const std::string file = path + ".json";
  for (std::size_t i = 0; i < records->size(); ++i) {
    const nlohmann::json& record = (*records)[i];
    // Caught per record, because only here are the file, the index and the kind known together;
    // the first bad record ends the whole read.
    try {
      ConfigAssetPtr asset = kind->parse(record);
      asset->assetPath = file;
      wrapper.ConfigAssetsByType.push_back(std::move(asset));
    } catch (const std::exception& e) {
      throw std::runtime_error(
          fmt::format("in {}: {} is not a valid {}: {}", file, DescribeRecord(record, i), kindName, e.what()));
    }
  }
  return wrapper;
}

}  // namespace

std::span<const SConfigType> CConfigData::CConfigComparator::ConfigTypes() const {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static const std::array kTypes{COBALTFERN_CONFIG_KINDS(COBALTFERN_TYPE_ENTRY_)};
  return kTypes;
}

const CConfigData::CConfigComparatorBase& CConfigData::Comparator() const {
  static const CConfigComparator comparator;
  return comparator;
}

void from_json(const nlohmann::json& json, CConfigData& data) {
  if (!json.is_object()) throw std::runtime_error("the list asset must be a JSON object");
  // Both lists are emptied first, so reading into a used object does not append to its old
  // records.
  data.scriptableObjects.clear();
  data.wrapperPaths.clear();
  if (auto it = json.find("scriptableObjects"); it != json.end()) {
    if (!it->is_array()) throw std::runtime_error("\"scriptableObjects\" must be an array of paths");
    for (const nlohmann::json& entry : *it) {
      if (!entry.is_string()) throw std::runtime_error("\"scriptableObjects\" must be an array of paths");
      const std::string path = entry.get<std::string>();
      // The path is added only after its wrapper was read, so entry i of wrapperPaths belongs to
      // entry i of scriptableObjects.
      data.scriptableObjects.push_back(ReadWrapper(path));
      data.wrapperPaths.push_back(path);
    }
  }
  data.OnEnable();
}

}  // namespace Cobaltfern
