/*
 * Draws post-processing passes by binding a target, then submitting a clip-space mesh with a
 * material pass. Blit chains the two halves, and its quad and custom band meshes both end in
 * DrawClipMesh. The draw calls name no target, so SetActiveRenderTextureAndClear has to come
 * first.
 */
#include "engine/presentation/postprocess/CGraphics.h"

#include <functional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RenderSystem.h"

namespace ZuvoEngine {
namespace {

// Looked up on every call and not cached, since the current renderer can change or be absent;
// callers must handle null.
platform::IRenderer* Renderer() {
  platform::IRenderer* renderer = platform::IRenderer::Current();
  static bool warned = false;
  if (renderer == nullptr && !warned) {
    platform::Log::Warning("Post-processing: no renderer yet; passes are skipped");
    warned = true;
  }
  return renderer;
}

}  // namespace

bool CGraphics::TrySetActiveShaderKeyword(platform::Material& material, std::string_view keyword, bool on) {
  if (material.IsKeywordEnabled(keyword) == on) return false;
  material.SetKeyword(keyword, on);
  return true;
}

void CGraphics::Blit(platform::TextureId source, platform::TextureId destination, const platform::Material& material,
                     int pass, bool clearColor) {
  SetActiveRenderTextureAndClear(destination, clearColor, true);
  DrawFullscreenQuad(source, material, pass);
}

void CGraphics::SetActiveRenderTextureAndClear(platform::TextureId destination, bool clearColor, bool clearDepth) {
  platform::IRenderer* renderer = Renderer();
  if (renderer == nullptr) return;
  renderer->SetRenderTarget(destination);
  if (clearColor || clearDepth) renderer->ClearRenderTarget(clearColor, clearDepth, platform::Colors::Black);
}

void CGraphics::DrawFullscreenQuad(platform::TextureId source, const platform::Material& material, int pass) {
  DrawClipMesh(SimpleBlitMesh(), source, material, pass);
}

void CGraphics::DrawClipMesh(platform::MeshId mesh, platform::TextureId source, const platform::Material& material,
                             int pass) {
  platform::IRenderer* renderer = Renderer();
  if (renderer == nullptr) return;
  renderer->DrawMeshNow(mesh, material, pass, glm::mat4(1.0f), source);
}

void CGraphics::RenderCamWithoutUi(platform::Camera& camera) {
  // The hook is copied out before it is replaced, because SetOverlay(nullptr) would otherwise lose
  // it, and it must stay unset until Render returns.
  std::function<void(platform::IRenderer&)> saved = platform::RenderSystem::GetOverlay();
  platform::RenderSystem::SetOverlay(nullptr);
  camera.Render();
  platform::RenderSystem::SetOverlay(std::move(saved));
}

platform::MeshId CGraphics::SimpleBlitMesh() {
  static platform::MeshId mesh = 0;
  // Besides the first use, this covers a stored id that no longer resolves to a mesh, in which
  // case the quad is built again.
  if (mesh == 0 || platform::Meshes::Get(mesh) == nullptr) {
    const SClipBand full{-1.0f, 1.0f, 0.0f, 1.0f};
    mesh = CreateBandMesh(std::span<const SClipBand>(&full, 1));
  }
  return mesh;
}

platform::MeshId CGraphics::CreateBandMesh(std::span<const SClipBand> bands) {
  platform::MeshData data;
  for (const SClipBand& b : bands) {
    // Indices are relative to the whole mesh, so each quad is offset by the vertices before it.
    // For the second band `first` is 4 and its triangles become (4, 6, 5) and (4, 7, 6).
    const auto first = static_cast<std::uint32_t>(data.vertices.size());
    const glm::vec2 positions[4] = {{-1.0f, b.yMin}, {-1.0f, b.yMax}, {1.0f, b.yMax}, {1.0f, b.yMin}};
    const glm::vec2 uvs[4] = {{0.0f, b.vMin}, {0.0f, b.vMax}, {1.0f, b.vMax}, {1.0f, b.vMin}};
    for (int i = 0; i < 4; ++i) {
      platform::Vertex v;
      v.position = {positions[i], 0.0f};
      v.normal = {0.0f, 0.0f, -1.0f};
      v.uv = uvs[i];
      data.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) data.indices.push_back(first + i);
  }
  data.RecalculateBounds();
  return platform::Meshes::Create(std::move(data));
}

int CGraphics::MainTex() {
  static const int id = platform::ShaderProperty::ToId("_MainTex");
  return id;
}

}  // namespace ZuvoEngine
