#pragma once
// Loading by resources path: object templates (builders registered under a path such as
// "Singletons/_BaseGame"), configuration assets (JSON files under assets/Resources/<path>.json,
// parsed once per asset type and cached) and text assets (assets/Resources/<path>.txt).

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace platform::Resources {

using TemplateBuilder = std::function<void(GameObject& root)>;

// A template is a builder: instantiating it makes a new object named after the path's last part
// and runs the builder on it, as one hierarchy (its hooks run when the builder is done).
void RegisterTemplate(const std::string& path, TemplateBuilder builder);
bool HasTemplate(const std::string& path);
// Null (logged by the caller) when no template is registered at the path.
GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

// The parsed JSON of assets/Resources/<path>.json; null when absent. A malformed file, or one over
// the limits of platform/io/Json.h (nested deeper than 64 levels, larger than 8 MiB), is logged.
std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path);
// The text of assets/Resources/<path>.txt (or <path> itself); nullopt when absent.
std::optional<std::string> LoadText(const std::string& path);
bool Exists(const std::string& path);

// Test seam: an asset given in memory instead of a file (nullptr removes it again).
void OverrideJson(const std::string& path, std::shared_ptr<const nlohmann::json> json);
void ClearCache();
// Drops cached assets that nothing holds any more.
void UnloadUnusedAssets();

namespace detail {
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& TypedCache();
}

// A configuration asset of type T read from its JSON with T's from_json, cached per type and path.
// Null when the file is absent or does not parse as T (logged, naming the file).
template <class T>
std::shared_ptr<const T> Load(const std::string& path) {
  auto& cache = detail::TypedCache();
  const auto key = std::make_pair(std::type_index(typeid(T)), path);
  if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<const T>(it->second);
  auto json = LoadJson(path);
  if (!json) return nullptr;
  try {
    auto asset = std::make_shared<T>();
    from_json(*json, *asset);
    cache[key] = asset;
    return asset;
  } catch (const std::exception& e) {
    Log::Error("Configuration asset '{}' is not valid: {}", path, e.what());
    return nullptr;
  }
}

}  // namespace platform::Resources
