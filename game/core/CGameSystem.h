#pragma once
// A game system: one switchable mode of the game with its own scenes. Its root component
// registers with the gameplay root's game-system manager when it wakes.

#include <vector>

#include "game/core/Enums.h"
#include "platform/core/Object.h"

namespace Cobaltfern {

// Components inside a system's objects that take part in its switching on and off.
class IGameSystemEnable {
 public:
  virtual ~IGameSystemEnable() = default;
  virtual void Enable() = 0;
};

class IGameSystemDisable {
 public:
  virtual ~IGameSystemDisable() = default;
  virtual void Disable() = 0;
};

class CGameSystem : public platform::Component {
 public:
  virtual EGameSystemType Type() const = 0;
  // Collects the enable and disable hooks on this object and below (active objects only).
  virtual void Init();
  virtual void Enable();
  virtual void Disable();
  bool IsActive() const { return isActive; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

  std::vector<IGameSystemEnable*> enableSystems;
  std::vector<IGameSystemDisable*> disableSystems;
  bool isActive = false;
};

}  // namespace Cobaltfern
