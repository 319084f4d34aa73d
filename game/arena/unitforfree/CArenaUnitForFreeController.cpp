/*
 * Decides when the supply crate drops, when it leaves and when a hand points at it. Once the
 * player's level reaches the unlock level, entering an arena switches on the per-frame check,
 * which drops a crate when the wait has passed and then switches itself off. A battle start or the
 * closing of the unit menu takes the crate away and stamps the time the next wait counts from. The
 * hand, its release timer and its menu listener are set up together in TriggerHand and undone
 * together in RemoveHand. Build comes first, then Init.
 */
#include "game/arena/unitforfree/CArenaUnitForFreeController.h"

#include <algorithm>
#include <utility>

#include "engine/core/CTimer.h"
#include "game/arena/CArena.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/unitforfree/CArenaUnitForFreeAirdrop.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/CTime.h"
#include "game/interface/floating/CUiFloatingHandManager.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFree.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

namespace {
using MenuListener = ZuvoEngine::CEvent<ZuvoEngine::CMenuBase*>::Listener;
// Tags of this controller's two listeners on menu events.
constexpr std::size_t kMenuClosedTag = 1;
constexpr std::size_t kMenuOpeningTag = 2;
}  // namespace

void CArenaUnitForFreeController::Build(platform::GameObject& parent) {
  platform::GameObject* root = platform::GameObject::Create(ObjectName, &parent.transform());
  auto* controller = root->AddComponent<CArenaUnitForFreeController>();
  controller->timer = root->AddComponent<ZuvoEngine::CTimer>();
  CArenaUnitForFreeAirdrop& crate = CArenaUnitForFreeAirdrop::Build(root->transform());
  crate.transform().SetLocalPosition({CrateX, 0.0f, CrateZ});
  controller->airdrop = &crate;
}

void CArenaUnitForFreeController::Init(CArena* pArena) {
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  if (game != nullptr && !spawnHand && !releaseHand) UseHandManager(game->FloatingHandManager());
  Init(resources != nullptr ? resources->UnitForFree() : nullptr, game != nullptr ? game->PlayerDataManager() : nullptr,
       pArena != nullptr ? pArena->LevelController : nullptr, game != nullptr ? game->MenuManager() : nullptr,
       game != nullptr ? game->GameSystemManager() : nullptr);
}

void CArenaUnitForFreeController::UseHandManager(CUiFloatingHandManager* hands) {
  floatingHandManager = hands;
  if (hands == nullptr) return;
  spawnHand = [this](platform::Transform& target) {
    CUiFloatingHandManager* manager = floatingHandManager.Get();
    activeHand = manager != nullptr
                     ? manager->Spawn(EFloatingHandType::Point, SFloatingHandCommand(EFloatingHandSpace::World, &target))
                     : nullptr;
    activeHandIndex = activeHand != nullptr ? activeHand->Index : -1;
  };
  // Only the hand this controller spawned goes back, and only while it is still out under its
  // number with its command: a hand given back by another owner (the tutorial's Release) may
  // already point elsewhere for that owner.
  releaseHand = [this] {
    CUiFloatingHandManager* manager = floatingHandManager.Get();
    // Both fields are cleared before the checks, so the hand is forgotten even when it is not
    // given back.
    CUiFloatingHand* hand = std::exchange(activeHand, nullptr);
    const int index = std::exchange(activeHandIndex, -1);
    const CArenaUnitForFreeAirdrop* crate = airdrop.Get();
    if (manager == nullptr || hand == nullptr || crate == nullptr) return;
    if (manager->GetActiveObject(index) != hand || hand->Command().TargetTransform != &crate->transform()) return;
    manager->Return(hand);
  };
}

void CArenaUnitForFreeController::Init(const CConfigUnitForFree* pConfig, CPlayerDataManager* pData,
                                       CArenaLevelController* pLevelController, CMenuManager* pMenuManager,
                                       CGameSystemManager* pGameSystems) {
  config = pConfig;
  playerDataManager = pData;
  levelController = pLevelController;
  menuManager = pMenuManager;
  gameSystemManager = pGameSystems;
  if (CMenuManager* menus = menuManager.Get()) {
    menuUnitForFree = menus->GetMenu<CMenuUnitForFree>(ToId(EMenuId::UnitForFree));
  }
  if (CArenaUnitForFreeAirdrop* crate = airdrop.Get()) crate->Init(this);
  // The check stays off until an arena is entered or the unit menu closes.
  SetEnabled(false);
  if (config == nullptr || playerDataManager == nullptr) {
    platform::Log::Error("The airdrop has no configuration or player data: no crate will drop");
    return;
  }
  // A player already at the level starts at once; otherwise the level event does it. With an
  // unlock level of 5, level 4 listens and level 5 activates.
  if (playerDataManager->Progress().Level >= config->UnlockLevel()) {
    ActivateController();
  } else {
    playerDataManager->Progress().OnLevelChanged.AddListener({this, [this](int level) { OnLevelChanged(level); }});
    listensToLevel = true;
  }
}

