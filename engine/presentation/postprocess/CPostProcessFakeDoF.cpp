/*
 * Passes a mask and the picture of CPostProcessBlurForDoF to the compose pass and draws nothing
 * itself.
 */
#include "engine/presentation/postprocess/CPostProcessFakeDoF.h"

#include "engine/presentation/postprocess/CPostProcessBlur.h"
#include "engine/presentation/postprocess/CPostProcessStack.h"
#include "platform/render/Material.h"

namespace ZuvoEngine {

CPostProcessFakeDoF::CPostProcessFakeDoF() {
  composeKeyword = Keyword;
  composeData.reserve(2);
}

platform::TextureId CPostProcessFakeDoF::Apply(platform::TextureId /*input*/) {
  composeData.clear();
  // Fetched on every run because the blur's handle changes from frame to frame. Without a
  // controller or that module, the blur handle is 0.
  const CPostProcessBlurForDoF* blur =
      postProcessController != nullptr ? postProcessController->GetPostProcessModule<CPostProcessBlurForDoF>() : nullptr;
  composeData.push_back(SComposeData::Texture2D(platform::ShaderProperty::ToId("_DoFMask"), dofMask));
  composeData.push_back(
      SComposeData::RenderTexture(platform::ShaderProperty::ToId("_DoFBlur"), blur != nullptr ? blur->BlurredTexture() : 0));
  return 0;
}

}  // namespace ZuvoEngine
