/*
 * Draws a sun flare as textured quads strung between the sun and the camera. Init sorts the
 * setup's elements into at most one mesh per blend type; each Apply projects the sun, eases the
 * flare's alpha and scale towards their targets, and packs the frame's values into one projection
 * that every mesh uses to rebuild its vertices. The quads go straight onto the input texture, so
 * Apply returns 0. The eased values and the last occlusion result persist between frames.
 */
#include "engine/presentation/postprocess/CPostProcessFlare.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/presentation/postprocess/CGraphics.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RenderSystem.h"

namespace ZuvoEngine {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The rotation whose forward (+z) points along `forward`, its up as close to `up` as it can be.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::length(forward) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::quatLookAtLH(glm::normalize(forward), up);
}

}  // namespace

// The pointers refer into this setup's own list, and the flare meshes keep them. After elements
// are added, removed or replaced, the meshes must be rebuilt through CPostProcessFlare::Init.
std::vector<const CPostProcessFlareSetup::SElement*> CPostProcessFlareSetup::GetElements(EPostProcessFlareType type) const {
  std::vector<const SElement*> list;
  for (const SElement& e : elements) {
    if (e.Type == type) list.push_back(&e);
  }
  return list;
}

platform::Rect CPostProcessFlareAtlas::GetCoordinates(int index) const {
  for (const SElement& e : elements) {
    if (e.Index == index) return e.Coordinates;
  }
  platform::Log::Error("Flare Error - Unknown atlas sprite with index {}", index);
  return {};
}

glm::vec3 CPostProcessFlareProvider::GetSunPosition() const {
  const platform::Camera* camera = GetRenderingCamera();
  if (camera == nullptr) return glm::vec3(0.0f);
  glm::vec3 travel = platform::RenderSystem::GetLight().direction;
  if (glm::length(travel) < 1e-6f) return glm::vec3(0.0f);
  // The light's direction is the way it travels, so the sun lies against it, 100 units from the
  // camera: light going straight down puts it 100 above. It moves along with the camera.
  return camera->transform().position() - glm::normalize(travel) * 100.0f;
}

platform::Camera* CPostProcessFlareProvider::GetRenderingCamera() const { return platform::Camera::main(); }

CPostProcessFlareMesh::CPostProcessFlareMesh(const CPostProcessFlare& owner, EPostProcessFlareType meshType,
                                             std::vector<const CPostProcessFlareSetup::SElement*> list,
                                             const CPostProcessFlareAtlas* atlas)
    : controller(&owner), type(meshType), elements(std::move(list)) {
  const std::size_t n = elements.size();
  vertices.assign(n * 4, glm::vec3(0.0f));
  colors.assign(n * 4, platform::Colors::White);
  uvs.reserve(n * 4);
  indices.reserve(n * 6);
  for (std::size_t i = 0; i < n; ++i) {
    const platform::Rect r = atlas != nullptr ? atlas->GetCoordinates(elements[i]->Index) : platform::Rect{};
    // The order matches the corners written in Update: (1, 1), (-1, -1), (1, -1), (-1, 1). Both
    // triangles share the diagonal 0-1 and wind the same way; the second element's indices are 4,
    // 5, 6, 4, 7, 5.
    uvs.push_back({r.XMax(), r.YMax()});
    uvs.push_back({r.x, r.y});
    uvs.push_back({r.XMax(), r.y});
    uvs.push_back({r.x, r.YMax()});
    const auto b = static_cast<std::uint32_t>(i * 4);
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 3u, 1u}) indices.push_back(b + k);
  }
  platform::MeshData data;
  data.vertices.resize(n * 4);
  for (std::size_t i = 0; i < data.vertices.size(); ++i) data.vertices[i].uv = uvs[i];
  data.indices = indices;
  // Fixed large bounds: the flare is never culled.
  data.bounds = {glm::vec3(-500.0f), glm::vec3(500.0f)};
  mesh = platform::Meshes::Create(std::move(data), "Flare");
}

CPostProcessFlareMesh::~CPostProcessFlareMesh() {
  if (mesh != 0) platform::Meshes::Destroy(mesh);
}

