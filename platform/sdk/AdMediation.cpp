/*
 * Plays the part of an ad service from a local JSON file: requests are appended to a records file,
 * and the service file decides what is available and how a show ends. Availability flags and
 * listeners sit in one shared state behind a mutex. Results come as listener events, posted
 * through the main thread and raised on a service thread. Init must have completed before a
 * rewarded or interstitial show can succeed, and an interstitial also needs a load for each show.
 */
#include "platform/sdk/AdMediation.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/sdk/CoveringActivity.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk::AdMediation {
namespace {

// Touched under the mutex, since listeners run on a service thread and may call back in.
// initRequested is set at once by Init, initialized when its posted step has run.
struct State {
  std::mutex mutex;
  std::map<int, Listener> listeners;
  int nextId = 1;
  bool initialized = false;
  bool initRequested = false;
  bool rewardedAvailable = false;
  bool interstitialReady = false;
};

State& S() {
  static State* state = [] {
    // The hook calls S() itself, so it must not run before this initialiser has finished. It
    // leaves nextId alone, so an id from before a reset cannot remove a listener added later.
    World::AddResetHook([] {
      std::lock_guard lock(S().mutex);
      S().listeners.clear();
      S().initialized = S().initRequested = S().rewardedAvailable = S().interstitialReady = false;
    });
    return new State();  // lives for the process, so service threads may still read it at exit
  }();
  return *state;
}

// The defaults describe a service with nothing to offer: no ads, and shows that fail.
struct ServiceAnswer {
  bool rewardedAvailable = false;
  bool interstitialAvailable = false;
  bool bannerAvailable = false;
  std::string showOutcome = "failed";
  bool click = false;
  std::optional<double> revenue;
  double durationSeconds = 0.0;
};

// The outcomes a shown ad can have; anything else is "failed".
bool KnownOutcome(const std::string& outcome) {
  return outcome == "rewarded" || outcome == "closed" || outcome == "closed_before_reward" || outcome == "failed" ||
         outcome == "no_answer";
}

ServiceAnswer ReadServiceFile() {
  ServiceAnswer answer;
  const std::string path = ServiceFilePath();
  std::string error;
  const std::optional<nlohmann::json> file = detail::ReadServiceFile(path, error);
  // No document and no error text leaves the defaults without a log line.
  if (!file) {
    if (!error.empty()) Log::Error("Ad mediation service: {} {}; no ads are available", path, error);
    return answer;
  }
  const nlohmann::json& doc = *file;
  auto flag = [&](const char* key) {
    auto it = doc.find(key);
    // Only a JSON true counts; a missing key, 1 or "true" all read as false.
    return it != doc.end() && it->is_boolean() && it->get<bool>();
  };
  answer.rewardedAvailable = flag("rewarded_available");
  answer.interstitialAvailable = flag("interstitial_available");
  answer.bannerAvailable = flag("banner_available");
  if (auto it = doc.find("show_outcome"); it != doc.end() && it->is_string()) answer.showOutcome = it->get<std::string>();
  if (!KnownOutcome(answer.showOutcome)) {
    Log::Warning("Ad mediation service: {} has an unknown show_outcome \"{}\"; shows fail", path, answer.showOutcome);
    answer.showOutcome = "failed";
  }
  answer.click = flag("click");
  if (auto it = doc.find("revenue"); it != doc.end()) {
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0) {
      answer.revenue = it->get<double>();
    } else {
      Log::Warning("Ad mediation service: {} has a revenue that is no number of 0 or more; impressions carry none", path);
    }
  }
  if (auto it = doc.find("duration_seconds"); it != doc.end()) {
    // At most an hour: a show is a video of seconds, not a way to stop the game for good.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0 && it->get<double>() <= 3600.0) {
      answer.durationSeconds = it->get<double>();
    } else {
      Log::Warning("Ad mediation service: {} has a duration_seconds that is not 0 to 3600; a show takes one frame", path);
    }
  }
  return answer;
}

// Each call appends one object with a single key, such as {"set_consent":true}.
void Record(const char* key, nlohmann::ordered_json value) {
  nlohmann::ordered_json line;
  line[key] = std::move(value);
  detail::AppendJsonLine(RecordsFilePath(), line);
}

