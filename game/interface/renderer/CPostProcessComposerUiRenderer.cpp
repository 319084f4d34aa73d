/*
 * Supplies the composer's material once, so that a repeated Init keeps the one already made.
 */
#include "game/interface/renderer/CPostProcessComposerUiRenderer.h"

namespace Cobaltfern {

void CPostProcessComposerUiRenderer::Init() {
  if (!material) material = std::make_unique<platform::Material>(ShaderName, "ComposeUiRenderer");
  CPostProcessComposerToRenderTexture::Init();
}

}  // namespace Cobaltfern
