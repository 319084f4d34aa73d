#pragma once
// Runs the arena-enter triggers, its children, each time the player enters the arena: a trigger
// that is finished for good leaves the list; a trigger that wants spacing runs only when the last
// spaced prompt is at least durationBetweenMenuOpenings old, and then goes to the end of the
// list; every other trigger runs on every entry.
//
// One entry walks a copy of the list, so each trigger is asked once per entry however the list
// changes meanwhile.

#include <cstdint>
#include <vector>

#include "game/interface/triggers/IUiArenaTrigger.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CArena;
class CArenaLevelController;

class CUiArenaTriggerManager : public platform::Component {
 public:
  static constexpr const char* ObjectName = "UiTriggerManager";
  static constexpr std::int64_t durationBetweenMenuOpenings = 30;  // seconds

  // Builds the manager and the game's three triggers under `parent` (the arena's root).
  static void Build(platform::GameObject& parent);

  // Listens to the arena's level controller and keeps the children's triggers that are not
  // finished yet, after initialising each with the arena (switched-off children included: the
  // arena is set up before its scene is switched on).
  void Init(CArena* pArena);
  void OnArenaEnter(int level);

  // Seconds (CTime) of the last spaced prompt; 0 at start.
  std::int64_t lastMenuOpenedTime = 0;

  const std::vector<IUiArenaTrigger*>& Triggers() const { return triggers; }

 protected:
  void OnDestroyed() override;

 private:
  void Remove(IUiArenaTrigger* trigger);

  std::vector<IUiArenaTrigger*> triggers;
  // The list as it stood when the entry began (kept for its room: an entry allocates nothing).
  std::vector<IUiArenaTrigger*> walking;
  CArena* arena = nullptr;
  platform::Ref<CArenaLevelController> levelController;
};

}  // namespace Cobaltfern
