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

// Suffix of the copies of a damaged prefs.json: ".unreadable", then ".unreadable.1", ...
inline constexpr const char* UnreadableSuffix = ".unreadable";

// Reads the store from the data folder (drops what is in memory). prefs.json is outside input:
// a file that is no JSON object, or is nested deeper or longer than platform::Json's limits, is
// kept aside under the first free numbered name (logged) and the store starts empty. Something
// at the path that cannot be read (a folder, a file without read permission) is logged and left
// alone: the store runs on defaults and Save does not write over it in this run.
void Load();
// Writes the store to the data folder; false (logged) when it could not, or must not.
bool Save();

// Tests: make every set throw, as a full or broken store would.
void SetFailWrites(bool fail);

}  // namespace platform::Prefs
