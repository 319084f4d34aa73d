#pragma once
// The arena's game system: the root component of the Arena scene. Its set-up reads the remote
// game speed and initialises the arena root; enabling it cuts the camera to the arena framing and
// enters the arena; disabling it empties the board back into the pools.

#include "game/core/CGameSystem.h"

namespace Cobaltfern {

class CArena;

class CArenaController : public CGameSystem {
 public:
  // The remote game speed, in percent, is kept within these bounds.
  static constexpr int GameSpeedMin = 70;
  static constexpr int GameSpeedMax = 130;

  EGameSystemType Type() const override { return EGameSystemType::Arena; }
  void Init() override;
  void Enable() override;
  void Disable() override;

  CArena* Arena() const { return arena; }

  // Registers the Arena scene, the arena's object templates and its script words.
  static void RegisterScene();

 private:
  CArena* arena = nullptr;
};

}  // namespace Cobaltfern
