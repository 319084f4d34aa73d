#pragma once
// The arena's game system: the root component of the Arena scene.

#include "game/core/CGameSystem.h"

namespace Cobaltfern {

class CArenaController : public CGameSystem {
 public:
  EGameSystemType Type() const override { return EGameSystemType::Arena; }

  // Registers the Arena scene.
  static void RegisterScene();
};

}  // namespace Cobaltfern
