#pragma once
// The preview's composer: into a fresh temporary texture every frame, keeping the picture's
// alpha, so the menu shows through around the models.

#include "engine/presentation/postprocess/CPostProcessComposer.h"

namespace Cobaltfern {

class CPostProcessComposerUiRenderer : public ZuvoEngine::CPostProcessComposerToRenderTexture {
 public:
  static constexpr const char* ShaderName = "Hidden/ZuvoGames/ComposeAlpha";

  // Makes its material from the alpha compose shader before the base set-up keeps it.
  void Init() override;
};

}  // namespace Cobaltfern
