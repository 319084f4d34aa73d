/*
 * Builds a frame by walking the live lists of cameras, lights and mesh renderers and handing what
 * qualifies to the renderer. Render sets the light, records the shadow casters for the screen's
 * cameras, then draws the cameras and last the two overlays. RenderCamera also works on its own,
 * without a shadow pass. Function-local statics hold the hooks, the default light and two scratch
 * lists that keep their capacity between frames.
 */
#include "platform/scene/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CullingGroup.h"
#include "platform/scene/Light.h"
#include "platform/scene/MeshRenderer.h"

namespace platform::RenderSystem {
namespace {

std::function<void(IRenderer&)>& Overlay() {
  static std::function<void(IRenderer&)> overlay;
  return overlay;
}

std::function<void(IRenderer&)>& DeviceOverlay() {
  static std::function<void(IRenderer&)> overlay;
  return overlay;
}

DirectionalLight& Light() {
  static DirectionalLight light;
  return light;
}

std::vector<glm::mat4>& Views() {
  static std::vector<glm::mat4> views;
  return views;
}

std::vector<Camera*>& Sorted() {
  static std::vector<Camera*> sorted;
  return sorted;
}

}  // namespace

void RecordShadowCasters(IRenderer& renderer, std::uint32_t layers, std::span<const glm::mat4> views) {
  // How far outside a view a caster may stand and still throw its shadow into it.
  constexpr float kReach = 3.0f;
  for (MeshRenderer* r : MeshRenderer::All()) {
    if (r->mesh == 0 || !(r->castShadows || r->shadowsOnly) || r->staticBatched || !r->isActiveAndEnabled()) continue;
    const int layer = r->gameObject().layer();
    // A layer outside 0 to 31 has no bit in the mask and is not filtered here. For layer 3 and
    // mask 0x8 the shift leaves 1, so the renderer stays.
    if (layer >= 0 && layer < 32 && (layers >> layer & 1u) == 0) continue;
    if (!views.empty()) {
      const MeshData* data = Meshes::Get(r->mesh);
      if (data == nullptr) continue;
      const glm::mat4& m = r->transform().localToWorldMatrix();
      // The largest axis scale keeps the sphere around the mesh under uneven scaling: a 2 x 2 x 2
      // box scaled by 2 gets 1.73 * 2 + 3, about 6.46.
      const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
      const BoundingSphere sphere{glm::vec3(m * glm::vec4(data->bounds.Center(), 1.0f)),
                                  glm::length(data->bounds.Size()) * 0.5f * scale + kReach};
      bool seen = false;
      for (const glm::mat4& view : views) seen = seen || CullingGroup::SphereInFrustum(view, sphere);
      if (!seen) continue;
    }
    renderer.CastShadow(r->mesh, r->transform().localToWorldMatrix());
  }
}

void RenderCamera(IRenderer& renderer, Camera& camera) {
  // Runs first, so what the callbacks change on the camera is still read into the state below.
  camera.RunPreRender();
  CameraState state;
  state.view = camera.worldToCameraMatrix();
  state.projection = camera.projectionMatrix();
  state.viewport = camera.rect;
  state.clearColor = camera.clearFlags == CameraClearFlags::SolidColor;
  state.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
  state.background = camera.backgroundColor;
  state.cullingMask = camera.cullingMask;
  state.target = camera.targetTexture;
  state.clockwiseFrontFaces = true;
  renderer.SetCamera(state);
  for (MeshRenderer* r : MeshRenderer::All()) {
    // The culling mask is not tested here: the layer goes along with each draw and the mask with
    // the camera state.
    if (r->mesh == 0 || !r->material || r->shadowsOnly || r->staticBatched || !r->isActiveAndEnabled()) continue;
    const MaterialPropertyBlock& block = r->propertyBlock();
    renderer.Draw(r->mesh, *r->material, r->transform().localToWorldMatrix(), r->gameObject().layer(),
                  block.Empty() ? nullptr : &block);
  }
  ParticleSystem::DrawAll(renderer);
  camera.RunPostRender();
}

void Render(IRenderer& renderer) {
  renderer.BeginFrame(Screen::width(), Screen::height());
  renderer.SetLight(GetLight());
  auto& sorted = Sorted();
  // A copy, so that sorting leaves the cameras' own list alone and a callback that enables or
  // disables a camera does not disturb the loops.
  sorted.assign(Camera::allCameras().begin(), Camera::allCameras().end());
  // Shadows fall in the scene the screen's cameras show: what only a camera of a texture of its
  // own sees (a preview) neither casts nor widens the map.
  std::uint32_t shown = 0;
  auto& views = Views();
  views.clear();
  for (const Camera* camera : sorted) {
    if (!camera->isActiveAndEnabled() || camera->targetTexture != 0) continue;
    shown |= camera->cullingMask;
    views.push_back(camera->projectionMatrix() * camera->worldToCameraMatrix());
  }
  // With no enabled camera on the screen the mask is 0, so nothing on layers 0 to 31 casts.
  RecordShadowCasters(renderer, shown, views);
  // Stable insertion sort in place: there are only a few cameras, and std::stable_sort would
  // take a temporary buffer from the heap every frame.
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    Camera* camera = sorted[i];
    std::size_t j = i;
    // The strict comparison leaves equal depths in their listed order: depths 1, 0, 1 become 0, 1,
    // 1 with the first 1 still ahead.
    for (; j > 0 && camera->depth < sorted[j - 1]->depth; --j) sorted[j] = sorted[j - 1];
    sorted[j] = camera;
  }
  for (Camera* camera : sorted) {
    // Tested at its turn, as an earlier camera's callback may have switched this one off.
    if (camera->isActiveAndEnabled()) RenderCamera(renderer, *camera);
  }
  if (Overlay()) Overlay()(renderer);
  if (DeviceOverlay()) DeviceOverlay()(renderer);
  renderer.EndFrame();
}

void SetOverlay(std::function<void(IRenderer&)> overlay) { Overlay() = std::move(overlay); }
const std::function<void(IRenderer&)>& GetOverlay() { return Overlay(); }
void SetDeviceOverlay(std::function<void(IRenderer&)> overlay) { DeviceOverlay() = std::move(overlay); }
void SetLight(const DirectionalLight& light) { Light() = light; }
const DirectionalLight& GetLight() {
  static DirectionalLight current;
  // Qualified, because plain Light names the function above in this namespace.
  const platform::Light* sun = platform::Light::FirstDirectional();
  if (sun == nullptr) return Light();
  // Copied into a static so that a reference can be returned; the next call with an active light
  // overwrites it.
  current = sun->State();
  return current;
}

}  // namespace platform::RenderSystem
