/*
 * Blurs by shrinking and then growing the input through a chain of temporary textures. Apply takes
 * one texture per iteration on the way down, gives the smaller ones back on the way up, and leaves
 * a single result for BlurredTexture(), held until the next Release. CPostProcessBlurForDoF keeps
 * that flow and changes only how a pass is drawn, with a mesh of its own.
 */
#include "engine/presentation/postprocess/CPostProcessBlur.h"

#include <algorithm>
#include <cmath>

#include "engine/presentation/postprocess/CGraphics.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace ZuvoEngine {

CPostProcessBlur::~CPostProcessBlur() { Release(); }

// The material is rebuilt when bloomAlphaChannel selects the other shader, so the flag may change
// between frames. Values set on the old material go with it.
void CPostProcessBlur::EnsureMaterial() {
  const char* shader = bloomAlphaChannel ? ShaderNameWithAlpha : ShaderName;
  if (!material || material->ShaderName() != shader) material = std::make_unique<platform::Material>(shader, "Blur");
}

void CPostProcessBlur::Init(CPostProcessStack& stack) {
  CPostProcessBase::Init(stack);
  EnsureMaterial();
}

void CPostProcessBlur::DoDestroy() {
  Release();
  material.reset();
}

int CPostProcessBlur::Iterations() const { return std::clamp(downsampleIterations, 1, MaxIterations); }

glm::ivec2 CPostProcessBlur::WorkingSize(int width, int height) const {
  const float h = static_cast<float>(std::max(height, 1));
  const float w = static_cast<float>(std::max(width, 1));
  // Capped, scaled, then held to the input's own height, so an initialDownsample above 1 cannot
  // enlarge the picture. 1920 x 1080 at 0.5 gives a height of 360 and a width of 640.
  const float hs = std::min(std::min(h, static_cast<float>(MaxWorkingHeight)) * initialDownsample, h);
  return {std::max(1, static_cast<int>(std::floor(hs / h * w))), std::max(1, static_cast<int>(std::floor(hs)))};
}

void CPostProcessBlur::BlitPass(platform::TextureId source, platform::TextureId destination, int pass) {
  CGraphics::Blit(source, destination, *material, pass, true);
}

platform::TextureId CPostProcessBlur::Apply(platform::TextureId input) {
  Release();
  EnsureMaterial();
  static const int pixelOffsetId = platform::ShaderProperty::ToId("_PixelOffset");
  // Set on every run and after EnsureMaterial, because a newly built material does not carry the
  // value yet.
  material->SetFloat(pixelOffsetId, pixelOffset);
  const platform::TextureInfo* info = platform::Textures::Info(input);
  if (info == nullptr) {
    platform::Log::Warning("Blur: input texture {} does not exist", input);
    return 0;
  }
  glm::ivec2 size = WorkingSize(info->width, info->height);
  const int iterations = Iterations();
  platform::TextureId previous = input;
  for (int i = 0; i < iterations; ++i) {
    // Never below one pixel: many halvings of a small input would reach empty textures.
    const platform::TextureId next = CRenderTexture::GetTemporary(size.x, size.y);
    cachedTextures[static_cast<std::size_t>(i)] = next;
    BlitPass(previous, next, 0);
    previous = next;
    size = {std::max(size.x / 2, 1), std::max(size.y / 2, 1)};
  }
  // Up: from the second-smallest back to the first, each drawn from the one below it.
  for (int i = iterations - 2; i >= 0; --i) {
    // With 4 iterations, texture 3 is drawn into 2, 2 into 1 and 1 into 0, each source being
    // returned once read. With a single iteration the loop is skipped and the one downsampled copy
    // is the result.
    platform::TextureId& current = cachedTextures[static_cast<std::size_t>(i + 1)];
    BlitPass(current, cachedTextures[static_cast<std::size_t>(i)], 1);
    CRenderTexture::ReleaseTemporary(current);
  }
  blurredTexture = cachedTextures[0];
  // The slot is emptied because blurredTexture holds the handle from here on.
  cachedTextures[0] = 0;
  return 0;
}

void CPostProcessBlur::Release() {
  for (platform::TextureId& texture : cachedTextures) {
    if (texture != blurredTexture) CRenderTexture::ReleaseTemporary(texture);
    texture = 0;
  }
  CRenderTexture::ReleaseTemporary(blurredTexture);
}

CPostProcessBlurForDoF::~CPostProcessBlurForDoF() {
  if (dofBlitMesh != 0) platform::Meshes::Destroy(dofBlitMesh);
}

void CPostProcessBlurForDoF::EnsureMesh() {
  if (dofBlitMesh != 0 && platform::Meshes::Get(dofBlitMesh) != nullptr) return;
  const CGraphics::SClipBand bands[2] = {{-1.0f, -0.5f, 0.0f, 0.2f}, {0.5f, 1.0f, 0.8f, 1.0f}};
  dofBlitMesh = CGraphics::CreateBandMesh(bands);
}

void CPostProcessBlurForDoF::Init(CPostProcessStack& stack) {
  CPostProcessBlur::Init(stack);
  EnsureMesh();
}

void CPostProcessBlurForDoF::DoDestroy() {
  CPostProcessBlur::DoDestroy();
  if (dofBlitMesh != 0) platform::Meshes::Destroy(dofBlitMesh);
  // Zeroed so that the destructor does not destroy the same mesh again.
  dofBlitMesh = 0;
}

void CPostProcessBlurForDoF::BlitPass(platform::TextureId source, platform::TextureId destination, int pass) {
  EnsureMesh();
  // The bands leave part of the destination undrawn; without the clear, that part would keep
  // whatever the temporary texture held before.
  CGraphics::SetActiveRenderTextureAndClear(destination, true, true);
  CGraphics::DrawClipMesh(dofBlitMesh, source, *material, pass);
}

}  // namespace ZuvoEngine
