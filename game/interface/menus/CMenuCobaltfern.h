#pragma once
// The base of the game's own menus: the popup and background-blur flags, the animation blockers
// that make a menu wait for its animations, and listeners added once when the manager initialises
// the menu and removed when it is destroyed.

#include <set>

#include "engine/presentation/menu/CMenuBase.h"
#include "game/core/Enums.h"
#include "game/interface/menus/EMenuId.h"

namespace Cobaltfern {

class CMenuCobaltfern : public ZuvoEngine::CMenuBase {
 public:
  // Set by the menu's template.
  bool blurBackground = false;
  bool isPopup = false;

  bool IsPopup() const { return isPopup; }
  bool BlurBackground() const { return blurBackground; }
  bool WaitingForAnimation() const { return !animationBlockers.empty(); }
  void SetAnimationBlocker(bool state, const void* blocker);

  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // Switches the game system behind the screen transition.
  void LoadGameSystem(EGameSystemType type);

 protected:
  void OnDestroyed() override;
  virtual void RegisterEvents() {}
  virtual void UnregisterEvents() {}

 private:
  std::set<const void*> animationBlockers;
};

}  // namespace Cobaltfern
