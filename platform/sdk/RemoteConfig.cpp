/*
 * Serves configuration texts from two layers, activated values first and in-app defaults second. A
 * fetch reads the service file, waits out the configured delay and stages the values on the main
 * thread; they affect no lookup until ActivateAsync moves them into the active layer. Callers
 * therefore fetch, await the task, activate and then read. All of this lives in one State object,
 * which a world reset replaces with a fresh one.
 */
#include "platform/sdk/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk {
namespace {

using Values = std::map<std::string, std::string>;

// Staged and last fetched data are held apart because activation empties the staged copy, while
// the cache must still know what the service last sent.
struct State {
  Values defaults;
  Values active;
  std::optional<Values> fetched;  // fetched and not yet activated
  Values lastFetchedData;         // what the cache serves
  // Empty until a fetch succeeds. A failed fetch leaves it alone, so the age of the cache counts
  // from the last success.
  std::optional<double> lastSuccessRealtime;
  ConfigInfo info;
};

State& S() {
  static State state = [] {
    // The hook is registered once, with the first use of the state. It assigns into the existing
    // object, so references obtained from S() stay valid across a reset.
    World::AddResetHook([] { S() = State{}; });
    return State{};
  }();
  return state;
}

// What the service would answer, read from its file when the fetch goes out.
struct ServiceAnswer {
  Values values;
  double delaySeconds = 0.0;
  // Empty means the fetch succeeds.
  std::optional<FetchFailureReason> failure;
};

// "Error" passes silently, while an unknown text gives the same reason with a warning.
FetchFailureReason ParseFailureReason(const std::string& text) {
  if (text == "Invalid") return FetchFailureReason::Invalid;
  if (text == "Throttled") return FetchFailureReason::Throttled;
  if (text != "Error") {
    Log::Warning("Remote config service: unknown failure reason \"{}\" in {}; failing with Error", text,
                 RemoteConfig::ServiceFilePath());
  }
  return FetchFailureReason::Error;
}

// Each fault leaves the matching field at its default, so an unusable file gives a successful
// fetch of no values rather than a failed one.
ServiceAnswer ReadServiceFile() {
  ServiceAnswer answer;
  const std::string path = RemoteConfig::ServiceFilePath();
  std::string error;
  const std::optional<nlohmann::json> file = detail::ReadServiceFile(path, error);
  if (!file) {
    if (!error.empty()) Log::Error("Remote config service: {} {}; the service answers with no values", path, error);
    return answer;
  }
  const nlohmann::json& doc = *file;
  if (auto it = doc.find("values"); it != doc.end()) {
    if (it->is_object()) {
      for (const auto& [key, value] : it->items()) {
        if (value.is_string()) {
          answer.values[key] = value.get<std::string>();
        } else {
          // The console stores every value as text; a number or bool given here is taken as its JSON text.
          Log::Warning("Remote config service: value of \"{}\" in {} is not a text; using {}", key, path, value.dump());
          // The number 5 becomes "5" and true becomes "true".
          answer.values[key] = value.dump();
        }
      }
    } else {
      Log::Error("Remote config service: \"values\" in {} is not an object; the service answers with no values", path);
    }
  }
  if (auto it = doc.find("fetch_delay_ms"); it != doc.end()) {
    // Milliseconds turn into seconds here: 250 gives 0.25. A negative or non-numeric entry keeps
    // the delay at 0.
    if (it->is_number() && it->get<double>() >= 0.0) {
      answer.delaySeconds = it->get<double>() / 1000.0;
    } else {
      Log::Warning("Remote config service: \"fetch_delay_ms\" in {} is not a non-negative number; no delay", path);
    }
  }
  // Null counts as absent. Any other non-text is taken as its JSON text, so even false ends up as
  // an unknown reason and fails with Error.
  if (auto it = doc.find("fail"); it != doc.end() && !it->is_null()) {
    answer.failure = ParseFailureReason(it->is_string() ? it->get<std::string>() : it->dump());
  }
  return answer;
}

}  // namespace

const char* LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  return "Pending";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::Invalid: return "Invalid";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
  }
  return "Error";
}

