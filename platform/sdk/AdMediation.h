#pragma once
// Stand-in for the ad-mediation SDK: user id, consent and meta data, initialisation with an
// application key, rewarded videos, interstitials and a banner.
//
// The desktop has no ad network: nothing is available, loads fail with "No Fill" and nothing
// is shown, unless the service is told otherwise in <data>/sdk/ads.json, read at each request:
//   {"rewarded_available": true, "interstitial_available": true, "banner_available": true,
//    "show_outcome": "rewarded" | "closed" | "closed_before_reward" | "failed" | "no_answer",
//    "click": true, "revenue": 0.012, "duration_seconds": 5}
// "show_outcome" is what a show of an available ad does ("failed" when absent or unknown):
// a rewarded video pays ("rewarded": the reward, then the close), is closed early ("closed"), is
// closed with the close reported before the reward ("closed_before_reward"), fails to show
// ("failed"), or is shown and never reported back ("no_answer"); an interstitial shows (any of the
// first three), fails, or never reports back. "click" clicks a shown ad once; "revenue" (USD, 0
// or more) is what each impression earns (none when absent); "duration_seconds" (0 to 3600, 0
// when absent: one frame) is how long a shown ad covers the game, which loses its focus and
// pauses meanwhile (platform/sdk/CoveringActivity.h; in the window a full-screen placeholder).
// A displayed banner is drawn in the window as a placeholder bar over the bottom of the screen.
// A file that is no JSON object, or is over the limits of platform/io/Json.h, is logged and the
// service answers as with no file.
// Every call goes to <data>/sdk/ads.jsonl, one JSON object a line, e.g. {"init": {"app_key": K}},
// {"set_consent": false}, {"set_meta_data": {"do_not_sell": "true"}}, {"load_banner": {"position": "Bottom"}},
// {"display_banner": true}, {"hide_banner": true}.
//
// Events are raised later, never inside the call that asked, and on a service thread, as the
// real SDK raises them on threads of its own; listeners must bring them to the main thread.
// Calls may come from any thread, except the two shows: a shown ad covers the game, which is the
// main thread's (as the game's ads manager calls them).

#include <functional>
#include <optional>
#include <string>

namespace platform::sdk::AdMediation {

std::string RecordsFilePath();  // <data>/sdk/ads.jsonl
std::string ServiceFilePath();  // <data>/sdk/ads.json

struct ImpressionData {
  std::string adNetwork;
  std::string adUnit;
  std::string instanceName;
  std::string instanceId;
  std::string auctionId;
  std::string precision;
  std::string abGroup;
  std::optional<double> revenue;
};

struct AdError {
  int code = 0;
  std::string description;
  std::string ToString() const;
};

enum class BannerPosition { Top, Bottom };

// One subscriber's handlers; empty ones are not called.
struct Listener {
  std::function<void()> onInitCompleted;
  std::function<void()> onRewardedOpened;
  std::function<void()> onRewardedClosed;
  std::function<void()> onRewardedAvailable;
  std::function<void(const AdError&)> onRewardedShowFailed;
  std::function<void(const ImpressionData&)> onRewarded;
  std::function<void()> onRewardedClicked;
  std::function<void()> onInterstitialReady;
  std::function<void(const AdError&)> onInterstitialLoadFailed;
  std::function<void()> onInterstitialOpened;
  std::function<void()> onInterstitialClicked;
  std::function<void(const AdError&)> onInterstitialShowFailed;
  std::function<void()> onInterstitialClosed;
  std::function<void(const ImpressionData&)> onInterstitialShowSucceeded;
  std::function<void()> onBannerLoaded;
  std::function<void(const AdError&)> onBannerLoadFailed;
};

int AddListener(Listener listener);
void RemoveListener(int id);

void SetUserId(const std::string& id);
void SetConsent(bool consent);
void SetMetaData(const std::string& key, const std::string& value);
void Init(const std::string& appKey);
bool IsInitialized();

bool IsRewardedVideoAvailable();
void ShowRewardedVideo();

void LoadInterstitial();
bool IsInterstitialReady();
void ShowInterstitial();

// An adaptive ("smart") banner at the top or the bottom.
void LoadBanner(BannerPosition position);
void DisplayBanner();
void HideBanner();

void OnApplicationPause(bool paused);
void SetPauseGame(bool pause);

}  // namespace platform::sdk::AdMediation
