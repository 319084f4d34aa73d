#pragma once
// Reveals units that were added to the player's record while the arena was not on screen
// (rewards in other game systems, offers): when the Arena game system becomes active again the
// new board units pop in one after another with the unit-bought effect, then the drawer opens
// and the new drawer units pop in. While the arena is on screen a unit that goes into the
// drawer opens it; board units are spawned by the unit manager at once.

#include <deque>
#include <functional>
#include <vector>

#include "game/core/CPlayerDataUnits.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CGameController;
class CGameSystemManager;
class CPlayerDataManager;
class CUnitManager;

class CUnitOpeningController : public platform::Component {
 public:
  static constexpr float RevealDelay = 0.5f;
  static constexpr float ScaleDuration = 0.4f;

  void Init(CGameController* gameController);
  // The same with the collaborators named one by one.
  void Init(CPlayerDataManager* playerData, CGameSystemManager* gameSystems);

  void OnUnitAdded(SUnit record);
  void OnGameSystemChanged(EGameSystemType type);

  std::size_t QueuedCount() const { return queue.size(); }
  bool IsRevealing() const { return revealing; }

  // The widget of a drawer cell, and the opening of the drawer: the arena menu's drawer unless
  // set (its widget for the cell, or none; opened only while the arena menu shows).
  std::function<platform::Transform*(glm::ivec2 inventoryCell)> drawerWidget;
  std::function<void()> openDrawer;
  // The arena's unit manager; found in the loaded scenes unless set.
  std::function<CUnitManager*()> unitManager;

 protected:
  void OnDestroyed() override;

 private:
  bool IsArenaActive() const;
  platform::Routine Reveal();
  platform::Routine ScaleUp(platform::Ref<platform::GameObject> target);

  CPlayerDataManager* playerDataManager = nullptr;
  CGameSystemManager* gameSystemManager = nullptr;
  std::deque<SUnit> queue;
  bool revealing = false;
};

}  // namespace Cobaltfern