// Raises an event to every listener, later (the next frame) and on a service thread.
template <class Member, class... Args>
void RaiseLater(Member member, Args... args) {
  // The arguments are copied into the posted task because the caller may have returned by the time
  // it runs.
  MainThread::Post([member, args...] {
    detail::RunOnServiceThread([&] {
      // Copied so that the callbacks run without the lock: a listener may call back into this API,
      // which takes the same non-recursive mutex. A listener removed after the copy still gets
      // this event.
      std::vector<Listener> listeners;
      {
        std::lock_guard lock(S().mutex);
        for (const auto& [id, listener] : S().listeners) listeners.push_back(listener);
      }
      for (const Listener& listener : listeners) {
        // A listener may leave callbacks unset; those are skipped.
        if (listener.*member) (listener.*member)(args...);
      }
    });
  });
}

// Runs a step of the service later on the main thread (before raising what it leads to).
void Later(std::function<void()> step) { MainThread::Post(std::move(step)); }

const AdError kNoFill{509, "No Fill"};
const AdError kNotAvailable{520, "No ads to show"};

ImpressionData StandInImpression(const char* adUnit, std::optional<double> revenue) {
  ImpressionData data;
  data.adNetwork = "desktop_stand_in";
  data.adUnit = adUnit;
  data.instanceName = "Desktop";
  data.instanceId = "0";
  data.auctionId = "";
  // Tests for presence, not value, so a revenue of 0 still gives BID.
  data.precision = revenue ? "BID" : "UNDISCLOSED";
  data.revenue = revenue;  // none unless the service file gives one
  return data;
}

// The height in pixels of the adaptive banner on this screen.
float BannerHeight() {
  const float d = Screen::dpi() / 160.0f;
  // At 320 dpi d is 2: a screen 1920 pixels wide exceeds 1440 and gives 180 pixels, one of 1080
  // gives 100. Exactly 1440 takes the lower height too.
  return d * (d * 720.0f < static_cast<float>(Screen::width()) ? 90.0f : 50.0f);
}

}  // namespace

std::string AdError::ToString() const { return std::to_string(code) + " : " + description; }

// The two names differ by one letter: ads.jsonl is appended to, ads.json is read.
std::string RecordsFilePath() { return detail::SdkFilePath("ads.jsonl"); }
std::string ServiceFilePath() { return detail::SdkFilePath("ads.json"); }