namespace RemoteConfig {

std::string ServiceFilePath() { return detail::SdkFilePath("remote_config.json"); }

Task<void> SetDefaultsAsync(std::map<std::string, std::string> defaults) {
  // Replaces the whole map rather than merging, so a key absent from the new defaults loses its
  // old one.
  S().defaults = std::move(defaults);
  TaskSource<void> source;
  source.SetResult();
  return source.GetTask();
}

Task<void> FetchAsync(std::chrono::seconds cacheExpiration) {
  TaskSource<void> source;
  State& s = S();
  const double now = Time::realtimeSinceStartup();
  // With a success at 100 s and an expiration of 3600 s, a call at 160 s is 60 s old and stays in
  // the cache. An expiration of 0 sends the fetch out, because an age of 0 or more is not less
  // than 0.
  if (s.lastSuccessRealtime && now - *s.lastSuccessRealtime < static_cast<double>(cacheExpiration.count())) {
    // Served from the cache: nothing goes out, the data fetched before is fetched again.
    if (!s.fetched && s.lastFetchedData != s.active) s.fetched = s.lastFetchedData;
    // The fetch time is left as it was, since no data came from the service. If the cached data is
    // already active, nothing is staged and the next activation answers false.
    s.info.lastFetchStatus = LastFetchStatus::Success;
    source.SetResult();
    return source.GetTask();
  }

  // The file is read before the delay starts, so edits made during the wait do not reach this
  // fetch.
  ServiceAnswer answer = ReadServiceFile();
  const double delay = answer.delaySeconds;
  auto deliver = [source, answer = std::move(answer)]() mutable {
    // The service thread posts the answer and then the completion: both land in the same frame,
    // the answer first, so whoever awaits the fetch reads the new status.
    detail::RunOnServiceThread([&source, &answer] {
      // The callback needs its own copy of the answer, because it runs from the queue after this
      // closure may be gone. The outer lambda can use references only because RunOnServiceThread
      // joins before returning.
      MainThread::Post([answer] {
        State& st = S();
        // A failure changes only the status and its reason. Staged, active and cached data all
        // stay, so an earlier fetch can still be activated.
        if (answer.failure) {
          st.info.lastFetchStatus = LastFetchStatus::Failure;
          st.info.lastFetchFailureReason = *answer.failure;
          return;
        }
        st.info.lastFetchStatus = LastFetchStatus::Success;
        st.info.fetchTime = std::chrono::system_clock::now();
        st.fetched = answer.values;
        st.lastFetchedData = answer.values;
        // The age counts from the delivery, not from the call, so the configured delay does not
        // use up cache time.
        st.lastSuccessRealtime = Time::realtimeSinceStartup();
      });
      source.SetResult();
    });
  };
  Tasks::Delay(delay).OnDone(std::move(deliver));
  return source.GetTask();
}

Task<bool> ActivateAsync() {
  State& s = S();
  bool changed = false;
  if (s.fetched) {
    // The comparison must come before the move, which leaves the staged map unspecified.
    // Activating {"a": "1"} over an empty map answers true; activating again with nothing staged
    // answers false.
    changed = *s.fetched != s.active;
    // The active map is replaced as a whole, so a key the service no longer sends falls back to
    // its default.
    s.active = std::move(*s.fetched);
    s.fetched.reset();
  }
  TaskSource<bool> source;
  source.SetResult(changed);
  return source.GetTask();
}

ConfigInfo Info() { return S().info; }

std::vector<std::string> Keys() {
  const State& s = S();
  // The set merges keys present in both layers into one and gives the sorted order.
  std::set<std::string> keys;
  for (const auto& [key, value] : s.defaults) keys.insert(key);
  for (const auto& [key, value] : s.active) keys.insert(key);
  return std::vector<std::string>(keys.begin(), keys.end());
}

std::string GetString(const std::string& key) {
  const State& s = S();
  // An active value wins even when it is an empty text, so a caller cannot tell that case from an
  // unknown key by the result.
  if (auto it = s.active.find(key); it != s.active.end()) return it->second;
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
  return {};
}

}  // namespace RemoteConfig

}  // namespace platform::sdk
