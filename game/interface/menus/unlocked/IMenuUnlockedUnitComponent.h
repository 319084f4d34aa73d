#pragma once
// The parts of the unlocked-unit screen: set up once with the screen, filled with the unlocked
// unit each time the screen opens (or is shown a second unit), released when it has closed.

#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {
class CMenuBase;
}

namespace Cobaltfern {

class IMenuUnlockedUnitComponent {
 public:
  virtual ~IMenuUnlockedUnitComponent() = default;
  virtual void Init(ZuvoEngine::CMenuBase* menu) = 0;
  virtual void InitData(EUnit unit) = 0;
  virtual void Release() = 0;
};

// A part that is a scene component: keeps its menu; filling and releasing do nothing.
class CMenuUnlockedUnitComponent : public platform::Component, public IMenuUnlockedUnitComponent {
 public:
  void Init(ZuvoEngine::CMenuBase* owner) override { menu = owner; }
  void InitData(EUnit /*unit*/) override {}
  void Release() override {}

 protected:
  ZuvoEngine::CMenuBase* menu = nullptr;
};

}  // namespace Cobaltfern
