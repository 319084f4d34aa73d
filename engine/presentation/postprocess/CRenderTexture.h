#pragma once
// The pool of temporary render textures, as the post-processing code takes and gives them back.
// Sizes are at least 1 x 1, so a minimised window never asks for an empty texture.

#include <string_view>

#include "platform/render/Texture.h"

namespace ZuvoEngine {

class CRenderTexture {
 public:
  // A temporary texture in the default colour format; the name is not used.
  static platform::TextureId GetTemporary(int width, int height, int depthBits = 0, int antiAliasing = 1,
                                          std::string_view name = {},
                                          platform::TextureFilter filter = platform::TextureFilter::Bilinear);
  // Gives `texture` back and clears the handle, so a second release of the same handle is a
  // no-op; a handle of 0 is one too. A texture already free is logged and left alone.
  static void ReleaseTemporary(platform::TextureId& texture);
};

}  // namespace ZuvoEngine
