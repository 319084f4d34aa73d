#pragma once
// The drag of one unit across the board: the player presses on a unit (on a player cell or in
// the storage drawer), the unit follows the pointer lifted above the ground, and on release it
// merges with an equal unit, swaps with another, moves to an empty cell, goes into the drawer or
// goes back where it came from. The grid, the unit pools, the drawer and the player's saved unit
// records stay in step through every outcome.

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "game/arena/input/CInputController.h"
#include "game/core/CConfigRecords.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CArena;
class CArenaGrid;
class CCameraController;
class CInputController;
class CArenaGridElement;
class CPlayerDataUnits;
class CUnitBase;
class CUnitManager;

// The dragged unit and the cell it came from (none when it came from the drawer).
struct SArenaMovementCommand {
  CUnitBase* Unit = nullptr;
  CArenaGridElement* Element = nullptr;
};

// What a drag needs of the storage drawer (the arena menu's CMenuArenaInventory). The default
// answers as a drawer that is not available: it takes and gives no unit.
class IArenaInventory {
 public:
  virtual ~IArenaInventory() = default;
  // When the pointer is on a stored unit: removes it (and its record) and gives its kind; else None.
  virtual EUnit TryRemoveUnit() { return EUnit::None; }
  // Stores the unit in the slot under the pointer or the slot it came from; false when neither takes it.
  virtual bool TryAddUnit(CUnitBase* /*unit*/) { return false; }
  virtual void TryCloseInventory() {}
  // Each frame of a drag with the unit; with none when the drag ends.
  virtual void UpdateUnit(CUnitBase* /*unit*/) {}
};

class CArenaMovement : public platform::Component {
 public:
  // How fast the dragged unit glides after the pointer, and how high it is lifted.
  static constexpr float FollowSpeed = 15.0f;
  static constexpr float LiftHeight = 1.0f;
  static constexpr float PointerRayLength = 200.0f;

  CArenaMovement();
  ~CArenaMovement() override;

  void Init(CArena* arena);
  // The same with the collaborators named one by one. With an input controller the drag listens
  // to its primary button; without one the caller hands the presses in.
  void Init(CArenaGrid* grid, CUnitManager* unitManager, CPlayerDataUnits* playerUnits,
            CInputController* inputController = nullptr);

  // A drag of the cell's unit from that cell (the grid then empties the cell).
  void MoveUnit(CArenaGridElement* element);
  // A drag of a unit taken from the drawer.
  void MoveUnit(CUnitBase* unit);
  // Listeners of the primary button: a press (a drag out of the drawer, or closing it) and,
  // while a drag runs, the release (the drop).
  void OnPointerDown(EInputKeyState state);
  void OnPointerUp(EInputKeyState state);
  // Ends the drag in progress without a drop (the arena is left).
  void Release();

  const SArenaMovementCommand& ActiveCommand() const { return activeCommand; }
  bool IsActive = false;

  // The pointer's point on the ground plane; from the camera controller once linked, else
  // through the main camera.
  std::function<std::optional<glm::vec3>()> pointerGroundPoint;
  // Whether the screen is blocked (transitions, reveals): presses then do nothing.
  std::function<bool()> isScreenBlocked;
  // What a merge plays and shows. Init with an arena opens the unlocked-unit screen through the
  // gameplay root's menu manager; without one these log what they would do.
  std::function<void(EAudio)> playSound;
  std::function<void(EParticleSystem, glm::vec3)> playEffect;
  std::function<void(EUnit)> openUnlockedUnit;
  // The "UnlockedUnit" analytics event.
  std::function<void(EUnit)> sendUnlockedUnit;
  // The storage drawer; none: a drawer that is not available. A drawer that is a component is
  // dropped when it is destroyed.
  void SetInventory(IArenaInventory* drawer);
  IArenaInventory* Inventory();

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void RegisterEvents();
  void UnregisterEvents();
  void ChangePosition(const glm::vec3& point);
  bool TryMergeUnit(CUnitBase* unit, CArenaGridElement* target);
  void TryCloseInventory();
  void UpdateMovement();
  void UpdateGrid(const glm::vec3& point, bool on);
  std::optional<glm::vec3> PointerPoint() const;

  CArena* arena = nullptr;
  CInputController* inputController = nullptr;
  CArenaGrid* grid = nullptr;
  CUnitManager* unitManager = nullptr;
  CPlayerDataUnits* playerUnits = nullptr;
  IArenaInventory noInventory;
  IArenaInventory* inventory = &noInventory;
  platform::Ref<platform::Component> inventoryOwner;
  bool inventoryIsComponent = false;
  SArenaMovementCommand activeCommand;
  bool listeningUp = false;
};

}  // namespace Cobaltfern
