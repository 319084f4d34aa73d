/*
 * Extracts the bright parts of the input at reduced size, blurs them and leaves the result in the
 * compose data. Apply returns 0 on every path, so the stack's input stays unchanged and the
 * composer adds the bloom. The compose entries last from Apply until OnAfterRenderCompleted or
 * DoCleanup.
 */
#include "engine/presentation/postprocess/CPostProcessBloom.h"

#include <algorithm>
#include <cmath>

#include "engine/presentation/postprocess/CGraphics.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "platform/core/Log.h"

namespace ZuvoEngine {
namespace {

// The engine's gamma-to-linear conversion of a single value (sRGB curve).
float GammaToLinear(float v) {
  if (v <= 0.04045f) return v / 12.92f;
  return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

CPostProcessBloom::CPostProcessBloom() {
  composeKeyword = Keyword;
  composeData.reserve(2);
}

void CPostProcessBloom::EnsureMaterial() {
  if (!material) material = std::make_unique<platform::Material>(ShaderName, "BloomExtract");
}

void CPostProcessBloom::Init(CPostProcessStack& stack) {
  CPostProcessBase::Init(stack);
  EnsureMaterial();
  // The blur is initialised only if it is not already, as its flag can survive from an earlier
  // stack.
  if (blur && !blur->IsInitialized) blur->Init(stack);
}

// Packs the knee constants for the shader. Threshold 1 with softness 0.5 gives k = 0.5 and the
// vector (1, 0.5, 1, about 0.5); the small addend avoids dividing by zero when k is 0.
glm::vec4 CPostProcessBloom::FilterVector(float threshold, float softThreshold) {
  const float t = threshold;
  const float k = t * softThreshold;
  return {t, t - k, 2.0f * k, 0.25f / (k + 0.00001f)};
}

platform::TextureId CPostProcessBloom::Apply(platform::TextureId input) {
  EnsureMaterial();
  // Cleared before the early returns, so a skipped pass cannot leave the previous entries behind.
  composeData.clear();
  if (!blur) {
    static bool warned = false;
    if (!warned) platform::Log::Warning("Bloom has no blur; it adds nothing");
    warned = true;
    return 0;
  }
  const platform::TextureInfo* info = platform::Textures::Info(input);
  if (info == nullptr) return 0;
  CGraphics::TrySetActiveShaderKeyword(*material, "_USE_SOFT_KNEE", softKnee.useSoftKnee);
  static const int filterId = platform::ShaderProperty::ToId("_Filter");
  if (softKnee.useSoftKnee) material->SetVector(filterId, FilterVector(softKnee.threshold, softKnee.softThreshold));
  const int h = std::max(info->height, 1);
  const int height = std::min({h, CPostProcessBlur::MaxWorkingHeight, std::max(extractHeight, 1)});
  // Keeps the aspect ratio: 1920x1080 at a working height of 270 gives 480. The product is taken
  // in 64 bits against overflow.
  const int width = std::max(1, static_cast<int>(static_cast<long long>(info->width) * height / h));
  platform::TextureId extract = CRenderTexture::GetTemporary(width, height);
  CGraphics::Blit(input, extract, *material, 0, true);
  blur->Apply(extract);
  CRenderTexture::ReleaseTemporary(extract);
  static const int intensityId = platform::ShaderProperty::ToId("_BloomIntensity");
  static const int textureId = platform::ShaderProperty::ToId("_BloomTex");
  // Values above 1 are not clamped: 0.5 becomes about 0.21, and 2 about 4.95.
  composeData.push_back(SComposeData::Float(intensityId, GammaToLinear(bloomIntensity)));
  composeData.push_back(SComposeData::RenderTexture(textureId, blur->BlurredTexture()));
  return 0;
}

void CPostProcessBloom::OnAfterRenderCompleted() {
  if (blur) blur->OnAfterRenderCompleted();
  composeData.clear();
}

void CPostProcessBloom::DoCleanup() {
  if (blur) blur->DoCleanup();
  composeData.clear();
}

void CPostProcessBloom::DoDestroy() { material.reset(); }

}  // namespace ZuvoEngine