void CPostProcessFlareMesh::Update(const SPostProcessFlareProjection& p) {
  const glm::quat sunCamera = p.RotationSun * p.RotationCamera;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const CPostProcessFlareSetup::SElement& e = *elements[i];
    // Distance acts as a percentage of the way from the sun to the camera, at least 3. With
    // SunDistance 100, a Distance of 50 moves the element 50 units along and applies half of the
    // distortion.
    const float k = std::max(e.Distance, 3.0f);
    // Vertices are relative to the sun and in the mesh's own axes. Offset and Projection are in
    // world axes, which RotationSun converts; Distortion is in camera axes, so it goes through the
    // camera's rotation first.
    const glm::vec3 centre = p.RotationSun * (e.Offset + p.Projection * k * p.SunDistance * 0.01f) +
                             sunCamera * (p.Distortion * 0.01f * k);
    const glm::vec2 half = p.Scale * e.Scale;
    const float angle = glm::radians(e.Rotation) + (e.SphericalRotation ? p.SphericalDelta : 0.0f);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    auto corner = [&](float x, float y) {
      // A plain 2D rotation of the half extents, so a Scale of 1 spans 2 units before the flare's
      // own scale.
      return centre + glm::vec3(x * half.x * c - y * half.y * s, x * half.x * s + y * half.y * c, 0.0f);
    };
    vertices[i * 4 + 0] = corner(1.0f, 1.0f);
    vertices[i * 4 + 1] = corner(-1.0f, -1.0f);
    vertices[i * 4 + 2] = corner(1.0f, -1.0f);
    vertices[i * 4 + 3] = corner(-1.0f, 1.0f);
    float alpha = p.Alpha * e.Tint.a * p.Tint.a;
    if (e.SphericalRotation) alpha *= p.SphericalAlpha;
    const platform::Color colour{e.Tint.r * p.Tint.r, e.Tint.g * p.Tint.g, e.Tint.b * p.Tint.b, alpha};
    for (int v = 0; v < 4; ++v) colors[i * 4 + static_cast<std::size_t>(v)] = colour;
  }
  platform::MeshData data;
  data.vertices.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    data.vertices[i].position = vertices[i];
    data.vertices[i].uv = uvs[i];
    data.vertices[i].color = colors[i];
  }
  data.indices = indices;
  data.bounds = {glm::vec3(-500.0f), glm::vec3(500.0f)};
  platform::Meshes::Update(mesh, std::move(data));
}

void CPostProcessFlare::Init(CPostProcessStack& stack) {
  CPostProcessBase::Init(stack);
  if (!material) material = std::make_unique<platform::Material>(ShaderName, "Flare");
  if (!provider) provider = std::make_shared<CPostProcessFlareProvider>();
  // Old meshes point into the setup they were built from, so they are dropped before rebuilding.
  // Additive is listed first and is therefore drawn first.
  meshes.clear();
  if (setup) {
    for (EPostProcessFlareType type : {EPostProcessFlareType::Additive, EPostProcessFlareType::AlphaBlended}) {
      auto elements = setup->GetElements(type);
      if (!elements.empty()) {
        meshes.push_back(std::make_unique<CPostProcessFlareMesh>(*this, type, std::move(elements), atlas.get()));
      }
    }
  }
  collisionAlpha = 1.0f;
}

void CPostProcessFlare::SetProvider(std::shared_ptr<IPostProcessFlareProvider> p) { provider = std::move(p); }

float CPostProcessFlare::ComputeScreenDelta(glm::vec3 v) {
  // 0 at the centre of the screen, 1 on any edge and above 1 outside: (0.75, 0.5) gives 0.5 and
  // (1.5, 0.5) gives 2.
  return 2.0f * std::max(std::abs(v.x - 0.5f), std::abs(v.y - 0.5f));
}

float CPostProcessFlare::ComputeScreenVisibility(glm::vec3 v) {
  const float d = ComputeScreenDelta(v);
  return d * d;
}

float CPostProcessFlare::ComputeVariableScale(glm::vec3 v, float multiplier) {
  const float d = ComputeScreenDelta(v);
  // Peaks when the sun crosses the screen edge: with a multiplier of 1 the scale is about 1.11 at
  // the centre and 2 at the edge, and it falls again further out.
  return multiplier * 8.0f / ((1.0f - d) * (1.0f - d) * 64.0f + 8.0f) + 1.0f;
}

float CPostProcessFlare::ComputeCollisionAlpha(glm::vec3 sun, glm::vec3 camera) const {
  if (!setup || setup->collisionMask == 0) return 1.0f;
  const glm::vec3 towards = camera - sun;
  const float distance = glm::length(towards);
  if (distance < 1e-6f) return 1.0f;
  // Cast from the sun and limited to the distance to the camera, so objects behind the camera do
  // not hide the flare.
  const platform::Ray ray{sun, towards / distance};
  return platform::Physics::Raycast(ray, distance, setup->collisionMask).has_value() ? 0.0f : 1.0f;
}

