#pragma once
// The battle's way to the sound system: one-shot and looping sounds by id. The audio controller
// is not part of the game yet, so every request is logged and looping sounds get a handle that
// can be faded out; when it arrives, only this file changes.

#include <string>
#include <vector>

#include "game/core/Enums.h"

namespace Cobaltfern {

class CBattleAudio {
 public:
  // Plays a sound once; None plays nothing.
  static void PlayOnce(EAudio audio);
  // Starts a looping sound; returns its handle, 0 when nothing plays (None).
  static int PlayLoop(EAudio audio);
  // Fades a looping sound out over `seconds` and stops it.
  static void FadeOut(int handle, float seconds);

  // What was asked, in order ("once HitTank", "loop TankDriveLoop #1", "fade #1"), for tests.
  static const std::vector<std::string>& Journal();
  static void ClearJournal();
};

}  // namespace Cobaltfern
