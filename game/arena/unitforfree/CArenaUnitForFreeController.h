#pragma once
// The airdrop: from the configured level on, a supply crate drops onto the arena between battles
// once the waiting time since the last one has passed. Tapping it opens the unit-for-free
// roulette; the crate goes away when that menu has closed or a battle starts, and the waiting
// starts again from then. Every few crates a pointing hand shows the player where to tap.
//
// The hand is the gameplay root's pointing-hand manager's; the controller releases only the hand
// it spawned, so another owner's hand (the tutorial's) stays where it is.

#include <cstdint>
#include <functional>
#include <optional>

#include "game/arena/unitforfree/CArenaUnitForFreeAirdrop.h"
#include "game/core/Enums.h"
#include "game/interface/menus/EMenuId.h"
#include "platform/core/Component.h"
#include "platform/core/Guid.h"

namespace ZuvoEngine {
class CMenuBase;
class CTimer;
}  // namespace ZuvoEngine

namespace platform {
class Transform;
}

namespace Cobaltfern {

class CArena;
class CArenaLevelController;
class CConfigUnitForFree;
class CGameSystemManager;
class CMenuManager;
class CMenuUnitForFree;
class CPlayerDataManager;
class CUiFloatingHand;
class CUiFloatingHandManager;

class CArenaUnitForFreeController : public platform::Component {
 public:
  static constexpr const char* ObjectName = "UnitForFree";
  // Where the crate stands: on the player's half, left of the board's cells.
  static constexpr float CrateX = -4.8f;
  static constexpr float CrateZ = -4.0f;

  // Builds the controller, its timer and the crate under `parent` (the arena's root).
  static void Build(platform::GameObject& parent);

  // Set by the builder.
  platform::Ref<CArenaUnitForFreeAirdrop> airdrop;
  platform::Ref<ZuvoEngine::CTimer> timer;

  // The pointing hand: spawned over the crate, released by this controller only. Wired to the
  // gameplay root's hand manager at Init unless set before.
  std::function<void(platform::Transform& target)> spawnHand;
  std::function<void()> releaseHand;

  // Takes the arena's level controller and the gameplay root's parts (the hand manager among
  // them), then Init below.
  void Init(CArena* pArena);
  // Spawns and releases hands through `hands`.
  void UseHandManager(CUiFloatingHandManager* hands);
  // Initialises the crate and switches the per-frame check off; activates at once from the
  // unlock level on, else when a level at or above it arrives.
  void Init(const CConfigUnitForFree* pConfig, CPlayerDataManager* pData, CArenaLevelController* pLevelController,
            CMenuManager* pMenuManager, CGameSystemManager* pGameSystems);

  void ActivateController();
  // The waiting time since the last crate has passed.
  bool CanShowEgg() const;
  void OnArenaEnter(int level);
  void OnBattleStart(bool battleActive);
  void OnMenuClosed();
  void OnGameSystemChanged(EGameSystemType type);
  // Hides the crate (the hand goes too); a crate that was shown stores now as the last time.
  void HideEgg();
  // The crate was tapped: with room for one more unit, the roulette opens.
  void TryOpenMenu();
  void TryShowPointingHand();
  void TriggerHand();
  // Releases the hand this controller spawned, if it is still out.
  void RemoveHand();

  bool IsActivated() const { return activated; }
  bool IsChecking() const { return enabled(); }
  bool HandShown() const { return handShown; }
  int EggWithoutHandCounter() const { return eggWithoutHandCounter; }
  CArenaUnitForFreeAirdrop* Airdrop() const { return airdrop.Get(); }

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void OnLevelChanged(int level);
  void RemoveListeners();

  const CConfigUnitForFree* config = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  platform::Ref<CArenaLevelController> levelController;
  platform::Ref<CMenuUnitForFree> menuUnitForFree;
  platform::Ref<CMenuManager> menuManager;
  CGameSystemManager* gameSystemManager = nullptr;
  platform::Ref<CUiFloatingHandManager> floatingHandManager;
  CUiFloatingHand* activeHand = nullptr;
  int activeHandIndex = -1;
  int eggWithoutHandCounter = 0;
  std::optional<platform::Guid> releaseTimer;
  bool handShown = false;
  bool activated = false;
  bool listensToLevel = false;
  bool listensToMenuOpening = false;
  static constexpr EMenuId ignoreMenusForHand[1] = {EMenuId::Arena};
};

}  // namespace Cobaltfern