platform::TextureId CPostProcessFlare::Apply(platform::TextureId input) {
  if (!setup || !provider) return 0;
  if (!material) material = std::make_unique<platform::Material>(ShaderName, "Flare");
  platform::Camera* camera = provider->GetRenderingCamera();
  if (camera == nullptr) return 0;
  const glm::vec3 sun = provider->GetSunPosition();
  const glm::vec3 v = camera->WorldToViewportPoint(sun);
  const float x = v.x - 0.5f;
  const float y = v.y - 0.5f;
  const float d = ComputeScreenDelta(v);
  const float q = std::min(d * d, 8.0f);

  const float visibility = q < 3.25f ? 1.0f : 0.0f;
  const glm::vec3 cameraPosition = camera->transform().position();
  // The ray is cast on odd frames only, which halves its cost; even frames reuse the last result.
  if (setup->collisionMask != 0 && platform::Time::frameCount() % 2 == 1) {
    collisionAlpha = ComputeCollisionAlpha(sun, cameraPosition);
  }
  const float dt = platform::Time::deltaTime();
  targetAlpha = visibility * collisionAlpha;
  // Covers a share of the remaining gap each frame: 0.016 s at a speed of 10 closes 16% of it. The
  // clamp stops a long frame from overshooting the target.
  currentAlpha += (targetAlpha - currentAlpha) * Clamp01(dt * setup->fadeUpdateSpeed);
  // The same curve as ComputeVariableScale.
  targetScale = setup->edgeScaleMultiplier * 8.0f / ((1.0f - d) * (1.0f - d) * 64.0f + 8.0f) + 1.0f;
  currentScale += (targetScale - currentScale) * Clamp01(dt * 10.0f);

  const glm::vec3 forward = camera->transform().forward();
  const glm::vec3 up = camera->transform().up();
  // Slightly beyond the near plane, so that elements close to the camera are not clipped. l is the
  // height of the view at that depth: a near plane of 0.3 and a 60 degree view give n = 0.4 and l
  // of about 0.46.
  const float n = camera->nearClipPlane + 0.1f;
  const float l = 2.0f * n * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  SPostProcessFlareProjection p;
  const glm::quat facing = LookRotation(-forward, up);
  p.RotationSun = glm::inverse(facing);
  p.RotationCamera = LookRotation(forward, up);
  const glm::vec3 toNear = cameraPosition + forward * n - sun;
  p.Projection = glm::length(toNear) > 1e-6f ? glm::normalize(toNear) : glm::vec3(0.0f);
  p.Distortion = {-2.0f * l * camera->aspect() * x, -2.0f * l * y, 0.0f};
  p.Tint = setup->globalTint;
  // Turns elements to follow the sun around the centre: straight above it gives a full turn, which
  // changes nothing, and to the right adds a quarter turn.
  p.SphericalDelta = 2.0f * glm::pi<float>() - (std::atan2(y, x) - glm::pi<float>() / 2.0f);
  // Near the centre that angle swings wildly with small movements, so the turning elements fade
  // out: invisible up to q = 0.002, full from about 0.102.
  p.SphericalAlpha = Clamp01(10.0f * q - 0.02f);
  p.SunDistance = glm::distance(cameraPosition, sun) - n;
  // Full until q = 2 and gone at 3, so the flare outlasts the sun's exit at q = 1 and fades
  // smoothly.
  p.Alpha = Clamp01(3.0f - q) * currentAlpha;
  p.Scale = currentScale * setup->globalScale;

  CGraphics::SetActiveRenderTextureAndClear(input, false, true);
  platform::IRenderer* renderer = platform::IRenderer::Current();
  // Uses the very rotation whose inverse is RotationSun, which brings the mesh's axes back to
  // world axes. The two must change together.
  const glm::mat4 model = glm::translate(glm::mat4(1.0f), sun) * glm::mat4_cast(facing);
  const glm::mat4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * model;
  const platform::TextureId atlasTexture = atlas ? atlas->texture : 0;
  for (const std::unique_ptr<CPostProcessFlareMesh>& mesh : meshes) {
    mesh->Update(p);
    if (renderer == nullptr) continue;
    const int pass = mesh->Type() == EPostProcessFlareType::Additive ? 0 : 1;
    renderer->DrawMeshNow(mesh->Mesh(), *material, pass, clip, atlasTexture);
  }
  return 0;
}

void CPostProcessFlare::DoDestroy() {
  material.reset();
  // Apply can recreate the material but not the meshes, so nothing is drawn after this until Init
  // runs again.
  meshes.clear();
}

}  // namespace ZuvoEngine
