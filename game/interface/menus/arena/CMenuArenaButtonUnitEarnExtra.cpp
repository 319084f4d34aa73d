/*
 * Decides when the earn-extra-units offer may open and calls onReady once it may again. Init
 * supplies the configuration and the player's record; without either the answer is no. An opened
 * offer, or SetOfferTime, stamps lastOfferTime, from which both the check and the one-shot timer
 * work out the cooldown. The timer only announces the end: whether an offer is allowed is worked
 * out from the clock at each call.
 */
#include "game/interface/menus/arena/CMenuArenaButtonUnitEarnExtra.h"

#include "engine/core/CTimerExtensions.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/CTime.h"
#include "game/interface/menus/CMenuManager.h"

namespace Cobaltfern {

void CMenuArenaButtonUnitEarnExtra::Init(const CConfigEarnExtraUnits* pConfig, CPlayerDataManager* playerData) {
  config = pConfig;
  if (config == nullptr && !CBaseGame::IsNull() && CBaseGame::Instance()->Resources() != nullptr) {
    config = CBaseGame::Instance()->Resources()->EarnExtraUnits();
  }
  playerDataManager = playerData;
  if (playerDataManager == nullptr && !CGameController::IsNull()) {
    playerDataManager = CGameController::Instance()->PlayerDataManager();
  }
}

std::int64_t CMenuArenaButtonUnitEarnExtra::Now() const { return clock ? clock() : CTime::GetTime(); }

std::int64_t CMenuArenaButtonUnitEarnExtra::Cooldown() const {
  return config != nullptr ? config->TimeToGetAnotherOfferInSeconds() : 0;
}

bool CMenuArenaButtonUnitEarnExtra::CanSpawnExtraUnits() {
  if (config == nullptr || playerDataManager == nullptr) return false;
  if (playerDataManager->Progress().Level < config->UnlockLevel()) return false;
  if (lastOfferTime == NeverOffered) return true;
  if (Now() - lastOfferTime >= Cooldown()) return true;
  SetTimer();
  return false;
}

bool CMenuArenaButtonUnitEarnExtra::TrySpawnExtraUnits(EUnitType type) {
  if (!CanSpawnExtraUnits()) {
    SetTimer();
    return false;
  }
  // Stamped before the offer opens, so a check made from inside openOffer already finds the
  // cooldown started.
  lastOfferTime = Now();
  SetTimer();
  if (openOffer) {
    openOffer(type);
  } else if (!CGameController::IsNull() && CGameController::Instance()->MenuManager() != nullptr) {
    CGameController::Instance()->MenuManager()->OpenEarnExtraUnits(type);
  }
  return true;
}

void CMenuArenaButtonUnitEarnExtra::SetOfferTime() {
  lastOfferTime = Now();
  SetTimer();
}

void CMenuArenaButtonUnitEarnExtra::SetTimer() {
  if (timer || lastOfferTime == NeverOffered) return;
  if (!isActiveAndEnabled()) return;  // OnEnabled starts it
  // Counted from the offer, not from this call, so time spent switched off still counts: with a
  // cooldown of 60, an offer at 1000 and the clock at 1045, 15 seconds are left.
  const std::int64_t left = Cooldown() + lastOfferTime - Now();
  // A cooldown already over still waits a frame: the caller is in the middle of its answer.
  const float delay = left > 0 ? static_cast<float>(left) : 0.0f;
  const platform::Ref<CMenuArenaButtonUnitEarnExtra> self(this);
  timer = ZuvoEngine::CTimerExtensionsForComponent::Timer(
      *this,
      [self] {
        CMenuArenaButtonUnitEarnExtra* keeper = self.Get();
        if (keeper == nullptr) return;
        // Cleared before onReady, because SetTimer does nothing while a handle is held and the
        // callback may lead to a new one.
        keeper->timer = {};
        if (keeper->onReady) keeper->onReady();
      },
      delay > 0.0f ? delay : 0.0001f, false);
}

void CMenuArenaButtonUnitEarnExtra::StopTimer() {
  if (!timer) return;
  ZuvoEngine::CTimerExtensionsForComponent::StopTimer(*this, timer);
  timer = {};
}

}  // namespace Cobaltfern
