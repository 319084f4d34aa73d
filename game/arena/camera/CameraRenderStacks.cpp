#include "game/arena/camera/CameraRenderStacks.h"

#include <cmath>

#include "engine/presentation/postprocess/CPostProcessBloom.h"
#include "engine/presentation/postprocess/CPostProcessBlur.h"
#include "engine/presentation/postprocess/CPostProcessColorGrade.h"
#include "game/core/CRenderInputCobaltfern.h"

namespace Cobaltfern {
namespace {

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
  // The world's picture at the player's render size (the quality's width).
  auto input = std::make_shared<CRenderInputCobaltfern>();
  // One blur for both stacks, so a quality change under a blurring menu keeps its picture.
  const std::shared_ptr<ZuvoEngine::CPostProcessBlur> menuBlur = MenuBlur();

  // A glow wants no detail: the bright parts are extracted straight at the size the blur starts
  // from (180 high), and three halvings reach the same widest step (45 high) as four from 360.
  auto bloom = std::make_shared<ZuvoEngine::CPostProcessBloom>();
  bloom->blur = std::make_shared<ZuvoEngine::CPostProcessBlur>();
  bloom->blur->downsampleIterations = 3;
  bloom->blur->initialDownsample = 1.0f;
  bloom->extractHeight = ZuvoEngine::CPostProcessBlur::MaxWorkingHeight / 4;
  bloom->softKnee = {true, 0.8f, 0.5f};
  bloom->bloomIntensity = 0.55f;
  // Graded as the compose pass reads the picture: nothing else reads the graded picture.
  auto grade = std::make_shared<ZuvoEngine::CPostProcessColorGradeSimple>();
  grade->settings.saturation = 1.08f;
  grade->settings.contrast = 1.05f;
  grade->settings.brightness = 1.02f;
  grade->gradeInCompose = true;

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
