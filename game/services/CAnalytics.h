#pragma once
// The game's analytics: one operation per game event, the analytics user id and properties,
// the per-player sampling of "CompleteLevelWin" and the start-up funnel marks sent once per
// installation ("ftf", "fs" in the preference store).
//
// Static and main-thread only. It owns one bridge over one cloud-analytics provider, made on
// first use; events sent before the provider is ready wait in its queue.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/CSaveHandler.h"
#include "engine/services/CAnalyticsBridge.h"
#include "game/core/EnumTable.h"
#include "game/core/Enums.h"
#include "platform/core/Task.h"

namespace Cobaltfern {

class CRemoteConfigCobaltfern;

class CAnalytics {
 public:
  CAnalytics() = delete;

  static constexpr const char* kPrefFirstTechnicalFlow = "ftf";
  static constexpr const char* kPrefFirstStart = "fs";

  // ---- providers, user id and properties
  static platform::Task<void> InitializeProviders();
  static void SetUserPropertyId(const std::string& id);
  // Samples the player for "CompleteLevelWin" from the profile's analytics seed.
  static void SetUserPropertySeed(std::int32_t seed);
  // False for seed 0; otherwise whether the first draw in [0, 1) of a generator seeded with the
  // seed is below "AnalyticsSampleChance" / 100. The same seed always gives the same answer.
  static bool IsAnalyticsEnabled(std::int32_t seed);
  static void SetUserPropertyLevel(std::int32_t level);
  static void SetUserPropertySystemMemory();
  static void SetUserProperty(const std::string& key, const std::string& value);
  // The remote configuration the sampling reads; without one it reads the built-in default.
  static void BindRemoteConfig(const CRemoteConfigCobaltfern* remoteConfig);

  // ---- funnel marks, once per installation
  // Sends "FirstTechnicalFlow" with Info "<name>_<value>" when the value is above the highest
  // mark sent so far, and stores it.
  static void FirstTechnicalFlow(std::int32_t value, std::string_view name);
  template <GameEnum E>
  static void FirstTechnicalFlow(E value) {
    FirstTechnicalFlow(static_cast<std::int32_t>(value), EnumName(value));
  }
  // "FirstStart" and "Installation" on the first start only.
  static void FirstStart();

  // ---- game events
  static void CompleteLevelWin(std::int32_t level);
  static void CompleteLevelFail(std::int32_t level);
  static void ArenaWheel(std::int32_t multiplier, bool ad);
  static void UnlockedUnit(EUnit unit);
  // "Tutorial" with the state being left.
  static void ProgressTutorial(ETutorialState state);
  static void RateUs(bool native, bool rated);
  static void EarnExtraUnits(bool taken, bool ad);
  static void RandomUnitForFree(bool ad);
  static void InAppUpdate(std::string_view stateName);
  template <GameEnum E>
  static void InAppUpdate(E state) {
    InAppUpdate(std::string_view(ToString(state)));
  }
  // The amounts in their text form (Quad's ToString).
  static void CurrencyChanged(ECurrency currency, const std::string& currencyValue, const std::string& currencyDelta,
                              ERewardSource source);
  static void SaveHandler(ZuvoEngine::ESaveHandlerResult result);
  static void QuitGame();
  static void LowMemory();
  static void NetworkConnection(std::string_view stateName);
  template <GameEnum E>
  static void NetworkConnection(E state) {
    NetworkConnection(std::string_view(ToString(state)));
  }
  static void ShowInterestAd(EAdSourceInterest source);
  // The first report of each kind in a run goes out as "ReadyFirst...".
  static void ReadyRewardedAd(std::int32_t secondsBucket);
  static void ReadyInterestAd(std::int32_t secondsBucket);
  static void FinishRewardedAd(EAdSourceRewarded source);
  static void FinishInterestAd(EAdSourceInterest source);
  static void FailedRewardedAd(EAdSourceRewarded source, const std::string& failureKey);
  static void FailedInterestAd(EAdSourceInterest source, const std::string& failureKey);

  // The bridge, for tests and diagnostics.
  static ZuvoEngine::CAnalyticsBridge& Bridge();
};

}  // namespace Cobaltfern
