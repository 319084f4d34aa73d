/*
 * Finds the data and assets folders and reads, writes and moves whole files, reporting failure
 * through return values. Both folder paths sit in lazily filled slots: the first call resolves the
 * default, and a setter replaces it. The atomic writers go through a temporary file, a flush and a
 * rename, while the plain writers truncate the target in place. KeepAside combines Exists and
 * Rename to move a file away without overwriting anything found at the new name.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::Files {
namespace {

std::string& DataPathSlot() {
  static std::string path;
  return path;
}

std::string& AssetsPathSlot() {
  static std::string path;
  return path;
}

// write may accept only part of the data, so the loop advances by what was taken until nothing is
// left. With size 0 it succeeds without a call.
bool WriteFd(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return Join(xdg, "cobaltfern");
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return Join(Join(home, ".local/share"), "cobaltfern");
  }
  return "cobaltfern-data";
}

const std::string& PersistentDataPath() {
  std::string& path = DataPathSlot();
  // An empty slot means "not resolved yet", so setting an empty path brings the default back at
  // the next call.
  if (path.empty()) path = DefaultDataPath();
  return path;
}

void SetPersistentDataPath(std::string path) { DataPathSlot() = std::move(path); }

const std::string& AssetsPath() {
  std::string& path = AssetsPathSlot();
  if (path.empty()) {
    const char* env = std::getenv("COBALTFERN_ASSETS_DIR");
    // The environment is read only while the slot is empty; later changes to the variable have no
    // effect on a path already resolved.
    path = (env != nullptr && *env != '\0') ? env : COBALTFERN_ASSETS_DIR;
  }
  return path;
}

void SetAssetsPath(std::string path) { AssetsPathSlot() = std::move(path); }

std::string Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  // The two steps leave a single slash at the joint: "a" and "b", "a/" and "b", and "a/" and "/b"
  // all give "a/b".
  if (out.back() != '/' && b.front() != '/') out.push_back('/');
  if (out.back() == '/' && b.front() == '/') b.remove_prefix(1);
  out.append(b);
  return out;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a broken link still counts as present; following
  // it would report nothing there.
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  // An error other than "no such entry" (no search permission on the way) leaves the type
  // unknown: counted as taken.
  return status.type() != std::filesystem::file_type::not_found;
}

bool CreateDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The result comes from looking afterwards, because create_directories returns false for a
  // folder that already existed.
  return DirectoryExists(path);
}

// A read error (a folder opened as a file, an I/O error) throws out of the stream's buffer
// while the iterators read; it is a failed read like any other.
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
}

std::optional<std::string> ReadAllText(const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
}

bool WriteAllBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Opening with trunc empties an existing file at once, so a failure after this point loses the
  // old content. Use WriteAllBytesAtomic where that matters.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

bool WriteAllText(const std::string& path, std::string_view text) {
  return WriteAllBytes(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool WriteAllBytesAtomic(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // In the same folder as the target, since rename cannot move a file across file systems. The
  // name is fixed, so two writers of one path at the same time would share it.
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  bool ok = WriteFd(fd, data, size) && ::fsync(fd) == 0;
  // close comes first in the expression so the descriptor is released even after a failed write,
  // and its own error still counts.
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const std::string dir = std::filesystem::path(path).parent_path().string();
  // A path without a folder part lies in the working directory. Failure to open or flush the
  // folder is not reported, because the new file is already in place.
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool WriteAllTextAtomic(const std::string& path, std::string_view text) {
  return WriteAllBytesAtomic(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::string> KeepAside(const std::string& path, std::string_view suffix, int maxCopies) {
  if (!Exists(path)) return std::nullopt;
  const std::string base = path + std::string(suffix);
  // For "save" with suffix ".bad" and maxCopies 2, the names tried are "save.bad", "save.bad.1"
  // and "save.bad.2"; if all are taken, the file stays where it is.
  for (int n = 0; n <= maxCopies; ++n) {
    std::string candidate = n == 0 ? base : base + "." + std::to_string(n);
    // rename would silently replace a file at the candidate name, hence the check first.
    if (Exists(candidate)) continue;
    if (!Rename(path, candidate)) return std::nullopt;
    return candidate;
  }
  return std::nullopt;
}

bool Remove(const std::string& path) {
  std::error_code ec;
  // False both on an error and when nothing was at the path; a folder is removed only if it is
  // empty.
  return std::filesystem::remove(path, ec);
}

}  // namespace platform::Files
