#pragma once
// One of the prompts that may open when the player enters the arena (boss warning,
// cross-promotion, rate prompt). The trigger manager asks each trigger on every entry.

namespace Cobaltfern {

class CArena;

class IUiArenaTrigger {
 public:
  virtual ~IUiArenaTrigger() = default;

  // Once, when the arena is set up (`arena` may be null in tests).
  virtual void Init(CArena* arena) = 0;
  // The player entered the arena at `level`.
  virtual void OnArenaEnter(int level) = 0;
  // True when the trigger is finished for good: the manager drops it.
  virtual bool DeactivateTrigger() = 0;
  // True when the trigger must keep its distance from the last prompt the manager opened.
  virtual bool DoNotOpenAfterOneOfMenusOpened() = 0;
};

}  // namespace Cobaltfern
