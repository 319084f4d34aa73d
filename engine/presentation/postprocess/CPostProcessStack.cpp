/*
 * Passes one image through a list of modules and hands the same list to a composer, skipping null
 * entries and coping with no composer. Initialisation has to come before teardown, because modules
 * whose flag was never set get no DoDestroy.
 */
#include "engine/presentation/postprocess/CPostProcessStack.h"

namespace ZuvoEngine {

void CPostProcessStack::Init() {
  for (const std::shared_ptr<CPostProcessBase>& module : postProcesses) {
    if (module && !module->IsInitialized) module->Init(*this);
  }
  if (composer && !composer->IsInitialized) composer->Init();
}

platform::TextureId CPostProcessStack::ApplyPostprocess(platform::TextureId input) {
  for (const std::shared_ptr<CPostProcessBase>& module : postProcesses) {
    if (!module || !module->IsEnabled()) continue;
    // A result of 0 leaves the image as it was. With input 3 and modules returning 0, 7 and 0, the
    // third module receives 7 and 7 is the final result.
    if (const platform::TextureId next = module->Apply(input); next != 0) input = next;
  }
  return input;
}

platform::TextureId CPostProcessStack::Compose(platform::TextureId input) {
  if (!composer) return 0;
  return composer->Compose(input, postProcesses);
}

void CPostProcessStack::CleanupAfterRender() {
  for (const std::shared_ptr<CPostProcessBase>& module : postProcesses) {
    if (module && module->IsEnabled()) module->OnAfterRenderCompleted();
  }
}

void CPostProcessStack::Cleanup() {
  for (const std::shared_ptr<CPostProcessBase>& module : postProcesses) {
    if (module) module->DoCleanup();
  }
}

void CPostProcessStack::Destroy() {
  for (const std::shared_ptr<CPostProcessBase>& module : postProcesses) {
    if (module && module->IsInitialized) module->DoDestroy();
  }
  if (composer) composer->DoDestroy();
}

}  // namespace ZuvoEngine
