/*
 * Turns a configuration into a temporary render texture: the base class asks the virtual GetConfig
 * for the values, so a subclass supplies only those.
 */
#include "engine/presentation/postprocess/CRenderInputBase.h"

#include "engine/presentation/postprocess/CRenderTexture.h"
#include "platform/device/Screen.h"

namespace ZuvoEngine {

platform::TextureId CRenderInputBase::GetRenderInput() const {
  const SRenderImageConfig config = GetConfig();
  return CRenderTexture::GetTemporary(config.width, config.height, config.depth, config.aaSteps, config.name,
                                      config.filterMode);
}

SRenderImageConfig CRenderInput::GetConfig() const {
  SRenderImageConfig config;
  config.aaSteps = 4;
  // Integer division drops the remainder: 1920 x 1080 gives 384 x 216.
  config.width = platform::Screen::width() / 5;
  config.height = platform::Screen::height() / 5;
  config.depth = 16;
  config.filterMode = platform::TextureFilter::Bilinear;
  config.name = "Input";
  return config;
}

}  // namespace ZuvoEngine
