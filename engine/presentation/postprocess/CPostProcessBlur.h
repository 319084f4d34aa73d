#pragma once
// The dual-filter (Kawase) blur: the input is drawn down through `downsampleIterations` halvings
// (pass 0) and back up (pass 1); the largest texture ends as BlurredTexture, kept until the frame
// ends. The stack's input is unchanged. The depth-of-field variant draws only two horizontal
// bands (the top and bottom fifths), so the middle of the picture stays sharp.

#include <array>
#include <memory>

#include "engine/presentation/postprocess/CPostProcessBase.h"
#include "platform/render/Material.h"

namespace ZuvoEngine {

class CPostProcessBlur : public CPostProcessBase {
 public:
  static constexpr int MaxIterations = 16;
  static constexpr const char* ShaderName = "Hidden/ZuvoEngine/BlurKawase";
  static constexpr const char* ShaderNameWithAlpha = "Hidden/ZuvoEngine/BlurKawaseWithAlpha";
  // The working height is never above this (times initialDownsample) nor above the input's.
  static constexpr int MaxWorkingHeight = 720;

  ~CPostProcessBlur() override;

  void Init(CPostProcessStack& stack) override;
  platform::TextureId Apply(platform::TextureId input) override;
  void OnAfterRenderCompleted() override { Release(); }
  void DoCleanup() override { Release(); }
  void DoDestroy() override;

  // The blurred picture of the last Apply, until the frame's clean-up (0 without one).
  platform::TextureId BlurredTexture() const { return blurredTexture; }
  // The size the blur works at first for an input of `width` x `height` (each at least 1).
  glm::ivec2 WorkingSize(int width, int height) const;
  // The iterations used: `downsampleIterations` held to 1..16.
  int Iterations() const;

  // Editor data.
  int downsampleIterations = 4;
  float initialDownsample = 1.0f;
  float pixelOffset = 1.0f;
  bool bloomAlphaChannel = false;

 protected:
  void EnsureMaterial();
  // Draws `source` into `destination` with the blur's pass (the full picture here).
  virtual void BlitPass(platform::TextureId source, platform::TextureId destination, int pass);
  // Gives back every texture still held; each exactly once.
  void Release();

  std::unique_ptr<platform::Material> material;
  std::array<platform::TextureId, MaxIterations> cachedTextures{};
  platform::TextureId blurredTexture = 0;
};

class CPostProcessBlurForDoF : public CPostProcessBlur {
 public:
  ~CPostProcessBlurForDoF() override;
  void Init(CPostProcessStack& stack) override;
  void DoDestroy() override;
  platform::MeshId DofBlitMesh() const { return dofBlitMesh; }

 protected:
  void BlitPass(platform::TextureId source, platform::TextureId destination, int pass) override;
  void EnsureMesh();

  platform::MeshId dofBlitMesh = 0;
};

}  // namespace ZuvoEngine
