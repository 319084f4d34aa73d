#pragma once
// Render inputs: how large, deep and smooth the texture is that a post-processed camera renders
// into. `CRenderInput` takes a fifth of the screen each way.

#include "engine/presentation/postprocess/SRenderImageConfig.h"
#include "platform/render/Texture.h"

namespace ZuvoEngine {

class CRenderInputBase {
 public:
  virtual ~CRenderInputBase() = default;
  virtual SRenderImageConfig GetConfig() const = 0;
  // A temporary texture of the configuration; the caller releases it.
  platform::TextureId GetRenderInput() const;
};

class CRenderInput : public CRenderInputBase {
 public:
  // 4 samples, the screen size divided by 5 each way, 16 depth bits, bilinear, "Input".
  SRenderImageConfig GetConfig() const override;
};

}  // namespace ZuvoEngine
