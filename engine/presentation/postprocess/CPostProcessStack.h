#pragma once
// A post-processing stack: the modules run in order, the composer that draws the result, and
// the render input that sizes what the camera renders into.

#include <memory>
#include <vector>

#include "engine/presentation/postprocess/CPostProcessBase.h"
#include "engine/presentation/postprocess/CPostProcessComposer.h"
#include "engine/presentation/postprocess/CRenderInputBase.h"

namespace ZuvoEngine {

class CPostProcessStack {
 public:
  // Editor data.
  std::vector<std::shared_ptr<CPostProcessBase>> postProcesses;
  std::shared_ptr<CPostProcessComposer> composer;
  std::shared_ptr<CRenderInputBase> renderInput;

  CRenderInputBase* RenderInput() const { return renderInput.get(); }
  CPostProcessComposer* Composer() const { return composer.get(); }

  // Init of every module not yet initialised, in order, then of the composer when its flag is
  // not set (composers never set it, so theirs runs every time).
  void Init();
  // Runs the enabled modules in order; a texture returned by one is the next one's input.
  // Returns the final input.
  platform::TextureId ApplyPostprocess(platform::TextureId input);
  // The composer's pass over `input` with this stack's modules; the target (0 = screen), or 0
  // without a composer.
  platform::TextureId Compose(platform::TextureId input);
  // OnAfterRenderCompleted of every enabled module, in order.
  void CleanupAfterRender();
  // DoCleanup of every module.
  void Cleanup();
  // DoDestroy of every initialised module, in order, then of the composer.
  void Destroy();

  // The first module that is a T, or null.
  template <class T>
  T* GetPostProcessModule() const {
    for (const std::shared_ptr<CPostProcessBase>& module : postProcesses) {
      if (auto* typed = dynamic_cast<T*>(module.get())) return typed;
    }
    return nullptr;
  }
};

}  // namespace ZuvoEngine
