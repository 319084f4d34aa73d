/*
 * Wraps the platform's pool of temporary render textures, raising sizes and sample counts below 1
 * to 1 on the way in.
 */
#include "engine/presentation/postprocess/CRenderTexture.h"

#include <algorithm>

namespace ZuvoEngine {

platform::TextureId CRenderTexture::GetTemporary(int width, int height, int depthBits, int antiAliasing,
                                                 std::string_view name, platform::TextureFilter filter) {
  platform::RenderTextureDesc desc;
  desc.width = std::max(width, 1);
  desc.height = std::max(height, 1);
  desc.depthBits = depthBits;
  desc.antiAliasing = std::max(antiAliasing, 1);
  desc.filter = filter;
  return platform::RenderTextures::GetTemporary(desc, name);
}

void CRenderTexture::ReleaseTemporary(platform::TextureId& texture) {
  if (texture == 0) return;
  platform::RenderTextures::ReleaseTemporary(texture);
  // The parameter is a reference, so this clears the caller's own variable; other copies of the
  // handle keep the old value.
  texture = 0;
}

}  // namespace ZuvoEngine
