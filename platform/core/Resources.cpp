/*
 * Resolves resource paths to objects, JSON or text. Templates are looked up in a registry of
 * builders, while JSON is sought among the overrides, then in the cache, then on disk. Typed
 * assets sit in a second cache filled from that JSON, so a change to an override has to invalidate
 * them too. The maps are function-local statics without locks, created on first use, so
 * registration works even during static initialisation.
 */
#include "platform/core/Resources.h"

#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform::Resources {
namespace {

std::map<std::string, TemplateBuilder>& Templates() {
  static std::map<std::string, TemplateBuilder> templates;
  return templates;
}

std::map<std::string, std::shared_ptr<const nlohmann::json>>& JsonCache() {
  static std::map<std::string, std::shared_ptr<const nlohmann::json>> cache;
  return cache;
}

std::map<std::string, std::shared_ptr<const nlohmann::json>>& Overrides() {
  static std::map<std::string, std::shared_ptr<const nlohmann::json>> overrides;
  return overrides;
}

std::string ResourcePath(const std::string& path) {
  return Files::Join(Files::Join(Files::AssetsPath(), "Resources"), path);
}

// Resources paths never leave the Resources folder.
bool SafePath(const std::string& path) {
  // Refuses any "..", so a harmless name such as "a..b" is turned away as well.
  return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos;
}

}  // namespace

// The key pairs type with path, so one file read as two types gives two entries. The void pointer
// still destroys the object as its real type, because shared_ptr remembers the deleter.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& detail::TypedCache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
  return cache;
}

void RegisterTemplate(const std::string& path, TemplateBuilder builder) { Templates()[path] = std::move(builder); }

bool HasTemplate(const std::string& path) { return Templates().count(path) != 0; }

GameObject* Instantiate(const std::string& path, Transform* parent) {
  auto it = Templates().find(path);
  if (it == Templates().end()) return nullptr;
  // "Singletons/_BaseGame" gives the name "_BaseGame"; a path without a slash is used whole.
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Must be open before the object is created and stay open until the builder returns, so that
  // hooks run on a finished hierarchy.
  World::ConstructionScope scope;
  GameObject* root = GameObject::Create(name, parent);
  it->second(*root);
  return root;
}

std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path) {
  if (auto it = Overrides().find(path); it != Overrides().end()) return it->second;
  if (auto it = JsonCache().find(path); it != JsonCache().end()) return it->second;
  if (!SafePath(path)) return nullptr;
  const std::string file = ResourcePath(path) + ".json";
  auto text = Files::ReadAllText(file);
  // Failures are not cached: a file that appears later is found by the next call, and a bad one is
  // read and logged again each time.
  if (!text) return nullptr;
  // Content is text from outside like any other: within the limits, so no file can exhaust the
  // stack of the code that walks it.
  if (const std::string refused = Json::CheckLimits(*text); !refused.empty()) {
    Log::Error("Configuration asset {} is refused: {}", file, refused);
    return nullptr;
  }
  try {
    auto json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
    JsonCache()[path] = json;
    return json;
  } catch (const std::exception& e) {
    Log::Error("Configuration asset {} is not valid JSON: {}", file, e.what());
    return nullptr;
  }
}

std::optional<std::string> LoadText(const std::string& path) {
  if (!SafePath(path)) return std::nullopt;
  for (const char* ext : {".txt", ""}) {
    if (auto text = Files::ReadAllText(ResourcePath(path) + ext)) return text;
  }
  return std::nullopt;
}

bool Exists(const std::string& path) {
  if (Overrides().count(path) != 0) return Overrides()[path] != nullptr;
  if (!SafePath(path)) return false;
  return Files::FileExists(ResourcePath(path) + ".json") || Files::FileExists(ResourcePath(path) + ".txt");
}

void OverrideJson(const std::string& path, std::shared_ptr<const nlohmann::json> json) {
  if (json) {
    Overrides()[path] = std::move(json);
  } else {
    Overrides().erase(path);
  }
  // Typed assets may have been built from the JSON just replaced. The whole cache goes, since one
  // path can be stored under several types.
  detail::TypedCache().clear();
}

void UnloadUnusedAssets() {
  // A count of 1 means the map holds the only reference. Assets still held elsewhere stay cached,
  // so later loads share the same object.
  std::erase_if(JsonCache(), [](const auto& entry) { return entry.second.use_count() == 1; });
  std::erase_if(detail::TypedCache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

void ClearCache() {
  // Overrides and templates survive this, and callers holding an asset keep it alive.
  JsonCache().clear();
  detail::TypedCache().clear();
}

}  // namespace platform::Resources