void CArenaUnitForFreeController::OnLevelChanged(int level) {
  // Compares with less-than rather than equality, so a jump past the unlock level still activates.
  if (activated || config == nullptr || level < config->UnlockLevel()) return;
  if (playerDataManager != nullptr) {
    playerDataManager->Progress().OnLevelChanged.RemoveListener(ZuvoEngine::CEvent<int>::Listener::Key(this));
  }
  listensToLevel = false;
  ActivateController();
}

// Subscribes to what drives the crate but does not start the check itself. The flag keeps a second
// call from adding the listeners twice.
void CArenaUnitForFreeController::ActivateController() {
  if (activated) return;
  activated = true;
  if (CArenaLevelController* level = levelController.Get()) {
    level->OnBattleChanged.AddListener({this, [this](bool active) { OnBattleStart(active); }});
    level->OnArenaEnter.AddListener({this, [this](int entered) { OnArenaEnter(entered); }});
  }
  if (CMenuUnitForFree* menu = menuUnitForFree.Get()) {
    menu->OnMenuCloseEnd.AddListener({this, [this](ZuvoEngine::CMenuBase*) { OnMenuClosed(); }, kMenuClosedTag});
  }
  if (gameSystemManager != nullptr) {
    gameSystemManager->OnGameSystemChanged.AddListener({this, [this](EGameSystemType type) { OnGameSystemChanged(type); }});
  }
  platform::Log::Info("Airdrop: crates from level {}, every {} s", config != nullptr ? config->UnlockLevel() : 0,
                      config != nullptr ? config->WaitTime() : 0);
}

void CArenaUnitForFreeController::RemoveListeners() {
  // Player data and game systems are held without a Get() that could report them gone, so here
  // they are touched only while the game controller exists.
  if (listensToLevel && playerDataManager != nullptr && !CGameController::IsNull()) {
    playerDataManager->Progress().OnLevelChanged.RemoveListener(ZuvoEngine::CEvent<int>::Listener::Key(this));
  }
  listensToLevel = false;
  if (CArenaLevelController* level = levelController.Get()) {
    level->OnBattleChanged.RemoveListener(ZuvoEngine::CEvent<bool>::Listener::Key(this));
    level->OnArenaEnter.RemoveListener(ZuvoEngine::CEvent<int>::Listener::Key(this));
  }
  if (CMenuUnitForFree* menu = menuUnitForFree.Get()) menu->OnMenuCloseEnd.RemoveListener(MenuListener::Key(this, kMenuClosedTag));
  if (CMenuManager* menus = menuManager.Get()) menus->OnMenuOpenStartCallback.RemoveListener(MenuListener::Key(this, kMenuOpeningTag));
  listensToMenuOpening = false;
  if (gameSystemManager != nullptr && !CGameController::IsNull()) {
    gameSystemManager->OnGameSystemChanged.RemoveListener(ZuvoEngine::CEvent<EGameSystemType>::Listener::Key(this));
  }
}

void CArenaUnitForFreeController::OnDestroyed() {
  // This also stops the release timer, whose callback captures this object and must not fire after
  // it is gone.
  RemoveHand();
  RemoveListeners();
}

void CArenaUnitForFreeController::OnUpdate() {
  if (!CanShowEgg()) return;
  if (CArenaUnitForFreeAirdrop* crate = airdrop.Get()) crate->Show();
  platform::Log::Info("Airdrop: a crate dropped onto the arena");
  TryShowPointingHand();
  // Without this, Show would return early on the next frames, but the hand count and the log would
  // go on for as long as the wait counts as over.
  SetEnabled(false);
}

bool CArenaUnitForFreeController::CanShowEgg() const {
  if (config == nullptr || playerDataManager == nullptr) return false;
  // Strictly later: with a last time of 1000 and a wait of 300, 1300 is still too early.
  return playerDataManager->Other().UnitForFreeLastTime + config->WaitTime() < CTime::GetTime();
}

void CArenaUnitForFreeController::OnArenaEnter(int /*level*/) { SetEnabled(true); }

