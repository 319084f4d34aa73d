/*
 * Creates the trigger objects, listens for arena entries and offers each entry to the triggers
 * still in the list. Build must come before Init, which gathers the triggers from the children.
 * Init may run again: it moves the listener to the new level controller and gathers afresh, which
 * is also how a dropped trigger can return.
 */
#include "game/interface/triggers/CUiArenaTriggerManager.h"

#include <algorithm>

#include "game/arena/CArena.h"
#include "game/arena/CArenaLevelController.h"
#include "game/core/CTime.h"
#include "game/interface/triggers/CUiArenaTriggers.h"

namespace Cobaltfern {

void CUiArenaTriggerManager::Build(platform::GameObject& parent) {
  platform::GameObject* manager = platform::GameObject::Create(ObjectName, &parent.transform());
  manager->AddComponent<CUiArenaTriggerManager>();
  platform::GameObject::Create("BossIncoming", &manager->transform())->AddComponent<CUiArenaTriggerBossIncoming>();
  platform::GameObject::Create("CrossPromo", &manager->transform())->AddComponent<CUiArenaTriggerCrossPromo>();
  platform::GameObject::Create("RateUs", &manager->transform())->AddComponent<CUiArenaTriggerRateUs>();
}

void CUiArenaTriggerManager::Init(CArena* pArena) {
  arena = pArena;
  // The old listener goes first, so a second Init with the same controller does not handle each
  // entry twice.
  if (CArenaLevelController* previous = levelController.Get()) {
    previous->OnArenaEnter.RemoveListener({this, &CUiArenaTriggerManager::OnArenaEnter});
  }
  levelController = arena != nullptr ? arena->LevelController : nullptr;
  if (CArenaLevelController* level = levelController.Get()) {
    level->OnArenaEnter.AddListener({this, &CUiArenaTriggerManager::OnArenaEnter});
  }
  triggers.clear();
  for (IUiArenaTrigger* trigger : gameObject().GetComponentsInChildren<IUiArenaTrigger>(true)) {
    // Init has to precede the question, because the triggers answer from player data they take
    // there.
    trigger->Init(arena);
    if (!trigger->DeactivateTrigger()) triggers.push_back(trigger);
  }
  walking.reserve(triggers.size());
}

void CUiArenaTriggerManager::OnArenaEnter(int level) {
  walking.assign(triggers.begin(), triggers.end());
  for (IUiArenaTrigger* trigger : walking) {
    if (trigger->DeactivateTrigger()) {
      Remove(trigger);
      continue;
    }
    if (trigger->DoNotOpenAfterOneOfMenusOpened()) {
      const std::int64_t now = CTime::GetTime();
      // With the last turn at 100, an entry at 120 skips the trigger and one at 130 runs it. A
      // skipped trigger keeps its place.
      if (now - lastMenuOpenedTime < durationBetweenMenuOpenings) continue;
      trigger->OnArenaEnter(level);
      // Counts the trigger's turn, whether or not it opened a menu, so further spaced triggers in
      // this walk normally wait for a later entry.
      lastMenuOpenedTime = now;
      // To the end of the list: the other spaced triggers come first next time.
      Remove(trigger);
      triggers.push_back(trigger);
      continue;
    }
    trigger->OnArenaEnter(level);
  }
  walking.clear();
}

void CUiArenaTriggerManager::Remove(IUiArenaTrigger* trigger) {
  triggers.erase(std::remove(triggers.begin(), triggers.end(), trigger), triggers.end());
}

void CUiArenaTriggerManager::OnDestroyed() {
  if (CArenaLevelController* level = levelController.Get()) {
    level->OnArenaEnter.RemoveListener({this, &CUiArenaTriggerManager::OnArenaEnter});
  }
  levelController.Reset();
}

}  // namespace Cobaltfern
