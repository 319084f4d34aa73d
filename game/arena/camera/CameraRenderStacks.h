#pragma once
// The game camera's post-processing stacks: the default one (bloom and a light colour grade) and
// the low-quality one (no effects), both rendering the world at the settings' render size and
// composing it to the screen. Both share the blur the menu background runs by hand, disabled in
// the per-frame chain.

#include <memory>

#include "engine/presentation/postprocess/CPostProcessStack.h"

namespace Cobaltfern {

struct SCameraRenderStacks {
  std::shared_ptr<ZuvoEngine::CPostProcessStack> defaultStack;
  std::shared_ptr<ZuvoEngine::CPostProcessStack> lowQualityStack;
};

SCameraRenderStacks MakeCameraRenderStacks();

}  // namespace Cobaltfern
