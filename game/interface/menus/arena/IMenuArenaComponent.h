#pragma once
// The arena menu's parts (buy and fight buttons, the drawer, the tray icons): set up once with
// the menu, refreshed at every opening of the arena menu and released when it has closed.

#include "platform/core/Component.h"

namespace Cobaltfern {

class CMenuArena;

class IMenuArenaComponent {
 public:
  virtual ~IMenuArenaComponent() = default;
  virtual void Init(CMenuArena* menu) = 0;
  virtual void InitData() = 0;
  virtual void Release() = 0;
};

// A scene component that is an arena menu part: it keeps its menu; refreshing and releasing do
// nothing unless a subclass says so.
class CMenuArenaComponent : public platform::Component, public IMenuArenaComponent {
 public:
  void Init(CMenuArena* pMenu) override { menu = pMenu; }
  void InitData() override {}
  void Release() override {}

 protected:
  CMenuArena* menu = nullptr;
};

}  // namespace Cobaltfern
