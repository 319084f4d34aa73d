#include "platform/io/Prefs.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <variant>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace platform::Prefs {
namespace {

using Value = std::variant<int, std::string>;
std::map<std::string, Value> g_values;
bool g_failWrites = false;

std::string FilePath() { return Files::Join(Files::PersistentDataPath(), "prefs.json"); }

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
  const std::string path = FilePath();
  auto text = Files::ReadAllText(path);
  if (!text) return;
  try {
    const auto doc = nlohmann::json::parse(*text);
    for (const auto& [key, value] : doc.items()) {
      if (value.is_number_integer()) {
        g_values[key] = value.get<int>();
      } else if (value.is_string()) {
        g_values[key] = value.get<std::string>();
      }
    }
  } catch (const std::exception& e) {
    const std::string kept = path + ".unreadable";
    Files::Rename(path, kept);
    Log::Error("Preference store {} could not be read ({}); kept it as {} and started empty", path, e.what(), kept);
    g_values.clear();
  }
}

bool Save() {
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
