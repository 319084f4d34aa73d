/*
 * Turns game events into named records with key and value data and hands them to one bridge over
 * the cloud provider. The state sits in a single object built on first use, so callers need no
 * set-up step. An event with data empties the shared map, fills it and sends it before the next
 * event begins. Level wins go out only while the sampling flag is on; that flag is worked out when
 * the seed is set, so the remote configuration has to be bound before the seed.
 */
#include "game/services/CAnalytics.h"

#include <fmt/format.h>

#include <memory>
#include <random>

#include "engine/core/CPrefsX.h"
#include "engine/services/CAnalyticsProviderFirebase.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/sdk/Analytics.h"

namespace Cobaltfern {
namespace {

using ZuvoEngine::CAnalyticsEventData;
using ZuvoEngine::CPrefsX;

struct State {
  ZuvoEngine::CAnalyticsBridge bridge;
  CAnalyticsEventData temp_eventData;
  // Each ready flag turns true at the first report of its ad kind and becomes false again only
  // with a new State.
  bool isUsedAdReadyInterest = false;
  bool isUsedAdReadyRewarded = false;
  bool isAnalyticsEnabled = false;
  // Borrowed, not owned: the bound object has to outlive its use here or be replaced by binding
  // null. A World reset forgets it, and sampling then reads the default until the next bind.
  const CRemoteConfigCobaltfern* remoteConfig = nullptr;
};

std::unique_ptr<State>& StatePtr() {
  static std::unique_ptr<State> state;
  return state;
}

// The facade's static set-up, on first use; a World reset sets it up afresh on the next use.
State& S() {
  std::unique_ptr<State>& state = StatePtr();
  if (state) return *state;
  // The hook is added once per process, although the code below runs again after each reset;
  // otherwise every reset would add one more hook.
  static const bool hooked = [] {
    platform::World::AddResetHook([] { StatePtr().reset(); });
    return true;
  }();
  (void)hooked;
  // The pointer must be filled before the setters below run: they call S() again and would recurse
  // without end if it were still empty.
  state = std::make_unique<State>();
  state->bridge.Init({std::make_shared<ZuvoEngine::CAnalyticsProviderFirebase>()});
  CAnalytics::SetUserPropertyId("");
  CAnalytics::SetUserPropertySeed(0);
  CAnalytics::SetUserPropertyLevel(0);
  CAnalytics::SetUserPropertySystemMemory();
  return *state;
}

// Empties the shared map for the next event.
CAnalyticsEventData& Data() {
  // The result refers to the shared map, so a second Data() call wipes whatever an unsent event
  // has put there.
  CAnalyticsEventData& data = S().temp_eventData;
  data.Clear();
  return data;
}

void Send(const char* eventName, const CAnalyticsEventData* data = nullptr) {
  S().bridge.SendData(eventName, data, true);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The store that installed the application. A desktop build is installed by no store.
std::string InstallerPackageName() { return {}; }

}  // namespace

platform::Task<void> CAnalytics::InitializeProviders() { return S().bridge.InitializeProviders(); }

// Goes straight to the SDK, past the bridge, unlike the properties set through SetUserProperty.
void CAnalytics::SetUserPropertyId(const std::string& id) { platform::sdk::Analytics::SetUserId(id); }

// The answer is stored rather than worked out per event: binding another configuration later
// changes nothing until the seed is set again.
void CAnalytics::SetUserPropertySeed(std::int32_t seed) { S().isAnalyticsEnabled = IsAnalyticsEnabled(seed); }

bool CAnalytics::IsAnalyticsEnabled(std::int32_t seed) {
  if (seed == 0) return false;
  const CRemoteConfigCobaltfern* remoteConfig = S().remoteConfig;
  // A remote value wins. With no configuration bound, or no value for this key, the built-in
  // default steps in, so chance is filled by the time it is read.
  std::optional<CRemoteConfigValue> chance;
  if (remoteConfig != nullptr) chance = remoteConfig->GetValue(ERemoteConfigKey::AnalyticsSampleChance);
  if (!chance) chance = CRemoteConfigCobaltfern::DefaultValue(ERemoteConfigKey::AnalyticsSampleChance);
  // The first draw of the standard Mersenne Twister scaled to [0, 1): the same on every build.
  std::mt19937 generator(static_cast<std::mt19937::result_type>(seed));
  // Outputs run from 0 to 4294967295, so dividing by 2^32 keeps the draw below 1: a chance of 100
  // passes every nonzero seed and a chance of 0 passes none. Seed 5489 first gives 3499211612, a
  // draw of about 0.815, which is in the sample at chance 82 but not at 81.
  const double draw = static_cast<double>(generator()) / 4294967296.0;
  return draw < static_cast<double>(chance->IntValue) / 100.0;
}

void CAnalytics::SetUserPropertyLevel(std::int32_t level) { SetUserProperty("Level", std::to_string(level)); }

void CAnalytics::SetUserPropertySystemMemory() {
  SetUserProperty("SystemMemory", std::to_string(platform::Device::SystemMemoryMB()));
}

void CAnalytics::SetUserProperty(const std::string& key, const std::string& value) {
  S().bridge.SetUserProperty(key, value);
}

void CAnalytics::BindRemoteConfig(const CRemoteConfigCobaltfern* remoteConfig) { S().remoteConfig = remoteConfig; }

void CAnalytics::FirstTechnicalFlow(std::int32_t value, std::string_view name) {
  // With 3 stored, marks 2 and 3 are dropped; 5 is sent and stored, after which a late 4 is
  // dropped too. The default of 0 means that only positive values can be sent.
  if (CPrefsX::GetInt(kPrefFirstTechnicalFlow, 0) >= value) return;
  CAnalyticsEventData& data = Data();
  data.Add("Info", fmt::format("{}_{}", name, value));
  Send("FirstTechnicalFlow", &data);
  CPrefsX::SetInt(kPrefFirstTechnicalFlow, value);
}

void CAnalytics::FirstStart() {
  if (CPrefsX::GetBool(kPrefFirstStart)) return;
  Send("FirstStart");
  CAnalyticsEventData& data = Data();
  data.Add("Info", InstallerPackageName());
  S().bridge.SendData("Installation", &data, false);
  // Stored last, so a run that ends before this point sends both events again on the next start.
  CPrefsX::SetBool(kPrefFirstStart, true);
}

void CAnalytics::CompleteLevelWin(std::int32_t level) {
  if (!S().isAnalyticsEnabled) return;
  CAnalyticsEventData& data = Data();
  data.Add("Info", std::to_string(level));
  Send("CompleteLevelWin", &data);
}

void CAnalytics::CompleteLevelFail(std::int32_t level) {
  CAnalyticsEventData& data = Data();
  data.Add("Info", std::to_string(level));
  Send("CompleteLevelFail", &data);
}

void CAnalytics::ArenaWheel(std::int32_t multiplier, bool ad) {
  CAnalyticsEventData& data = Data();
  data.Add("Multiplier", multiplier);
  data.Add("Ad", ad);
  Send("ArenaWheel", &data);
}

void CAnalytics::UnlockedUnit(EUnit unit) {
  CAnalyticsEventData& data = Data();
  data.Add("Unit", ToString(unit));
  Send("UnlockedUnit", &data);
}

void CAnalytics::ProgressTutorial(ETutorialState state) {
  CAnalyticsEventData& data = Data();
  data.Add("Info", fmt::format("{}_{}", ToString(state), static_cast<std::int32_t>(state)));
  Send("Tutorial", &data);
}

void CAnalytics::RateUs(bool native, bool rated) {
  CAnalyticsEventData& data = Data();
  data.Add("Info", std::string(native ? "Native" : "Custom"));
  data.Add("OfferTaken", std::string(rated ? "Rated" : "SkippedRating"));
  Send("RateUs", &data);
}

void CAnalytics::EarnExtraUnits(bool taken, bool ad) {
  CAnalyticsEventData& data = Data();
  data.Add("Info", taken);
  data.Add("Ad", ad);
  Send("EarnExtraUnits", &data);
}

void CAnalytics::RandomUnitForFree(bool ad) {
  CAnalyticsEventData& data = Data();
  // Sent as text, whereas ArenaWheel and EarnExtraUnits add the bool itself.
  data.Add("Ad", std::string(TrueFalse(ad)));
  Send("RandomUnitForFree", &data);
}

void CAnalytics::InAppUpdate(std::string_view stateName) {
  CAnalyticsEventData& data = Data();
  data.Add("Info", std::string(stateName));
  Send("InAppUpdate", &data);
}

void CAnalytics::CurrencyChanged(ECurrency currency, const std::string& currencyValue,
                                 const std::string& currencyDelta, ERewardSource source) {
  CAnalyticsEventData& data = Data();
  data.Add("Currency", ToString(currency));
  data.Add("CurrencyValue", currencyValue);
  data.Add("CurrencyDelta", currencyDelta);
  data.Add("CurrencySource", ToString(source));
  Send("CurrencyChanged", &data);
}

void CAnalytics::SaveHandler(ZuvoEngine::ESaveHandlerResult result) {
  CAnalyticsEventData& data = Data();
  data.Add("Info", std::string(ZuvoEngine::ToString(result)));
  Send("SaveHandler", &data);
}

void CAnalytics::QuitGame() { Send("QuitGame"); }

void CAnalytics::LowMemory() { Send("LowMemory"); }

void CAnalytics::NetworkConnection(std::string_view stateName) {
  CAnalyticsEventData& data = Data();
  data.Add("Info", std::string(stateName));
  Send("NetworkConnection", &data);
}

void CAnalytics::ShowInterestAd(EAdSourceInterest source) {
  CAnalyticsEventData& data = Data();
  data.Add("AdSource", ToString(source));
  Send("ShowInterestAd", &data);
}

void CAnalytics::ReadyRewardedAd(std::int32_t secondsBucket) {
  State& s = S();
  // The name is chosen before the flag is set; the other way round, the first report would never
  // get its own name.
  const char* name = s.isUsedAdReadyRewarded ? "ReadyRewardedAd" : "ReadyFirstRewardedAd";
  s.isUsedAdReadyRewarded = true;
  CAnalyticsEventData& data = Data();
  data.Add("Info", std::to_string(secondsBucket));
  Send(name, &data);
}

void CAnalytics::ReadyInterestAd(std::int32_t secondsBucket) {
  State& s = S();
  const char* name = s.isUsedAdReadyInterest ? "ReadyInterestAd" : "ReadyFirstInterestAd";
  s.isUsedAdReadyInterest = true;
  CAnalyticsEventData& data = Data();
  data.Add("Info", std::to_string(secondsBucket));
  Send(name, &data);
}

void CAnalytics::FinishRewardedAd(EAdSourceRewarded source) {
  CAnalyticsEventData& data = Data();
  data.Add("AdSource", ToString(source));
  Send("FinishRewardedAd", &data);
}

void CAnalytics::FinishInterestAd(EAdSourceInterest source) {
  CAnalyticsEventData& data = Data();
  data.Add("AdSource", ToString(source));
  Send("FinishInterestAd", &data);
}

void CAnalytics::FailedRewardedAd(EAdSourceRewarded source, const std::string& failureKey) {
  CAnalyticsEventData& data = Data();
  data.Add("AdSource", ToString(source));
  data.Add("Info", failureKey);
  Send("FailedRewardedAd", &data);
}

void CAnalytics::FailedInterestAd(EAdSourceInterest source, const std::string& failureKey) {
  CAnalyticsEventData& data = Data();
  data.Add("AdSource", ToString(source));
  data.Add("Info", failureKey);
  Send("FailedInterestAd", &data);
}

ZuvoEngine::CAnalyticsBridge& CAnalytics::Bridge() { return S().bridge; }

}  // namespace Cobaltfern
