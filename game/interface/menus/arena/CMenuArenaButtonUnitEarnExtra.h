#pragma once
// The earn-extra-units offer's cooldown. After a paid purchase the offer may open for the
// bought type: from the configuration's unlock level on, at the first purchase of a run and
// then at most once every timeToGetAnotherOffer seconds. When the cooldown runs out, onReady
// tells the arena menu (its buy buttons show the offer-ready background again). The cooldown
// lives only in memory: every start of the game may offer at once.

#include <cstdint>
#include <functional>

#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CConfigEarnExtraUnits;
class CPlayerDataManager;

class CMenuArenaButtonUnitEarnExtra : public platform::Component {
 public:
  static constexpr std::int64_t NeverOffered = -1;

  // Seconds of CTime.GetTime when the offer last opened in this run (NeverOffered before).
  std::int64_t lastOfferTime = NeverOffered;
  // Set by the arena menu: the offer can be made again.
  std::function<void()> onReady;
  // Opens the offer for a type: the gameplay root's menu manager unless set.
  std::function<void(EUnitType)> openOffer;
  // Whole UTC seconds (CTime.GetTime unless set).
  std::function<std::int64_t()> clock;

  // The configuration and the player's record (the game root's and the gameplay root's when
  // not given).
  void Init(const CConfigEarnExtraUnits* config = nullptr, CPlayerDataManager* playerData = nullptr);

  // From the unlock level on: never offered in this run, or the cooldown has run out. While
  // it runs, the ready timer is started (when none runs) and the answer is false.
  bool CanSpawnExtraUnits();
  // Opens the offer for `type` when it can be made, and starts the cooldown. True when opened.
  bool TrySpawnExtraUnits(EUnitType type);
  // Starts the cooldown now, without opening anything.
  void SetOfferTime();
  // A one-shot call in unscaled time at the end of the cooldown (none while one runs or before
  // the first offer). The call runs on this component: while it is switched off (the arena
  // menu closed, or not yet open when its prices are worked out) it waits until it is on again.
  void SetTimer();
  void StopTimer();

  bool IsTimerRunning() const { return static_cast<bool>(timer); }

 protected:
  void OnEnabled() override { SetTimer(); }
  void OnDisabled() override { StopTimer(); }
  void OnDestroyed() override {
    StopTimer();
    onReady = nullptr;
  }

 private:
  std::int64_t Now() const;
  std::int64_t Cooldown() const;

  const CConfigEarnExtraUnits* config = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  platform::RoutineHandle timer;
};

}  // namespace Cobaltfern
