#pragma once
// The reward wheel's parts (the turning arrow and its segments, the claim and close buttons, the
// labels): set up once with the menu, given the battle's reward and result at every opening, and
// released when the menu has closed.

#include "game/core/CPlayerDataCurrency.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CMenuArenaWheel;

class IMenuArenaWheelComponent {
 public:
  virtual ~IMenuArenaWheelComponent() = default;
  virtual void Init(CMenuArenaWheel* menu) = 0;
  virtual void InitData(const SCurrency& reward, EBattleResult result) = 0;
  virtual void Release() = 0;
};

// A scene component that is a wheel part: it keeps its menu; the opening and the release do
// nothing unless a subclass says so.
class CMenuArenaWheelComponent : public platform::Component, public IMenuArenaWheelComponent {
 public:
  void Init(CMenuArenaWheel* pMenu) override { menu = pMenu; }
  void InitData(const SCurrency& /*reward*/, EBattleResult /*result*/) override {}
  void Release() override {}

 protected:
  CMenuArenaWheel* menu = nullptr;
};

}  // namespace Cobaltfern
