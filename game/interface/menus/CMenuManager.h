#pragma once
// The game's menu manager: the framework's manager with the game's menu ids, one typed opener
// per game menu, back-key routing, and a second queue of menus that must not interrupt others
// (they open once no queued menu is showing and the screen is free).

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/presentation/menu/CMenuManagerBase.h"
#include "game/arena/input/CEscapeController.h"
#include "game/core/CPlayerDataCurrency.h"
#include "game/core/Enums.h"
#include "game/interface/menus/EMenuId.h"

namespace Cobaltfern {

class CGameScreen;
class CMenuManager;

class CMenuManagerQueue {
 public:
  struct CMenuOpenCommand {
    int Order = 0;
    EMenuId MenuId = EMenuId::None;
    ZuvoEngine::CMenuCallback OnSuccess;
    std::function<bool()> CanBeOpened;

    CMenuOpenCommand(int order, EMenuId menuId, ZuvoEngine::CMenuCallback onSuccess = {},
                     std::function<bool()> canBeOpened = {});
  };

  CMenuManagerQueue(CMenuManager& manager, CGameScreen* gameScreen);
  ~CMenuManagerQueue();
  CMenuManagerQueue(const CMenuManagerQueue&) = delete;
  CMenuManagerQueue& operator=(const CMenuManagerQueue&) = delete;

  void Append(CMenuOpenCommand command);
  void TryProcessNextMenu();
  void OnMenuClosed() { TryProcessNextMenu(); }

  std::size_t PendingCount() const { return queue.size(); }
  bool IsProcessing() const { return processing; }

 private:
  platform::Routine TryOpenMenu();
  bool IsAnyMenuOpeningOrOpened() const;
  // Takes the command with the highest Order (the first appended among equals), or none.
  std::unique_ptr<CMenuOpenCommand> TakeNext();
  void OnScreenBlockChanged(bool blocked);

  CMenuManager& menuManager;
  CGameScreen* gameScreen = nullptr;
  std::vector<CMenuOpenCommand> queue;
  std::set<int> queuedMenusDb;
  platform::RoutineHandle processingMenu;
  bool processing = false;
};

class CMenuManager : public ZuvoEngine::CMenuManagerBase, public CEscapeController::IEscapeHandler {
 public:
  static constexpr const char* ObjectName = "MenuManager";
  // The menus' canvas: over the board and the result background, under the transition panel.
  static constexpr int SortingOrder = 10;

  // Builds the manager's object (a canvas for the menus) under the gameplay root, with the game's
  // menu templates.
  static void Build(platform::GameObject& parent);
  // Registers the templates of the game's menus.
  static void RegisterTemplates();

  // The game screen and back-key controller; taken from the gameplay root at Init when not set.
  void SetGameScreen(CGameScreen* screen) { gameScreen = screen; }
  void SetEscapeController(CEscapeController* controller) { escapeController = controller; }

  void Init() override;
  void OnMenuClosed(ZuvoEngine::CMenuBase* pMenu) override;

  // The back key: closes the top menu when a menu is open or busy; true when the manager is
  // still active after that.
  bool ProcessEscape() override;

  // --- Openers --------------------------------------------------------------------------------
  // Closes the current menu, opens the arena menu and refreshes it.
  void OpenArena();
  // Closes the current menu and opens the reward wheel with the battle's reward and result; the
  // wheel runs `onRewardClaim` once the reward is settled.
  void OpenArenaWheel(const SCurrency& reward, EBattleResult result, std::function<void()> onRewardClaim);
  // Closes the current menu and opens the unlocked-unit screen for `unit`; when the screen is
  // already opening or open it only shows the new unit.
  void OpenUnlockedUnit(EUnit unit);
  void OpenSettings() { OpenMenuAndDoNoCloseCurrent(EMenuId::Settings); }
  void OpenZibForFree() { OpenMenuAndDoNoCloseCurrent(EMenuId::UnitForFree); }
  void OpenCrossPromo() { OpenMenuAndDoNoCloseCurrent(EMenuId::CrossPromo); }
  // The earn-extra-units offer for a type, over the current menu.
  void OpenEarnExtraUnits(EUnitType type);
  // The boss introduction naming `unit`, over the current menu; and its closing.
  void OpenBossShowcase(EUnit unit);
  void CloseBossShowcase() { CloseMenu(ToId(EMenuId::BossShowcase)); }
  // The boss warning for the next multiple of ten above the player's level, over the current
  // menu.
  void OpenBossIncoming();
  // The exit dialog, unless the screen is blocked or the dialog is open, opening or queued.
  void OpenExitMenu(std::function<void()> exitAction);
  // Queued: opens once no queued menu shows and the screen is free.
  bool OpenRateUsMenu();
  void OpenMenuAndDoNoCloseCurrent(EMenuId id);
  void CloseBossIncomingMenu() { CloseMenu(ToId(EMenuId::BossIncoming)); }
  // The level the boss warning announces: the next multiple of ten above `level`.
  static int BossIncomingLevel(int level);

  // A menu action is running or waiting, or the game screen is sliding or animating.
  bool IsOtherMenuProcessing() const;

  CMenuManagerQueue* MenuQueue() const { return menuQueue.get(); }
  CGameScreen* GameScreen() const { return gameScreen; }

 protected:
  void OnDestroyed() override;

 private:
  std::unique_ptr<CMenuManagerQueue> menuQueue;
  CGameScreen* gameScreen = nullptr;
  CEscapeController* escapeController = nullptr;
};

}  // namespace Cobaltfern
