/*
 * Describes the input texture using the size from the settings source, or the screen's size when
 * that source gives null. The source is one function pointer shared by all instances and called on
 * every GetConfig, so a replaced source takes effect with the next config.
 */
#include "game/core/CRenderInputCobaltfern.h"

#include <algorithm>

#include "game/core/CPlayerDataSettings.h"
#include "game/core/CQualityBasedDisabler.h"
#include "platform/device/Screen.h"

namespace Cobaltfern {
namespace {

CRenderInputCobaltfern::SettingsSource& Source() {
  // A function-local static is initialised on first use, so callers do not depend on the order of
  // static initialisation.
  static CRenderInputCobaltfern::SettingsSource source = &CQualityBasedDisabler::RunningGameSettings;
  return source;
}

}  // namespace

void CRenderInputCobaltfern::SetSettingsSource(SettingsSource source) {
  Source() = source != nullptr ? source : &CQualityBasedDisabler::RunningGameSettings;
}

ZuvoEngine::SRenderImageConfig CRenderInputCobaltfern::GetConfig() const {
  ZuvoEngine::SRenderImageConfig config;
  config.aaSteps = 4;
  const CPlayerDataSettings* settings = Source()();
  const glm::ivec2 size = settings != nullptr ? settings->RawScreenSize()
                                              : glm::ivec2(platform::Screen::width(), platform::Screen::height());
  // A minimised window may report nothing: a texture is never empty.
  config.width = std::max(size.x, 1);
  config.height = std::max(size.y, 1);
  config.depth = 24;
  config.filterMode = platform::TextureFilter::Bilinear;
  config.name = "Input";
  return config;
}

}  // namespace Cobaltfern
