/*
 * Keeps what the player record reports to its services, so that a test can compare it afterwards.
 * The object is the installed service from its construction to its destruction; in between, calls
 * append to a list, overwrite the last value or raise a counter. Only the reward lookup gives an
 * answer, from a table the test fills.
 */
#pragma once
// A recording stand-in for the services the player record calls, installed for one test.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CPlayerDataServices.h"

namespace Cobaltfern::testing {

class RecordingServices : public IPlayerDataServices {
 public:
  struct CurrencyChange {
    ECurrency Currency;
    Quad Amount;
    Quad Change;
    ERewardSource Source;
  };

  // Installs a plain pointer to this object. The destructor sets null rather than the previous
  // service, so the lifetimes of two instances must not overlap.
  RecordingServices() { SetPlayerDataServices(this); }
  ~RecordingServices() override { SetPlayerDataServices(nullptr); }

  void SendSaveHandlerEvent(ZuvoEngine::ESaveHandlerResult result) override { saveHandlerEvents.push_back(result); }
  void SendCurrencyChanged(ECurrency currency, const Quad& amount, const Quad& change, ERewardSource source) override {
    currencyChanges.push_back({currency, amount, change, source});
    calls.push_back("CurrencyChanged");
  }
  void SendLowMemory() override { ++lowMemoryEvents; }
  void SetUserId(std::string_view id) override { userId = id; }
  void SetUserPropertyLevel(int level) override { levelProperty = level; }
  void SetUserPropertySeed(int seed) override { seedProperty = seed; }
  void SetCrashReportUserId(std::string_view id) override { crashReportId = id; }
  void PlayCoinsSound() override { ++coinSounds; }
  void ShowToast(std::string_view key) override { toasts.emplace_back(key); }
  std::optional<SRewardContents> GetRewardContents(EReward reward, CPlayerData& data) override {
    const auto it = rewards.find(reward);
    // The qualified name calls the base version directly; an unqualified call would dispatch back
    // here and recurse without end.
    if (it == rewards.end()) return IPlayerDataServices::GetRewardContents(reward, data);
    return it->second;
  }

  std::vector<ZuvoEngine::ESaveHandlerResult> saveHandlerEvents;
  std::vector<CurrencyChange> currencyChanges;
  std::vector<std::string> calls;
  std::vector<std::string> toasts;
  std::map<EReward, SRewardContents> rewards;
  std::string userId;
  std::string crashReportId;
  // Empty until the first call, which tells "not sent" from a sent 0.
  std::optional<int> levelProperty;
  std::optional<int> seedProperty;
  int lowMemoryEvents = 0;
  int coinSounds = 0;
};

}  // namespace Cobaltfern::testing
