/*
 * Merges the results of a stack's modules in one full-screen draw. Compose first undoes the
 * keywords of its previous run, then walks the modules in order to set keywords and data, and only
 * then asks the subclass for a target through GetTargetRt. The keyword record carries over between
 * runs, which is how the next one knows what to undo.
 */
#include "engine/presentation/postprocess/CPostProcessComposer.h"

#include <algorithm>

#include "engine/presentation/postprocess/CGraphics.h"
#include "engine/presentation/postprocess/CPostProcessBase.h"
#include "engine/presentation/postprocess/CRenderTexture.h"

namespace ZuvoEngine {

void CPostProcessComposer::Init() {
  if (!material) material = std::make_unique<platform::Material>(ShaderName, "Compose");
}

void CPostProcessComposer::DoDestroy() { material.reset(); }

platform::TextureId CPostProcessComposer::Compose(platform::TextureId input,
                                                  std::span<const std::shared_ptr<CPostProcessBase>> modules) {
  if (!material) Init();
  platform::Material& m = *material;
  // What was switched on last time goes off first, so a module disabled since is off now. The
  // record's strings are reused in place, so a steady frame allocates nothing here.
  for (std::size_t i = 0; i < activeCount; ++i) CGraphics::TrySetActiveShaderKeyword(m, activatedKeywords[i], false);
  activeCount = 0;
  for (const std::shared_ptr<CPostProcessBase>& module : modules) {
    if (!module) continue;
    const std::string& keyword = module->ComposeKeyword();
    // A module without a keyword is passed over entirely, its compose data included.
    if (keyword.empty()) continue;
    const bool on = module->IsEnabled();
    CGraphics::TrySetActiveShaderKeyword(m, keyword, on);
    const auto begin = activatedKeywords.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(activeCount);
    // Only the active part is searched; entries beyond it are leftovers from earlier runs. The
    // search keeps a keyword shared by two modules from being recorded twice.
    const auto found = std::find(begin, end, keyword);
    if (on && found == end) {
      if (activeCount < activatedKeywords.size()) {
        activatedKeywords[activeCount].assign(keyword);
      } else {
        activatedKeywords.push_back(keyword);
      }
      ++activeCount;
    } else if (!on && found != end) {
      // When modules share a keyword, the last one decides. Dropping B from the active A, B, C
      // gives A, C, B with a count of 2, so B's string stays available for reuse.
      std::rotate(found, found + 1, end);
      --activeCount;
    }
    if (!on) continue;
    for (const SComposeData& data : module->ComposeData()) {
      // The first value present wins, in this order; an entry with none of them sets nothing.
      if (data.renderTexture != 0) {
        m.SetTexture(data.propertyHash, data.renderTexture);
      } else if (data.texture2D != 0) {
        m.SetTexture(data.propertyHash, data.texture2D);
      } else if (data.floatVal.has_value()) {
        m.SetFloat(data.propertyHash, *data.floatVal);
      } else if (data.matrixVal.has_value()) {
        m.SetMatrix(data.propertyHash, *data.matrixVal);
      }
    }
  }
  const platform::TextureId target = GetTargetRt();
  CGraphics::Blit(input, target, m, 0, true);
  return target;
}

CPostProcessComposerToRenderTexture::~CPostProcessComposerToRenderTexture() { ReleaseTarget(); }

void CPostProcessComposerToRenderTexture::Init() {
  CPostProcessComposer::Init();
  // Needs the material made by the base Init. The keyword is not entered in the record, so the
  // reset in Compose does not switch it off by itself.
  CGraphics::TrySetActiveShaderKeyword(*material, "_IS_SCENE_CAMERA", true);
}

platform::TextureId CPostProcessComposerToRenderTexture::GetTargetRt() {
  // The texture returned by the previous Compose is given up here, so callers may use that handle
  // only until the next one.
  ReleaseTarget();
  renderTexture = CRenderTexture::GetTemporary(descriptor.width, descriptor.height, descriptor.depthBits,
                                               descriptor.antiAliasing);
  return renderTexture;
}

void CPostProcessComposerToRenderTexture::ReleaseTarget() { CRenderTexture::ReleaseTemporary(renderTexture); }

}  // namespace ZuvoEngine
