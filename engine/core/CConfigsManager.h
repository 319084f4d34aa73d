#pragma once
// List asset of configuration records. Designers group record assets in wrappers, one kind per
// wrapper; Init sorts the wrappers into one list per registered record kind, and GetConfigs
// hands a kind's records to the table that indexes them.
//
// A record belongs to a registered kind when it is of that type or derives from it; the game's
// list asset names its kinds through its comparator's ConfigTypes.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/CConfig.h"
#include "engine/core/CScriptableSingleton.h"
#include "engine/core/CTypeName.h"
#include "platform/core/Log.h"

namespace ZuvoEngine {

namespace detail {
// The readable name of a record's run-time type, for log texts.
inline std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
  std::free(demangled);
  return name;
}
}  // namespace detail

template <class T>
class CConfigsManager : public CScriptableSingletonEditorOnly<T> {
 public:
  using ConfigAssetPtr = std::shared_ptr<CConfigAsset>;

  // One editor-made group of record assets of one kind.
  struct ConfigAssetListWrapper {
    std::vector<ConfigAssetPtr> ConfigAssetsByType;
  };

  // A registered record kind: its type and the test whether a record is of it or derives from it.
  struct SConfigType {
    std::type_index type;
    bool (*matches)(const CConfigAsset& asset);
  };

  template <class TConfig>
  static SConfigType MakeConfigType() {
    return SConfigType{std::type_index(typeid(TConfig)), [](const CConfigAsset& asset) {
                         return dynamic_cast<const TConfig*>(&asset) != nullptr;
                       }};
  }

  using Dictionary = std::unordered_map<std::type_index, std::vector<ConfigAssetPtr>>;

  // Equality of record types: a record is of a dictionary type when it is that type or derives
  // from it; its hash is that of the first registered type it matches.
  class CConfigComparatorBase {
   public:
    virtual ~CConfigComparatorBase() = default;

    virtual bool Equals(const SConfigType& dictionaryType, const CConfigAsset& asset) const {
      return dictionaryType.matches(asset);
    }

    // The registered kind of a record; a record of no registered kind is logged and keyed by
    // its own type, which no list holds.
    virtual std::type_index GetHashCode(const CConfigAsset& asset) const {
      for (const SConfigType& type : ConfigTypes()) {
        if (Equals(type, asset)) return type.type;
      }
      platform::Log::Error(
          "Pouziva sa HashCode nedefinovaneho configu. {0} neni pridany v poli configTypes v "
          "triede ConfigComparator",
          detail::TypeName(typeid(asset)));
      return std::type_index(typeid(asset));
    }

    virtual std::span<const SConfigType> ConfigTypes() const = 0;
  };

  CConfigsManager() = default;
  CConfigsManager(const CConfigsManager&) = default;
  CConfigsManager& operator=(const CConfigsManager&) = default;
  virtual ~CConfigsManager() = default;

  virtual const Dictionary& ConfigDictionary() const { return configDictionary; }
  virtual void SetConfigDictionary(Dictionary dictionary) { configDictionary = std::move(dictionary); }

  // Called when the asset is enabled (loaded): one empty list per registered kind.
  virtual void OnEnable() {
    Dictionary dictionary;
    for (const SConfigType& type : Comparator().ConfigTypes()) dictionary[type.type];
    SetConfigDictionary(std::move(dictionary));
  }

  // Fills the lists from the wrappers, in order; a later wrapper of a kind replaces an earlier one.
  virtual void Init() {
    if (configDictionary.empty()) OnEnable();
    for (auto& [type, list] : configDictionary) list.clear();
    for (const ConfigAssetListWrapper& wrapper : scriptableObjects) {
      if (wrapper.ConfigAssetsByType.empty() || !wrapper.ConfigAssetsByType.front()) continue;
      const std::type_index key = Comparator().GetHashCode(*wrapper.ConfigAssetsByType.front());
      if (auto it = configDictionary.find(key); it != configDictionary.end()) {
        it->second = wrapper.ConfigAssetsByType;
      }
    }
  }

  // The records of one kind in list order, or nothing (logged) when the kind is not registered.
  template <class TConfig>
  std::optional<std::vector<std::shared_ptr<const TConfig>>> GetConfigs() const {
    const Dictionary& dictionary = ConfigDictionary();
    auto it = dictionary.find(std::type_index(typeid(TConfig)));
    if (it == dictionary.end()) {
      platform::Log::Error(
          "Chyba kluc pre {0}. Pridavas novy typ configu. Definuj jeho base typ v slovniku v {1} "
          "triede a nezabudni ho pridat do pola configTypes v triede ConfigComparator",
          TypeFullName<TConfig>(), TypeSimpleName<T>());
      return std::nullopt;
    }
    std::vector<std::shared_ptr<const TConfig>> configs;
    configs.reserve(it->second.size());
    for (const ConfigAssetPtr& asset : it->second) {
      if (auto config = std::dynamic_pointer_cast<const TConfig>(asset)) configs.push_back(config);
    }
    return configs;
  }

  int callbackOrder() const { return 0; }

  // Editor checks.
  bool HasNoConfig() const { return scriptableObjects.empty(); }
  bool IsAnyConfigNull() const {
    for (const ConfigAssetListWrapper& wrapper : scriptableObjects) {
      for (const ConfigAssetPtr& asset : wrapper.ConfigAssetsByType) {
        if (!asset) return true;
      }
    }
    return false;
  }

  std::vector<ConfigAssetListWrapper> scriptableObjects;

 protected:
  virtual const CConfigComparatorBase& Comparator() const = 0;

 private:
  Dictionary configDictionary;
};

}  // namespace ZuvoEngine