// The end of a battle does nothing here; the next arena entry switches the check on again.
void CArenaUnitForFreeController::OnBattleStart(bool battleActive) {
  if (!battleActive) return;
  SetEnabled(false);
  HideEgg();
}

void CArenaUnitForFreeController::OnMenuClosed() {
  // Hiding first stamps the time, so the check switched on next does not see the old wait as over
  // and drop another crate at once.
  HideEgg();
  SetEnabled(true);
}

void CArenaUnitForFreeController::OnGameSystemChanged(EGameSystemType type) {
  if (type != EGameSystemType::Arena) RemoveHand();
}

void CArenaUnitForFreeController::HideEgg() {
  RemoveHand();
  CArenaUnitForFreeAirdrop* crate = airdrop.Get();
  // The stamp is set just when a crate was up. With a wait of 300, a crate hidden at 1500 makes
  // the next one due after 1800, while a battle without a crate leaves the running wait alone.
  if (crate == nullptr || !crate->TryHide()) return;
  if (playerDataManager != nullptr) playerDataManager->Other().SetUnitForFreeLastTime(CTime::GetTime());
}

void CArenaUnitForFreeController::TryOpenMenu() {
  // Nothing here hides the crate: a refused tap leaves it up, and an opened menu takes it away on
  // closing.
  if (playerDataManager == nullptr || !playerDataManager->Units().CanAddUnit(1, true)) return;
  CMenuManager* menus = menuManager.Get();
  if (menus == nullptr || menus->IsMenuActiveOrInQueue(ToId(EMenuId::UnitForFree))) return;
  RemoveHand();
  menus->OpenZibForFree();
}

void CArenaUnitForFreeController::TryShowPointingHand() {
  if (config == nullptr) return;
  if (const CMenuManager* menus = menuManager.Get(); menus != nullptr && menus->IsActive()) {
    const std::vector<ZuvoEngine::CMenuBase*> opened = menus->OpenedMenus();
    // Leaving here does not count the crate, so those dropped behind other menus do not bring the
    // hand closer.
    if (opened.size() > 1) return;
    for (const ZuvoEngine::CMenuBase* menu : opened) {
      if (menu == nullptr) continue;
      const bool ignored = std::any_of(std::begin(ignoreMenusForHand), std::end(ignoreMenusForHand),
                                       [menu](EMenuId id) { return ToId(id) == menu->GetMenuId(); });
      if (!ignored) return;
    }
  }
  // With a setting of 3 the counter goes 0, 1, 2 and the third counted crate gets the hand; 1
  // gives one to each counted crate, and 0 never matches, so no hand shows.
  if (config->PointingHandEveryXEgg() == eggWithoutHandCounter + 1) {
    TriggerHand();
    eggWithoutHandCounter = 0;
  } else {
    ++eggWithoutHandCounter;
  }
}

void CArenaUnitForFreeController::TriggerHand() {
  // Clears a former hand first, so its timer cannot cut the new one short.
  RemoveHand();
  CArenaUnitForFreeAirdrop* crate = airdrop.Get();
  if (crate == nullptr || !spawnHand) return;
  spawnHand(crate->transform());
  handShown = true;
  if (ZuvoEngine::CTimer* clock = timer.Get(); clock != nullptr && config != nullptr) {
    releaseTimer = clock->AddTimer([this] {
      // The timer is forgotten before RemoveHand, which would otherwise stop it from inside its
      // own callback.
      releaseTimer.reset();
      RemoveHand();
    }, config->PointingHandVisibilityDuration(), true);
  }
  if (CMenuManager* menus = menuManager.Get()) {
    menus->OnMenuOpenStartCallback.AddListener({this, [this](ZuvoEngine::CMenuBase*) { RemoveHand(); }, kMenuOpeningTag});
    listensToMenuOpening = true;
  }
}

// Can be called with no hand out, as each part is undone only if its own mark is set.
void CArenaUnitForFreeController::RemoveHand() {
  if (releaseTimer) {
    if (ZuvoEngine::CTimer* clock = timer.Get()) clock->StopTimer(releaseTimer);
    releaseTimer.reset();
  }
  if (listensToMenuOpening) {
    if (CMenuManager* menus = menuManager.Get()) {
      menus->OnMenuOpenStartCallback.RemoveListener(MenuListener::Key(this, kMenuOpeningTag));
    }
    listensToMenuOpening = false;
  }
  if (!handShown) return;
  handShown = false;
  if (releaseHand) releaseHand();
}

}  // namespace Cobaltfern
