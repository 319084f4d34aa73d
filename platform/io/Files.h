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
// A regular file (or a link to one) is at the path.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Anything is at the path: a file, a folder, a link (even a broken one), a pipe or a device. A
// path that cannot be examined (a folder on the way that may not be searched) counts as taken.
bool Exists(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);

// The whole file, or nullopt when it cannot be opened or read (a folder, no permission, an I/O
// error). A pipe is opened and read until its writer closes it.
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
std::optional<std::string> ReadAllText(const std::string& path);
bool WriteAllBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
bool WriteAllText(const std::string& path, std::string_view text);
// Writes to a temporary file beside `path`, flushes it to the disk, then renames it over `path`,
// so the file is always either the old one or the new one, whole.
bool WriteAllBytesAtomic(const std::string& path, const std::uint8_t* data, std::size_t size);
bool WriteAllTextAtomic(const std::string& path, std::string_view text);
bool Rename(const std::string& from, const std::string& to);
// Moves the file at `path` out of the way, to the first free name of "<path><suffix>",
// "<path><suffix>.1", ... "<path><suffix>.<maxCopies>", so no copy kept earlier is lost (a
// name that anything is at is skipped). The name it was kept under, or nullopt when nothing
// is at `path` or it could not be moved.
std::optional<std::string> KeepAside(const std::string& path, std::string_view suffix, int maxCopies = 1000);
bool Remove(const std::string& path);

}  // namespace platform::Files
