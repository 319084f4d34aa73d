#pragma once
// What a post-processed camera renders into: the size, samples, depth bits and filter of its input.

#include <string>

#include "platform/render/Texture.h"

namespace ZuvoEngine {

struct SRenderImageConfig {
  int aaSteps = 1;  // anti-aliasing samples
  int width = 0;
  int height = 0;
  int depth = 0;  // depth-buffer bits
  platform::TextureFilter filterMode = platform::TextureFilter::Bilinear;
  std::string name;
};

}  // namespace ZuvoEngine
