#pragma once
// The generic remote-configuration client over the cloud remote-configuration service.
//
// A game derives from it with its key enumeration T, registers one default per key (AddKey) and
// reads values with GetValue: the activated value of a key, else its default. TryFetch fetches
// (served from the service's cache for 12 hours) within a 1,000 ms limit and activates only what
// arrives in time; a later answer is left for the next start.
//
// Main thread only: every asynchronous step resumes on the main thread.

#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/CDebug.h"
#include "engine/core/CEvent.h"
#include "engine/services/CRemoteConfigValue.h"
#include "engine/services/ExceptionText.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/sdk/RemoteConfig.h"

namespace ZuvoEngine {

// What a key's readers take from it. An integer key keeps its default (or the value of an
// earlier activation) when the service sends a text that is no 32-bit integer, so a typo on
// the console cannot turn a tuning value into 0.
enum class ERemoteConfigValueKind { Text, Integer };

template <class T>
class CFirebaseRemoteConfigBase {
 public:
  using FetchStatus = platform::sdk::LastFetchStatus;

  struct CDefaultRemoteConfigKey {
    T Id;
    std::string Key;
    std::string DefaultValue;
    ERemoteConfigValueKind Kind = ERemoteConfigValueKind::Text;
  };

  static constexpr std::chrono::hours kCacheExpiration{12};
  static constexpr double kFetchTimeLimitSeconds = 1.0;

  CFirebaseRemoteConfigBase() = default;
  virtual ~CFirebaseRemoteConfigBase() = default;
  CFirebaseRemoteConfigBase(const CFirebaseRemoteConfigBase&) = delete;
  CFirebaseRemoteConfigBase& operator=(const CFirebaseRemoteConfigBase&) = delete;

  // Hands the registered defaults to the service.
  virtual platform::Task<void> Init() { co_await InitDefaultConfig(); }

  // The activated value of the key, else its default, else nothing.
  virtual std::optional<CRemoteConfigValue> GetValue(T key) const {
    if (auto it = fetchedKeysDb.find(key); it != fetchedKeysDb.end()) return it->second;
    if (auto it = defaultKeysDb.find(key); it != defaultKeysDb.end()) return it->second;
    return std::nullopt;
  }

  // Fetches within the time limit: Pending when the limit ends first (the fetch goes on, but
  // nothing activates its data in this run); otherwise the fetch's status, with its data
  // activated when it succeeded.
  virtual platform::Task<FetchStatus> TryFetch() {
    platform::Task<FetchStatus> fetch = Fetch();
    platform::Task<void> timer = platform::Tasks::Delay(kFetchTimeLimitSeconds);
    const int first = co_await platform::Tasks::WhenAny(fetch, timer);
    if (first != 0) co_return FetchStatus::Pending;
    const FetchStatus status = fetch.Result();
    if (status == FetchStatus::Success) co_await ActivateFetchedData();
    co_return status;
  }

  // Makes the fetched data active and re-reads every key the game knows from the service.
  // Errors are logged; the values activated so far remain.
  virtual platform::Task<void> ActivateFetchedData() {
    try {
      const bool changed = co_await platform::sdk::RemoteConfig::ActivateAsync();
      LastDataActivationTime = platform::sdk::RemoteConfig::Info().fetchTime;
      const std::vector<std::string> keys = platform::sdk::RemoteConfig::Keys();
      for (auto key = keys.rbegin(); key != keys.rend(); ++key) ActivateKey(*key);
      OnDataActivated.Invoke();
      if (changed) OnNewDataActivated.Invoke();
    } catch (const std::exception& e) {
      platform::Log::Error("{}", ExceptionText(e));
    } catch (...) {
      platform::Log::Error("Remote config activation failed with an unknown exception");
    }
  }

  virtual void CallOnFetchComplete() { OnFetchComplete.Invoke(); }

  // Adds a default; an id given twice is an invalid set-up.
  void AddKey(const CDefaultRemoteConfigKey& entry) {
    CRemoteConfigValue value;
    value.Init(entry.Key, entry.DefaultValue);
    if (!defaultKeysDb.try_emplace(entry.Id, std::move(value)).second) {
      throw std::invalid_argument(fmt::format("remote config key \"{}\" is registered twice", entry.Key));
    }
    valueKinds[entry.Id] = entry.Kind;
  }

  // Hands the service every default as its in-app default (the mapped texts) and waits for it.
  platform::Task<void> InitDefaultConfig() {
    std::map<std::string, std::string> defaults;
    for (const auto& [id, value] : defaultKeysDb) defaults[value.StringKey] = value.StringValue;
    co_await platform::sdk::RemoteConfig::SetDefaultsAsync(std::move(defaults));
  }

  // One fetch from the service, with the cache expiry; its status is kept in LastFetchStatusDone.
  platform::Task<FetchStatus> Fetch() {
    FetchStatus status = FetchStatus::Failure;
    try {
      co_await platform::sdk::RemoteConfig::FetchAsync(kCacheExpiration);
      const platform::sdk::ConfigInfo info = platform::sdk::RemoteConfig::Info();
      LastFetchStatusDone = info.lastFetchStatus;
      status = info.lastFetchStatus;
      if (status == FetchStatus::Success) {
        CallOnFetchComplete();
      } else if (status == FetchStatus::Failure) {
        platform::Log::Info("Firebase remote config fail: {}",
                            platform::sdk::FetchFailureReasonName(info.lastFetchFailureReason));
      }
    } catch (const std::exception& e) {
      LogFetchException(e.what(), ExceptionText(e));
      status = FetchStatus::Failure;
    } catch (...) {
      LogFetchException("unknown exception", "unknown exception");
      status = FetchStatus::Failure;
    }
    co_return status;
  }

  std::optional<FetchStatus> LastFetchStatusDone;
  std::optional<std::chrono::system_clock::time_point> LastDataActivationTime;
  CEvent<> OnFetchComplete;
  CEvent<> OnNewDataActivated;
  CEvent<> OnDataActivated;

 protected:
  std::map<T, CRemoteConfigValue> defaultKeysDb;
  std::map<T, CRemoteConfigValue> fetchedKeysDb;

 private:
  void ActivateKey(const std::string& serviceKey) {
    for (const auto& [id, defaultValue] : defaultKeysDb) {
      if (defaultValue.StringKey != serviceKey) continue;
      const std::string text = platform::sdk::RemoteConfig::GetString(serviceKey);
      if (valueKinds[id] == ERemoteConfigValueKind::Integer &&
          !CRemoteConfigValue::ParseInt32(CRemoteConfigValue::MapBoolText(text))) {
        const auto current = fetchedKeysDb.find(id);
        platform::Log::Warning("Remote config value \"{}\" of {} is not a whole number; keeping {}", text,
                               serviceKey, (current != fetchedKeysDb.end() ? current->second : defaultValue).StringValue);
        return;
      }
      fetchedKeysDb[id].Init(serviceKey, text);
      return;
    }
  }

  void LogFetchException(const std::string& message, const std::string& text) {
    LastFetchStatusDone = FetchStatus::Failure;
    try {
      platform::Log::Error(
          "Custom handled exception - {0} - {1} | {2}",
          platform::sdk::FetchFailureReasonName(platform::sdk::RemoteConfig::Info().lastFetchFailureReason), message,
          text);
    } catch (const std::exception& inner) {
      platform::Log::Error("Custom inner exception {0} | {1}", ExceptionText(inner), inner.what());
    }
  }

  std::map<T, ERemoteConfigValueKind> valueKinds;
};

}  // namespace ZuvoEngine
