#pragma once
// What the player record asks of the rest of the game: analytics, the crash-report id, the
// coin sound, the space toast, and the unit and reward records of the configuration.
//
// The record reaches them through this one interface so it can be built and tested before and
// apart from those services. The game installs its implementation at start-up with
// SetPlayerDataServices; without one the built-in defaults below run: analytics goes to
// CAnalytics and the id to the crash reporter, the sound and the toast are only logged, unit records are derived from the unit numbering of EUnit (tanks 1..99,
// helicopters 100..999, bosses from 1000; rank = the number's position within its type), and no
// reward record exists.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/CSaveHandler.h"
#include "game/core/CPlayerDataCurrency.h"
#include "game/core/Enums.h"
#include "game/core/Quad.h"

namespace Cobaltfern {

class CPlayerData;

// What a unit record says about a kind.
struct SUnitRecordInfo {
  EUnitType Type = EUnitType::None;
  int Rank = 0;
};

// What a reward record grants, computed before anything is granted.
struct SRewardContents {
  std::vector<SCurrency> Currencies;
  std::vector<EUnit> Units;
};

class IPlayerDataServices {
 public:
  IPlayerDataServices() = default;
  virtual ~IPlayerDataServices() = default;
  IPlayerDataServices(const IPlayerDataServices&) = delete;
  IPlayerDataServices& operator=(const IPlayerDataServices&) = delete;

  // Analytics event "SaveHandler" with the result that made the save file unreadable.
  virtual void SendSaveHandlerEvent(ZuvoEngine::ESaveHandlerResult result);
  // Analytics event "CurrencyChanged": the currency, its new amount, the change and the source.
  virtual void SendCurrencyChanged(ECurrency currency, const Quad& amount, const Quad& change, ERewardSource source);
  // Analytics event "LowMemory".
  virtual void SendLowMemory();
  // Analytics user id and the user properties id, level and seed.
  virtual void SetUserId(std::string_view id);
  virtual void SetUserPropertyLevel(int level);
  virtual void SetUserPropertySeed(int seed);
  // The crash reporter's user id.
  virtual void SetCrashReportUserId(std::string_view id);

  // The `Coins` sound, once, without loop and without a duration override.
  virtual void PlayCoinsSound();
  // The toast with a localisation key and no arguments.
  virtual void ShowToast(std::string_view localisationKey);

  // The unit record of a kind, looked up with logging: nothing (logged) when there is none.
  virtual std::optional<SUnitRecordInfo> GetConfigUnit(EUnit kind);
  // The kind of the unit record of a type and rank, looked up without logging; None when none.
  virtual EUnit GetConfigUnit(EUnitType type, int rank);
  // The reward record's currencies and units for this player (looked up with logging): nothing
  // when there is no such record.
  virtual std::optional<SRewardContents> GetRewardContents(EReward reward, CPlayerData& data);
};

// The installed services, or the built-in defaults.
IPlayerDataServices& PlayerDataServices();
// Installs `services` (not owned; null restores the defaults).
void SetPlayerDataServices(IPlayerDataServices* services);

}  // namespace Cobaltfern
