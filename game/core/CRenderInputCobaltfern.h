#pragma once
// The game's render input: the game camera renders into a texture of the player's render size
// (the screen scaled down to the quality's width), with 4 samples and 24 depth bits.

#include "engine/presentation/postprocess/CRenderInputBase.h"

namespace Cobaltfern {

class CPlayerDataSettings;

class CRenderInputCobaltfern : public ZuvoEngine::CRenderInputBase {
 public:
  // Gives the settings part the size comes from, or null for none.
  using SettingsSource = CPlayerDataSettings* (*)();

  // 4 samples, the settings' raw screen size (each side at least 1), 24 depth bits, bilinear,
  // "Input". Without a player record the screen's own size.
  ZuvoEngine::SRenderImageConfig GetConfig() const override;

  // The running game's record by default; a test seam.
  static void SetSettingsSource(SettingsSource source);
};

}  // namespace Cobaltfern
