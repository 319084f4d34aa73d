#pragma once
// The post-processing controller on a camera. Before the camera renders, its target becomes a
// temporary texture from the current stack's render input; after it renders, the stack's enabled
// modules process that texture in order and the composer draws the result to the screen (or a
// texture). While `customRenderEnabled` is set both steps are skipped.

#include <cstdint>
#include <memory>

#include "engine/presentation/postprocess/CPostProcessStack.h"
#include "platform/core/Component.h"
#include "platform/scene/Camera.h"

namespace ZuvoEngine {

class CPostProcessController : public platform::Component {
 public:
  // Takes the camera of its own object and applies the default stack.
  virtual void Init();

  // Cleans the current stack up (modules the new stack shares excepted); `stack`, or the default
  // one when none is given, becomes current and is initialised.
  void SetPostProcessStack(std::shared_ptr<CPostProcessStack> stack);
  CPostProcessStack* PostProcessStack() const { return postProcessStack.get(); }
  CRenderInputBase* RenderInput() const { return postProcessStack ? postProcessStack->RenderInput() : nullptr; }

  template <class T>
  T* GetPostProcessModule() const {
    return postProcessStack ? postProcessStack->GetPostProcessModule<T>() : nullptr;
  }

  void SetCameraActive(bool on);
  // Renders the camera once into `texture` with only the layers of `layerMask`, on opaque black,
  // without the interface canvases and without the per-frame steps; mask, target and background
  // are put back afterwards.
  void CustomRender(std::uint32_t layerMask, platform::TextureId texture);

  platform::Camera* Camera() const { return camera.Get(); }
  // The texture the camera renders into this frame (0 outside a frame's render).
  platform::TextureId RenderInputTexture() const { return renderInputTexture; }

  // Editor data.
  std::shared_ptr<CPostProcessStack> defaultPostProcessStack;

  bool customRenderEnabled = false;

 protected:
  // The camera's before-render step.
  virtual void OnBeforeRender();
  // The camera's after-render step.
  virtual void OnAfterRender();
  // The destroy hook: cleans up and destroys the current stack, releases the input texture.
  virtual void OnDestroyHook();

  void OnDestroyed() final;

  std::shared_ptr<CPostProcessStack> postProcessStack;
  platform::TextureId renderInputTexture = 0;
  platform::Ref<platform::Camera> camera;

 private:
  void Attach();
  void Detach();
  int preRenderId = 0;
  int postRenderId = 0;
};

}  // namespace ZuvoEngine
