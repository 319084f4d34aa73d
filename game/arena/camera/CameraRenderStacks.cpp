#include "game/arena/camera/CameraRenderStacks.h"

#include <cmath>

#include "engine/presentation/postprocess/CPostProcessBloom.h"
#include "engine/presentation/postprocess/CPostProcessBlur.h"
#include "engine/presentation/postprocess/CPostProcessColorGrade.h"
#include "platform/device/Screen.h"

namespace Cobaltfern {
namespace {

// The world's picture at the screen's size. The game's render input (the settings' render size)
// takes this place in the stacks once it is made.
class CRenderInputFullScreen : public ZuvoEngine::CRenderInputBase {
 public:
  ZuvoEngine::SRenderImageConfig GetConfig() const override {
    ZuvoEngine::SRenderImageConfig config;
    config.aaSteps = 4;
    config.width = platform::Screen::width();
    config.height = platform::Screen::height();
    config.depth = 24;
    config.filterMode = platform::TextureFilter::Bilinear;
    config.name = "Input";
    return config;
  }
};

std::shared_ptr<ZuvoEngine::CPostProcessBlur> MenuBlur() {
  auto blur = std::make_shared<ZuvoEngine::CPostProcessBlur>();
  blur->isEnabled = false;  // run by hand for the frozen menu background
  blur->downsampleIterations = 4;
  blur->initialDownsample = 0.5f;
  blur->pixelOffset = 1.5f;
  return blur;
}

}  // namespace

SCameraRenderStacks MakeCameraRenderStacks() {
  auto input = std::make_shared<CRenderInputFullScreen>();
  // One blur for both stacks, so a quality change under a blurring menu keeps its picture.
  const std::shared_ptr<ZuvoEngine::CPostProcessBlur> menuBlur = MenuBlur();

  auto bloom = std::make_shared<ZuvoEngine::CPostProcessBloom>();
  bloom->blur = std::make_shared<ZuvoEngine::CPostProcessBlur>();
  bloom->blur->downsampleIterations = 4;
  bloom->blur->initialDownsample = 0.5f;
  bloom->softKnee = {true, 0.8f, 0.5f};
  bloom->bloomIntensity = 0.55f;
  auto grade = std::make_shared<ZuvoEngine::CPostProcessColorGradeSimple>();
  grade->settings.saturation = 1.08f;
  grade->settings.contrast = 1.05f;
  grade->settings.brightness = 1.02f;

  SCameraRenderStacks stacks;
  stacks.defaultStack = std::make_shared<ZuvoEngine::CPostProcessStack>();
  stacks.defaultStack->postProcesses = {menuBlur, bloom, grade};
  stacks.defaultStack->composer = std::make_shared<ZuvoEngine::CPostProcessComposerToBackbuffer>();
  stacks.defaultStack->renderInput = input;

  stacks.lowQualityStack = std::make_shared<ZuvoEngine::CPostProcessStack>();
  stacks.lowQualityStack->postProcesses = {menuBlur};
  stacks.lowQualityStack->composer = std::make_shared<ZuvoEngine::CPostProcessComposerToBackbuffer>();
  stacks.lowQualityStack->renderInput = input;
  return stacks;
}

}  // namespace Cobaltfern