int AddListener(Listener listener) {
  std::lock_guard lock(S().mutex);
  const int id = S().nextId++;
  // Ids rise, so walking the map calls the listeners in the order they were added.
  S().listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveListener(int id) {
  std::lock_guard lock(S().mutex);
  S().listeners.erase(id);
}

void SetUserId(const std::string& id) { Record("set_user_id", id); }
void SetConsent(bool consent) { Record("set_consent", consent); }
void SetMetaData(const std::string& key, const std::string& value) {
  nlohmann::ordered_json pair;
  pair[key] = value;
  Record("set_meta_data", pair);
}

void Init(const std::string& appKey) {
  nlohmann::ordered_json request;
  request["app_key"] = appKey;
  Record("init", request);
  {
    std::lock_guard lock(S().mutex);
    // A repeated call is recorded but goes no further. Checking and setting under one lock lets
    // just one of two concurrent calls through, and a world reset opens the way again.
    if (S().initRequested) return;
    S().initRequested = true;
  }
  const ServiceAnswer answer = ReadServiceFile();
  Later([answer] {
    {
      std::lock_guard lock(S().mutex);
      S().initialized = true;
      S().rewardedAvailable = answer.rewardedAvailable;
    }
    // Raised after the flags are set, so a listener that asks IsInitialized or
    // IsRewardedVideoAvailable sees the new state.
    RaiseLater(&Listener::onInitCompleted);
    if (answer.rewardedAvailable) RaiseLater(&Listener::onRewardedAvailable);
  });
}

bool IsInitialized() {
  std::lock_guard lock(S().mutex);
  return S().initialized;
}

bool IsRewardedVideoAvailable() {
  std::lock_guard lock(S().mutex);
  // Init's posted step is the one place that sets this flag from the file, and a show does not use
  // it up.
  return S().initialized && S().rewardedAvailable;
}

void ShowRewardedVideo() {
  // Read afresh for each show, so an edited file changes the outcome without another Init;
  // availability stays as Init found it.
  const ServiceAnswer answer = ReadServiceFile();
  const bool available = IsRewardedVideoAvailable();
  nlohmann::ordered_json request;
  request["available"] = available;
  request["outcome"] = available ? answer.showOutcome : "failed";
  if (available && answer.click) request["click"] = true;
  Record("show_rewarded", request);
  if (!available || answer.showOutcome == "failed") {
    RaiseLater(&Listener::onRewardedShowFailed, kNotAvailable);
    return;
  }
  // No covering screen and no event follow, not even a close.
  if (answer.showOutcome == "no_answer") return;  // the network never reports back
  RaiseLater(&Listener::onRewardedOpened);
  if (answer.click) RaiseLater(&Listener::onRewardedClicked);
  // The video covers the game for its duration; what it ends with arrives once the game resumed.
  CoveringActivity::Begin("Rewarded video (stand-in)", answer.durationSeconds, [answer] {
    const ImpressionData impression = StandInImpression("rewarded_video", answer.revenue);
    // The outcome "rewarded" gives the reward and then the close, "closed_before_reward" the close
    // and then the reward, and "closed" just the close.
    if (answer.showOutcome == "rewarded") RaiseLater(&Listener::onRewarded, impression);
    RaiseLater(&Listener::onRewardedClosed);
    if (answer.showOutcome == "closed_before_reward") RaiseLater(&Listener::onRewarded, impression);
  });
}

void LoadInterstitial() {
  const ServiceAnswer answer = ReadServiceFile();
  Record("load_interstitial", answer.interstitialAvailable ? "ready" : "no_fill");
  Later([answer] {
    {
      std::lock_guard lock(S().mutex);
      // A load that finds no ad also clears an earlier ready one.
      S().interstitialReady = answer.interstitialAvailable;
    }
    if (answer.interstitialAvailable) {
      RaiseLater(&Listener::onInterstitialReady);
    } else {
      RaiseLater(&Listener::onInterstitialLoadFailed, kNoFill);
    }
  });
}

bool IsInterstitialReady() {
  std::lock_guard lock(S().mutex);
  return S().initialized && S().interstitialReady;
}

void ShowInterstitial() {
  const ServiceAnswer answer = ReadServiceFile();
  bool ready = false;
  {
    std::lock_guard lock(S().mutex);
    ready = S().initialized && S().interstitialReady;
    // Cleared under the same lock as the test, so two shows cannot use one load; a show that then
    // fails uses it up as well.
    S().interstitialReady = false;  // a shown interstitial is used up
  }
  const bool shows = ready && answer.showOutcome != "failed";
  nlohmann::ordered_json request;
  request["ready"] = ready;
  // The rewarded outcomes and "closed" all count as shown here, as no reward event is raised for
  // an interstitial.
  request["outcome"] = !shows ? "failed" : answer.showOutcome == "no_answer" ? "no_answer" : "shown";
  if (shows && answer.click) request["click"] = true;
  Record("show_interstitial", request);
  if (!shows) {
    RaiseLater(&Listener::onInterstitialShowFailed, kNotAvailable);
    return;
  }
  if (answer.showOutcome == "no_answer") return;
  RaiseLater(&Listener::onInterstitialOpened);
  RaiseLater(&Listener::onInterstitialShowSucceeded, StandInImpression("interstitial", answer.revenue));
  if (answer.click) RaiseLater(&Listener::onInterstitialClicked);
  CoveringActivity::Begin("Interstitial (stand-in)", answer.durationSeconds,
                          [] { RaiseLater(&Listener::onInterstitialClosed); });
}

void LoadBanner(BannerPosition position) {
  // No flag is kept for banners: the answer goes straight into an event.
  const ServiceAnswer answer = ReadServiceFile();
  nlohmann::ordered_json request;
  request["position"] = position == BannerPosition::Top ? "Top" : "Bottom";
  request["size"] = "SMART";
  request["answer"] = answer.bannerAvailable ? "loaded" : "no_fill";
  Record("load_banner", request);
  if (answer.bannerAvailable) {
    RaiseLater(&Listener::onBannerLoaded);
  } else {
    RaiseLater(&Listener::onBannerLoadFailed, kNoFill);
  }
}

void DisplayBanner() {
  Record("display_banner", true);
  // The height is worked out when the posted step runs, from the screen as it is then.
  MainThread::Post([] { CoveringActivity::SetBanner(BannerHeight()); });
}
void HideBanner() {
  Record("hide_banner", true);
  // Posted like the display step, with a height of 0 to take the banner away.
  MainThread::Post([] { CoveringActivity::SetBanner(0.0f); });
}

void OnApplicationPause(bool paused) { Record("on_application_pause", paused); }
void SetPauseGame(bool pause) { Record("set_pause_game", pause); }

}  // namespace platform::sdk::AdMediation
