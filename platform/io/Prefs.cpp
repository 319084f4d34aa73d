/*
 * Keeps the preferences in one in-memory map and mirrors it to prefs.json as a JSON object. Load
 * fills the map, the getters and setters touch only the map, and Save writes the whole map out, so
 * a change that no Save follows is lost when the program ends. Load also decides, through
 * g_leftAlone, whether Save may write at all, so it has to run before the first Save.
 */
#include "platform/io/Prefs.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform::Prefs {
namespace {

using Value = std::variant<int, std::string>;
std::map<std::string, Value> g_values;
bool g_failWrites = false;
// Set when prefs.json was there but could not be read or kept aside: it is never written over.
bool g_leftAlone = false;

std::string FilePath() { return Files::Join(Files::PersistentDataPath(), "prefs.json"); }

// The setters call this before they touch the map, so a refused write leaves the old value in
// place.
void CheckWritable() {
  if (g_failWrites) throw std::runtime_error("preference store refused the write");
}

}  // namespace

void SetInt(const std::string& key, int value) {
  CheckWritable();
  g_values[key] = value;
}

int GetInt(const std::string& key, int defaultValue) {
  auto it = g_values.find(key);
  if (it == g_values.end()) return defaultValue;
  // get_if gives null when the key holds text: a value of the other type counts as missing and is
  // not converted.
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

void SetString(const std::string& key, const std::string& value) {
  CheckWritable();
  g_values[key] = value;
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
  auto it = g_values.find(key);
  if (it == g_values.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

bool HasKey(const std::string& key) { return g_values.count(key) != 0; }
void DeleteKey(const std::string& key) { g_values.erase(key); }
void DeleteAll() { g_values.clear(); }

void Load() {
  g_values.clear();
  g_leftAlone = false;
  const std::string path = FilePath();
  if (!Files::Exists(path)) return;
  // Something that cannot be read is not the store's to replace: the game runs on the defaults
  // and leaves it as it is. A folder or a pipe is not even opened.
  const std::optional<std::string> text = Files::FileExists(path) ? Files::ReadAllText(path) : std::nullopt;
  if (!text) {
    g_leftAlone = true;
    Log::Error("Preference store {} is not a readable file; the game runs on default preferences and leaves it as it is",
               path);
    return;
  }
  std::string error;
  const std::optional<nlohmann::json> doc = Json::Parse(*text, error);
  // After this line an empty error means that doc holds an object, which the loop below relies on.
  if (doc && !doc->is_object()) error = "not a JSON object";
  if (!error.empty()) {
    if (const std::optional<std::string> kept = Files::KeepAside(path, UnreadableSuffix)) {
      Log::Error("Preference store {} could not be read ({}); kept it as {} and started empty", path, error, *kept);
    } else {
      g_leftAlone = true;
      Log::Error("Preference store {} could not be read ({}) nor kept aside; the game runs on default preferences "
                 "and leaves it as it is",
                 path, error);
    }
    return;
  }
  // Floats, booleans, nulls and nested values match neither branch and are dropped, so the next
  // Save writes the file without them.
  for (const auto& [key, value] : doc->items()) {
    if (value.is_number_integer()) {
      g_values[key] = value.get<int>();
    } else if (value.is_string()) {
      g_values[key] = value.get<std::string>();
    }
  }
}

bool Save() {
  if (g_leftAlone) {
    Log::Warning("Preference store not written: {} is left as it was found at start", FilePath());
    return false;
  }
  // Made an object outright: a default json value is null, so an empty store would be written as
  // "null", which Load refuses.
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : g_values) {
    std::visit([&](const auto& v) { doc[key] = v; }, value);
  }
  Files::CreateDirectory(Files::PersistentDataPath());
  if (!Files::WriteAllTextAtomic(FilePath(), doc.dump(1))) {
    Log::Error("Preference store could not be written to {}", FilePath());
    return false;
  }
  return true;
}

void SetFailWrites(bool fail) { g_failWrites = fail; }

}  // namespace platform::Prefs
