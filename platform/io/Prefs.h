#pragma once
// The key-value preference store: typed int, bool-as-int and text values kept in
// <data>/prefs.json. Read at start, written at pause and quit (and by Save()).

#include <optional>
#include <string>

namespace platform::Prefs {

void SetInt(const std::string& key, int value);
int GetInt(const std::string& key, int defaultValue = 0);
void SetString(const std::string& key, const std::string& value);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

// Reads the store from the data folder (drops what is in memory). A damaged file is logged and kept aside.
void Load();
// Writes the store to the data folder.
bool Save();

// Tests: make every set throw, as a full or broken store would.
void SetFailWrites(bool fail);

}  // namespace platform::Prefs
