#pragma once
// The storage drawer: a panel at the bottom of the arena screen that slides up to show up to 4
// rows of 5 cells, in which the player parks units that are not on the board. A unit dragged
// from the board onto the drawer is stored there; a press on a stored unit takes it out and the
// drag carries it back onto the board. The drag itself is the arena's (CArenaMovement): it calls
// the drawer every frame and on release through IArenaInventory.
//
// The drawer is there from player level 3 on. Its widgets follow the player's saved units that
// have a drawer cell: the records are the truth, and the drawer is rebuilt from them at every
// opening of the arena menu.

#include <glm/vec2.hpp>

#include <vector>

#include "game/arena/CArenaMovement.h"
#include "game/arena/camera/SCameraCommand.h"
#include "game/core/EnumTable.h"
#include "game/interface/menus/arena/IMenuArenaComponent.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class Button;
class RectTransform;
}  // namespace platform::ui

namespace ZuvoEngine {
class CMenuBase;
}

namespace Cobaltfern {

class CCameraController;
class CGameController;
class CInputController;
class CMenuArenaInventory;
class CMenuArenaInventoryCore;
class CMenuArenaInventoryUnit;
class CMenuManager;
class CPlayerDataManager;
class CUnitBase;

#define COBALTFERN_EINVENTORYSTATE(X) X(None, 0) X(Open, 1) X(Close, 2)
COBALTFERN_ENUM(EInventoryState, COBALTFERN_EINVENTORYSTATE)

// The drawer's parts: set up with the drawer, refreshed at every opening of the arena menu,
// released at its close end, and told every frame of a drag which unit is dragged (none when
// the drag has ended).
class IMenuArenaInventoryComponent {
 public:
  virtual ~IMenuArenaInventoryComponent() = default;
  virtual void Init(CMenuArenaInventory* drawer) = 0;
  virtual void InitData() = 0;
  virtual void Release() = 0;
  virtual void UpdateUnit(CUnitBase* unit) = 0;
};

class CMenuArenaInventoryComponent : public platform::Component, public IMenuArenaInventoryComponent {
 public:
  void Init(CMenuArenaInventory* drawer) override { inventory = drawer; }
  void InitData() override {}
  void Release() override {}
  void UpdateUnit(CUnitBase* /*unit*/) override {}

 protected:
  CMenuArenaInventory* inventory = nullptr;
};

// The drawer's handle: a press slides the drawer open or shut.
class CMenuArenaInventoryHeader : public CMenuArenaInventoryComponent {
 public:
  platform::Ref<platform::ui::Button> button;  // set by the template

  void Init(CMenuArenaInventory* drawer) override;

 protected:
  void OnDestroyed() override;
};

class CMenuArenaInventory : public CMenuArenaComponent, public IArenaInventory {
 public:
  static constexpr int RowItemCount = 5;
  static constexpr int MaxRowCount = 4;
  static constexpr int OpenLevel = 3;
  static constexpr float SlideDuration = 0.3f;
  // Smaller changes of the open position are not worth a slide.
  static constexpr float MinHeightChange = 1e-5f;

  // The collaborators; taken from the gameplay root at Init when not set (tests set them).
  CPlayerDataManager* playerDataManager = nullptr;
  CInputController* inputController = nullptr;
  CCameraController* cameraController = nullptr;
  CMenuManager* menuManager = nullptr;
  // The panel that slides (set by the template; the drawer's own rectangle when not set).
  platform::Ref<platform::ui::RectTransform> panel;

  // Gathers its parts and sets them up, takes the closed position from where the panel stands,
  // listens to menus opening and to the level, and hands itself to the arena's drag when the
  // arena is there already.
  void Init(CMenuArena* menu) override;
  // At every opening of the arena menu: closed at once, every part refreshed, the camera on the
  // arena view. Nothing below the opening level.
  void InitData() override;
  // At the arena menu's close end: switched off, every part released, closed.
  void Release() override;

  void OnLevelChanged(int level);
  void ChangeState(EInventoryState state);
  // Opens a closed drawer (available and switched on).
  void TryOpenInventory();
  // The handle: toggles open and closed, unless a slide runs.
  void TryMoveInventory();
  // Closes an open drawer unless the pointer is over its cells or over any interface.
  void TryCloseInventory() override;
  // The open position becomes the closed one raised by `offset`; an open drawer slides there.
  void UpdateHeight(glm::vec2 offset);

  // The drag's hooks (IArenaInventory).
  void UpdateUnit(CUnitBase* unit) override;
  bool TryAddUnit(CUnitBase* unit) override;
  EUnit TryRemoveUnit() override;

  // The widget shown in a drawer cell (row, slot), or none.
  CMenuArenaInventoryUnit* GetUnit(glm::ivec2 cell) const;
  bool IsAvailable() const { return isAvailable; }
  EInventoryState ActiveState() const { return activeState; }
  bool IsSliding() const { return stateTween.IsActive(); }
  glm::vec2 PositionOpened() const { return positionOpened; }
  glm::vec2 PositionClosed() const { return positionClosed; }
  CMenuArenaInventoryCore* Core() const { return core; }
  platform::ui::RectTransform* Panel() const { return rectTransform; }
  // Whether the collaborators taken from the gameplay root still exist (the root goes first when
  // the game ends; what it owned is gone then).
  bool RootAlive() const;
  bool UsesGameRoot() const { return fromRoot; }

 protected:
  void OnDestroyed() override;

 private:
  void OnMenuOpen(ZuvoEngine::CMenuBase* menu);
  void MoveInventory(EInventoryState state);
  void QueueCamera(ECameraPosition position);
  bool IsPointerOverUi() const;
  void StopListeningToLevel();

  std::vector<IMenuArenaInventoryComponent*> components;
  CMenuArenaInventoryCore* core = nullptr;
  platform::ui::RectTransform* rectTransform = nullptr;
  EInventoryState activeState = EInventoryState::None;
  glm::vec2 positionOpened{0.0f};
  glm::vec2 positionClosed{0.0f};
  platform::TweenHandle stateTween;
  bool isAvailable = false;
  bool listensToLevel = false;
  bool listensToMenus = false;
  platform::Ref<CGameController> gameRoot;
  bool fromRoot = false;
};

// The drawer's object under the arena menu's rectangle: the panel below the bottom edge with
// its handle above it, its rows of cells and the widgets of stored units. A script names a cell
// as `Cell_<row>_<slot>` (`ui Inventory/Rows/Row_0/Cell_0_2`) and the handle as
// `Inventory/ButtonInventory`.
CMenuArenaInventory* BuildInventory(platform::ui::RectTransform& parent);

}  // namespace Cobaltfern
