#pragma once
// What the game asks of the device: storage, memory, language, the low-memory signal.

#include <functional>
#include <optional>
#include <string>

namespace platform::Device {

// Megabytes free on the file system that holds the data folder (statvfs), or the test override.
long long FreeStorageMB();
void OverrideFreeStorageMB(std::optional<long long> megabytes);

// Physical memory in megabytes, or the test override.
int SystemMemoryMB();
void OverrideSystemMemoryMB(std::optional<int> megabytes);

// Two-letter code of the system language from LC_ALL / LC_MESSAGES / LANG ("en" when unset or "C").
std::string SystemLanguage();
void OverrideSystemLanguage(std::optional<std::string> code);

// The low-memory signal: listeners run on the main thread when RaiseLowMemory is called.
int AddLowMemoryListener(std::function<void()> listener);
void RemoveLowMemoryListener(int id);
void RaiseLowMemory();

// Memory the system can still hand out without swapping, in megabytes (MemAvailable of
// /proc/meminfo), or the test override; -1 when it cannot tell.
long long AvailableMemoryMB();
// (Setting or clearing the override lets the next check look at once.)
void OverrideAvailableMemoryMB(std::optional<long long> megabytes);
// The desktop's stand-in for the system's low-memory warning, called once a frame with the real
// time since start-up: at most every CheckIntervalSeconds it raises the signal while the
// available memory is below LowMemoryShare of the device's memory.
inline constexpr double CheckIntervalSeconds = 5.0;
inline constexpr double LowMemoryShare = 0.05;
void CheckLowMemory(double realtimeSinceStartup);

// Application identity.
std::string ProductName();
std::string Identifier();
std::string Version();

}  // namespace platform::Device
