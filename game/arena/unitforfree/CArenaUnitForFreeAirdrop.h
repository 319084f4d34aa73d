#pragma once
// The supply crate on the arena. Shown, it drops onto the board, pops to full size and then
// breathes (a slow scale to 1.2 and back); tapping it asks its controller to open the roulette.
// Hidden, its collider goes off at once and it shrinks away. The pointer ray of the arena reaches
// it through its collider on the interactable layer.

#include "game/arena/input/ICollisionHandler.h"
#include "platform/core/Component.h"

namespace platform {
class BoxCollider;
}

namespace Cobaltfern {

class CArenaUnitForFreeController;

class CArenaUnitForFreeAirdrop : public platform::Component, public ICollisionHandler {
 public:
  static constexpr float ShowDuration = 0.5f;
  static constexpr float BreathScale = 1.2f;
  static constexpr float BreathDuration = 0.5f;
  static constexpr int BreathLoops = 10000;
  static constexpr float HideDuration = 1.0f;
  // The crate falls this far onto the board while it pops in.
  static constexpr float DropHeight = 5.0f;

  // Builds the crate (collider, model and its parachute) under `parent`.
  static CArenaUnitForFreeAirdrop& Build(platform::Transform& parent);

  // Set by the builder.
  platform::Ref<platform::BoxCollider> airdropCollider;
  platform::Ref<platform::GameObject> model;

  // The crate hidden.
  void Init(CArenaUnitForFreeController* pController);
  void Show();
  // False when the crate was not shown; otherwise it shrinks away and true.
  bool TryHide();

  void OnPointerClick() override;
  void OnPointerHold() override {}

  bool IsActive() const { return isActive; }

 private:
  CArenaUnitForFreeController* controller = nullptr;
  bool isActive = false;
};

}  // namespace Cobaltfern
