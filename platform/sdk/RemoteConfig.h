#pragma once
// Stand-in for the cloud remote-configuration service.
//
// The "server" is <data>/sdk/remote_config.json, read when a fetch goes out:
//   {"values": {"KEY": "TEXT", ...}, "fetch_delay_ms": N, "fail": "REASON"}
// No file means the service holds no values. A fetch answers after `fetch_delay_ms` of the run's
// clock (0 when absent) on a service thread, or fails with REASON (Invalid, Throttled or Error).
// A damaged file (no JSON object, or over the limits of platform/io/Json.h: nested deeper than
// 64 levels or larger than 8 MiB) is logged and read as no values. Fetched values wait until they are activated;
// until then, and for keys the service does not know, the in-app defaults answer.
//
// Main thread only.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Task.h"

namespace platform::sdk {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

const char* LastFetchStatusName(LastFetchStatus status);
const char* FetchFailureReasonName(FetchFailureReason reason);

struct ConfigInfo {
  // Pending until a fetch has ended.
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  // When the data last fetched successfully came from the service (the epoch before that).
  std::chrono::system_clock::time_point fetchTime{};
};

namespace RemoteConfig {

// Where the stand-in's service data lives: <data>/sdk/remote_config.json.
std::string ServiceFilePath();

// The in-app defaults, in force at once; the task completes in a later frame.
Task<void> SetDefaultsAsync(std::map<std::string, std::string> defaults);

// Fetches from the service unless data fetched successfully less than `cacheExpiration` ago (on
// the run's clock) is at hand, which answers at once from the cache. The task completes when
// the fetch has ended, successfully or not; Info() tells which.
Task<void> FetchAsync(std::chrono::seconds cacheExpiration);

// Makes the fetched data the active data; answers true when the active data changed.
Task<bool> ActivateAsync();

ConfigInfo Info();
// Every key with a default or an active value, in key order.
std::vector<std::string> Keys();
// The active value of the key, else its default, else an empty text.
std::string GetString(const std::string& key);

}  // namespace RemoteConfig

}  // namespace platform::sdk
