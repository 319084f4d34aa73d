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

// Application identity.
std::string ProductName();
std::string Identifier();
std::string Version();

}  // namespace platform::Device
