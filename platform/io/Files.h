#pragma once
// Files and folders: the persistent data folder, the assets folder and whole-file reads and writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Files {

// The persistent data folder: --data-dir, else $XDG_DATA_HOME/cobaltfern, else ~/.local/share/cobaltfern.
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);
// The default folder from the environment, as PersistentDataPath uses when nothing was set.
std::string DefaultDataPath();

// The folder that holds Resources/: the environment's COBALTFERN_ASSETS_DIR (a copy of the assets
// to run the game on, as tests do), else the assets folder the game was built with.
const std::string& AssetsPath();
void SetAssetsPath(std::string path);

std::string Join(std::string_view a, std::string_view b);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
std::optional<std::string> ReadAllText(const std::string& path);
bool WriteAllBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
bool WriteAllText(const std::string& path, std::string_view text);
// Writes to a temporary file beside `path`, flushes it to the disk, then renames it over `path`,
// so the file is always either the old one or the new one, whole.
bool WriteAllBytesAtomic(const std::string& path, const std::uint8_t* data, std::size_t size);
bool WriteAllTextAtomic(const std::string& path, std::string_view text);
bool Rename(const std::string& from, const std::string& to);
bool Remove(const std::string& path);

}  // namespace platform::Files
