/*
 * Supplies what the player record gets while no implementation is installed: analytics and the
 * crash id are forwarded, sound and toast end up in the log, and unit records are computed from
 * the enum's numbers. Callers go through PlayerDataServices(), which chooses between the installed
 * object and the built-in one on each call. The two GetConfigUnit overloads reverse each other
 * over the same range constants, so a change to the numbering has to be made in both.
 */
#include "game/core/CPlayerDataServices.h"

#include "engine/services/CFirebaseCrashlytics.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

IPlayerDataServices defaultServices;
// Not owned: the installed object has to outlive its use here, or be replaced through
// SetPlayerDataServices before it is destroyed.
IPlayerDataServices* installedServices = nullptr;

// Rank of a kind within its type by the numbering of EUnit: tanks from 1, helicopters from 100.
constexpr int kHelicopterFirst = 100;
constexpr int kBossFirst = 1000;

}  // namespace

void IPlayerDataServices::SendSaveHandlerEvent(ZuvoEngine::ESaveHandlerResult result) { CAnalytics::SaveHandler(result); }

void IPlayerDataServices::SendCurrencyChanged(ECurrency currency, const Quad& amount, const Quad& change,
                                              ERewardSource source) {
  CAnalytics::CurrencyChanged(currency, amount.ToString(), change.ToString(), source);
}

void IPlayerDataServices::SendLowMemory() { CAnalytics::LowMemory(); }

void IPlayerDataServices::SetUserId(std::string_view id) { CAnalytics::SetUserPropertyId(std::string(id)); }

void IPlayerDataServices::SetUserPropertyLevel(int level) { CAnalytics::SetUserPropertyLevel(level); }

void IPlayerDataServices::SetUserPropertySeed(int seed) { CAnalytics::SetUserPropertySeed(seed); }

void IPlayerDataServices::SetCrashReportUserId(std::string_view id) {
  ZuvoEngine::CFirebaseCrashlytics().SetUserId(std::string(id));
}

void IPlayerDataServices::PlayCoinsSound() { platform::Log::Info("Sound: {}", EAudio::Coins); }

void IPlayerDataServices::ShowToast(std::string_view localisationKey) { platform::Log::Info("Toast: {}", localisationKey); }

std::optional<SUnitRecordInfo> IPlayerDataServices::GetConfigUnit(EUnit kind) {
  const int number = static_cast<int>(kind);
  if (!IsDefined(kind) || kind == EUnit::None) {
    platform::Log::Error("There is no unit record for {}", kind);
    return std::nullopt;
  }
  // Highest range first, since a boss number would also pass the helicopter test. The + 1 makes
  // ranks start at 1: number 100 is helicopter rank 1, number 1002 would be boss rank 3.
  if (number >= kBossFirst) return SUnitRecordInfo{EUnitType::Boss, number - kBossFirst + 1};
  if (number >= kHelicopterFirst) return SUnitRecordInfo{EUnitType::Helicopter, number - kHelicopterFirst + 1};
  return SUnitRecordInfo{EUnitType::Tank, number};
}

EUnit IPlayerDataServices::GetConfigUnit(EUnitType type, int rank) {
  int number = 0;
  switch (type) {
    case EUnitType::Tank: number = rank; break;
    case EUnitType::Helicopter: number = kHelicopterFirst + rank - 1; break;
    case EUnitType::Boss: number = kBossFirst + rank - 1; break;
    default: return EUnit::None;
  }
  const auto kind = static_cast<EUnit>(number);
  // Without rank > 0, helicopter rank 0 would become 99, a number in the tank range.
  return rank > 0 && IsDefined(kind) ? kind : EUnit::None;
}

std::optional<SRewardContents> IPlayerDataServices::GetRewardContents(EReward reward, CPlayerData& /*data*/) {
  platform::Log::Error("There is no reward record for {}", reward);
  return std::nullopt;
}

IPlayerDataServices& PlayerDataServices() { return installedServices != nullptr ? *installedServices : defaultServices; }

void SetPlayerDataServices(IPlayerDataServices* services) { installedServices = services; }

}  // namespace Cobaltfern
