#pragma once
// Bloom: the bright parts of the picture (above a threshold, optionally with a soft knee) are
// extracted at up to 720 pixels high (or the lower `extractHeight`), blurred by the bloom's own
// blur, and handed to the compose pass as "_BloomTex" with "_BloomIntensity". The stack's input
// is unchanged.

#include <memory>

#include <glm/vec4.hpp>

#include "engine/presentation/postprocess/CPostProcessBlur.h"

namespace ZuvoEngine {

class CPostProcessBloom : public CPostProcessBase {
 public:
  static constexpr const char* ShaderName = "Hidden/ZuvoEngine/BloomExtract";
  static constexpr const char* Keyword = "_BLOOM_ENABLED";

  struct SSoftKnee {
    bool useSoftKnee = false;
    float threshold = 0.8f;
    float softThreshold = 0.5f;
  };

  CPostProcessBloom();

  void Init(CPostProcessStack& stack) override;
  platform::TextureId Apply(platform::TextureId input) override;
  void OnAfterRenderCompleted() override;
  void DoCleanup() override;
  void DoDestroy() override;

  // (t, t - k, 2k, 0.25 / (k + 0.00001)) with t the threshold and k = t x softThreshold.
  static glm::vec4 FilterVector(float threshold, float softThreshold);

  // Editor data.
  std::shared_ptr<CPostProcessBlur> blur;
  SSoftKnee softKnee;
  float bloomIntensity = 1.0f;
  // The highest the extract is drawn (never above the input nor 720): a bloom whose blur starts
  // lower anyway extracts straight at the blur's size and saves a large pass.
  int extractHeight = CPostProcessBlur::MaxWorkingHeight;

 private:
  void EnsureMaterial();
  std::unique_ptr<platform::Material> material;
};

}  // namespace ZuvoEngine
