/*
 * Answers questions about the device from system calls, environment variables and /proc, except
 * where an override is set and returned in place of the reading. The low-memory signal builds on
 * the same readings: CheckLowMemory compares available with physical memory and calls
 * RaiseLowMemory, which runs the registered listeners. Overrides, listeners and the time of the
 * next check are file-level variables with no lock around them.
 */
#include "platform/device/Device.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/io/Files.h"

namespace platform::Device {
namespace {
std::optional<long long> g_freeStorage;
std::optional<int> g_memory;
std::optional<std::string> g_language;
std::map<int, std::function<void()>> g_lowMemory;
int g_nextListener = 1;
std::optional<long long> g_available;
double g_nextMemoryCheck = 0.0;
}  // namespace

long long FreeStorageMB() {
  if (g_freeStorage) return *g_freeStorage;
  struct statvfs st{};
  // The data folder may not exist yet: ask for the nearest folder above it that does.
  std::filesystem::path path = Files::PersistentDataPath();
  while (!path.empty() && !Files::DirectoryExists(path.string())) path = path.parent_path();
  // A relative data path with no existing parent ends up empty, which stands for the working
  // directory.
  const std::string probe = path.empty() ? std::string(".") : path.string();
  if (::statvfs(probe.c_str(), &st) != 0) return 0;
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. Widening comes
  // before the product so that it cannot overflow in 32 bits.
  const unsigned long long bytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
  return static_cast<long long>(bytes / (1024ULL * 1024ULL));
}

void OverrideFreeStorageMB(std::optional<long long> megabytes) { g_freeStorage = megabytes; }

int SystemMemoryMB() {
  if (g_memory) return *g_memory;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024LL * 1024LL));
}

void OverrideSystemMemoryMB(std::optional<int> megabytes) { g_memory = megabytes; }

std::string SystemLanguage() {
  if (g_language) return *g_language;
  // The first variable that is set and not empty decides, so LC_ALL outranks LANG.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value == nullptr || *value == '\0') continue;
    std::string code;
    // Copying stops at the first non-letter: "pt_BR.UTF-8" gives "pt", and "C.UTF-8" gives "c",
    // which becomes "en" below.
    for (const char* c = value; *c != '\0' && std::isalpha(static_cast<unsigned char>(*c)); ++c) {
      code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
  }
  return "en";
}

void OverrideSystemLanguage(std::optional<std::string> code) { g_language = std::move(code); }

int AddLowMemoryListener(std::function<void()> listener) {
  const int id = g_nextListener++;
  g_lowMemory.emplace(id, std::move(listener));
  return id;
}

void RemoveLowMemoryListener(int id) { g_lowMemory.erase(id); }

void RaiseLowMemory() {
  // Iterating over a copy lets a listener add or remove listeners while it runs; one removed
  // during the pass is still called in that pass.
  auto copy = g_lowMemory;
  for (auto& [id, fn] : copy) {
    if (fn) fn();
  }
}

long long AvailableMemoryMB() {
  if (g_available) return *g_available;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes) {
    if (key == "MemAvailable:") return kilobytes / 1024;
    // Drops the rest of the line (the "kB" unit), so the next read starts at a key.
    std::getline(meminfo, unit);
  }
  return -1;
}

void OverrideAvailableMemoryMB(std::optional<long long> megabytes) {
  g_available = megabytes;
  g_nextMemoryCheck = 0.0;  // the next check looks at once
}

void CheckLowMemory(double realtimeSinceStartup) {
  if (realtimeSinceStartup < g_nextMemoryCheck) return;
  // Set before the readings are taken, so a failed reading also waits out the interval.
  g_nextMemoryCheck = realtimeSinceStartup + CheckIntervalSeconds;
  const long long available = AvailableMemoryMB();
  const int total = SystemMemoryMB();
  if (available < 0 || total <= 0) return;
  // With 8000 MB in the device the limit is 400 MB: 390 raises the signal, 410 does not. It is
  // raised again at each later check while memory stays low.
  if (static_cast<double>(available) < LowMemoryShare * static_cast<double>(total)) RaiseLowMemory();
}

std::string ProductName() { return "Cobaltfern"; }
std::string Identifier() { return "com.cobaltfern.game"; }
std::string Version() { return COBALTFERN_VERSION; }

}  // namespace platform::Device
