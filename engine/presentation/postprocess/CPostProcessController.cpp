/*
 * Wraps a camera's rendering in the current post-process stack through two camera callbacks. The
 * before step swaps in a temporary target, and the after step runs the modules on it, composes and
 * gives everything back. Both steps share renderInputTexture, whose value of 0 tells the after
 * step that there is nothing to process. Init registers the callbacks and selects the default
 * stack; destruction cleans the stack up and removes them.
 */
#include "engine/presentation/postprocess/CPostProcessController.h"

#include <algorithm>

#include "engine/presentation/postprocess/CGraphics.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "platform/core/Log.h"

namespace ZuvoEngine {

void CPostProcessController::Init() {
  platform::Camera* own = gameObject().GetComponent<platform::Camera>();
  if (camera.Get() != own) {
    // Must come before the new camera is stored, since the callback ids belong to the old one.
    Detach();
    camera = own;
  }
  if (own == nullptr) platform::Log::Warning("CPostProcessController on '{}' has no camera", gameObject().name());
  Attach();
  SetPostProcessStack(defaultPostProcessStack);
}

void CPostProcessController::Attach() {
  platform::Camera* cam = camera.Get();
  // A nonzero id means the callbacks are already registered, so repeated Init calls do not make
  // the steps run twice per render.
  if (cam == nullptr || preRenderId != 0) return;
  preRenderId = cam->AddPreRender([this](platform::Camera&) { OnBeforeRender(); });
  postRenderId = cam->AddPostRender([this](platform::Camera&) { OnAfterRender(); });
}

void CPostProcessController::Detach() {
  if (platform::Camera* cam = camera.Get()) {
    if (preRenderId != 0) cam->RemoveCallback(preRenderId);
    if (postRenderId != 0) cam->RemoveCallback(postRenderId);
  }
  preRenderId = postRenderId = 0;
}

void CPostProcessController::SetPostProcessStack(std::shared_ptr<CPostProcessStack> stack) {
  std::shared_ptr<CPostProcessStack> next = stack ? std::move(stack) : defaultPostProcessStack;
  if (postProcessStack) {
    // A module the next stack shares carries on: cleaning it would drop what it holds for
    // longer than a frame (the menu background's frozen blur when the quality changes under it).
    for (const std::shared_ptr<CPostProcessBase>& module : postProcessStack->postProcesses) {
      if (!module) continue;
      // Setting the same stack again therefore cleans nothing up. Without a next stack no module
      // counts as shared, and all of them are cleaned.
      const bool shared = next && std::find(next->postProcesses.begin(), next->postProcesses.end(), module) !=
                                      next->postProcesses.end();
      if (!shared) module->DoCleanup();
    }
  }
  postProcessStack = std::move(next);
  if (postProcessStack) postProcessStack->Init();
}

void CPostProcessController::SetCameraActive(bool on) {
  if (platform::Camera* cam = camera.Get()) cam->SetEnabled(on);
}

void CPostProcessController::CustomRender(std::uint32_t layerMask, platform::TextureId texture) {
  platform::Camera* cam = camera.Get();
  if (cam == nullptr) return;
  const std::uint32_t mask = cam->cullingMask;
  const platform::TextureId target = cam->targetTexture;
  const int width = cam->targetWidth;
  const int height = cam->targetHeight;
  const platform::CameraClearFlags flags = cam->clearFlags;
  const platform::Color background = cam->backgroundColor;
  cam->cullingMask = layerMask;
  cam->targetTexture = texture;
  cam->targetWidth = 0;
  cam->targetHeight = 0;
  cam->clearFlags = platform::CameraClearFlags::SolidColor;
  cam->backgroundColor = platform::Colors::Black;
  // Keeps the two callbacks out of this render; otherwise the before step would replace the target
  // chosen above.
  customRenderEnabled = true;
  CGraphics::RenderCamWithoutUi(*cam);
  customRenderEnabled = false;
  cam->cullingMask = mask;
  cam->targetTexture = target;
  cam->targetWidth = width;
  cam->targetHeight = height;
  cam->clearFlags = flags;
  cam->backgroundColor = background;
}

void CPostProcessController::OnBeforeRender() {
  platform::Camera* cam = camera.Get();
  if (customRenderEnabled || !postProcessStack || cam == nullptr) return;
  CRenderInputBase* input = postProcessStack->RenderInput();
  // Without a render input the camera keeps its own target and renders as usual.
  if (input == nullptr) return;
  // A texture still held (a render that never reached its after step) goes back first.
  CRenderTexture::ReleaseTemporary(renderInputTexture);
  renderInputTexture = input->GetRenderInput();
  cam->targetTexture = renderInputTexture;
  cam->targetWidth = 0;
  cam->targetHeight = 0;
}

void CPostProcessController::OnAfterRender() {
  platform::Camera* cam = camera.Get();
  if (customRenderEnabled || !postProcessStack || cam == nullptr || renderInputTexture == 0) return;
  // The camera lets go of the texture before it is released below. The target becomes the screen,
  // whatever it was before the frame.
  cam->targetTexture = 0;
  const platform::TextureId result = postProcessStack->ApplyPostprocess(renderInputTexture);
  // Composing has to precede both releases: the result may be the input texture itself, and the
  // compose pass can read textures the modules hold until CleanupAfterRender, such as the blur.
  postProcessStack->Compose(result);
  CRenderTexture::ReleaseTemporary(renderInputTexture);
  postProcessStack->CleanupAfterRender();
}

void CPostProcessController::OnDestroyHook() {
  if (postProcessStack) {
    postProcessStack->Cleanup();
    postProcessStack->Destroy();
  }
  CRenderTexture::ReleaseTemporary(renderInputTexture);
}

void CPostProcessController::OnDestroyed() {
  OnDestroyHook();
  // Done here rather than in the overridable hook, so the callbacks, which capture this object,
  // are removed whatever a subclass does there.
  Detach();
}

}  // namespace ZuvoEngine
