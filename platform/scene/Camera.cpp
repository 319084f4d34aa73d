/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * The conversions share the matrices from CurrentMatrices, which are rebuilt when the pose, lens
 * or pixel size differs from the cached values. Screen points pass through viewport space, where 0
 * to 1 spans the camera's rect, and the way back to the world goes through a ray between the near
 * and far planes. Depth in these points is the distance along the camera's forward axis, not a
 * depth-buffer value.
 */
#include "platform/scene/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/render/Texture.h"
#include "platform/scene/RenderSystem.h"

namespace platform {
namespace {

// Holds plain pointers without owning them, in the order the cameras were enabled; a camera must
// leave the list before it dies.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

// The first active camera tagged MainCamera wins, else the first active one; null when there is
// none.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

void Camera::OnEnabled() {
  auto& list = Cameras();
  // The search keeps a camera from being listed twice if it is enabled again without being
  // disabled.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisabled() {
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Removing a camera that is no longer listed does nothing, so this may follow OnDisabled.
void Camera::OnDestroyed() { OnDisabled(); }

namespace {

// The pixel size of a camera's target: the size given, else the texture's own, else the screen's.
glm::ivec2 TargetSize(TextureId texture, int width, int height) {
  if (texture == 0) return {Screen::width(), Screen::height()};
  // Both sizes must be positive; with one missing, the texture's own size is used for both.
  if (width > 0 && height > 0) return {width, height};
  if (const TextureInfo* info = Textures::Info(texture)) return {info->width, info->height};
  return {Screen::width(), Screen::height()};
}

}  // namespace

void Camera::Render() {
  IRenderer* renderer = IRenderer::Current();
  if (renderer == nullptr) {
    Log::Warning("Camera '{}' cannot render: no renderer yet", gameObject().name());
    return;
  }
  RenderSystem::RenderCamera(*renderer, *this);
}

int Camera::pixelWidth() const {
  const int w = TargetSize(targetTexture, targetWidth, targetHeight).x;
  // The rect is a fraction of the target: 0.5 of 1920 gives 960. At least one pixel is kept so
  // that aspect() does not divide by zero.
  return std::max(1, static_cast<int>(static_cast<float>(w) * rect.width));
}

int Camera::pixelHeight() const {
  const int h = TargetSize(targetTexture, targetWidth, targetHeight).y;
  return std::max(1, static_cast<int>(static_cast<float>(h) * rect.height));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

const Camera::Matrices& Camera::CurrentMatrices() const {
  const Transform& t = transform();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  const int width = pixelWidth();
  const int height = pixelHeight();
  Matrices& m = matrices_;
  // Any new setting that affects the matrices must join both this comparison and the stored key,
  // or changing it would leave stale matrices in use.
  if (m.valid && m.position == position && m.rotation == rotation && m.fieldOfView == fieldOfView &&
      m.nearClipPlane == nearClipPlane && m.farClipPlane == farClipPlane && m.orthographicSize == orthographicSize &&
      m.orthographic == orthographic && m.width == width && m.height == height) {
    return m;
  }
  m = Matrices{true,         position, rotation, fieldOfView, nearClipPlane, farClipPlane, orthographicSize,
               orthographic, width,    height};
  // The camera's pose without its scale.
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  // The projections below are left-handed, so points ahead of the camera have positive z in view
  // space.
  m.view = glm::inverse(pose);
  const float aspectRatio = static_cast<float>(width) / static_cast<float>(height);
  if (orthographic) {
    // orthographicSize is half the visible height: 5 at an aspect of 2 covers -10 to 10 across and
    // -5 to 5 up.
    const float h = orthographicSize;
    const float w = h * aspectRatio;
    m.projection = glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  } else {
    m.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
  }
  return m;
}

glm::mat4 Camera::worldToCameraMatrix() const { return CurrentMatrices().view; }

glm::mat4 Camera::projectionMatrix() const { return CurrentMatrices().projection; }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const Matrices& m = CurrentMatrices();
  const glm::vec4 view = m.view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = m.projection * view;
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const glm::vec3 ndc = glm::vec3(clip) / w;
  // x and y go from -1..1 to 0..1. z stays the view depth, negative behind the camera, which lets
  // callers reject such points.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  // Dividing by the rect's share recovers the full target width: 960 / 0.5 = 1920. With rect.x at
  // 0.5, viewport x 0.5 then lands at 960 + 480 = 1440.
  const float fullW = static_cast<float>(pixelWidth()) / rect.width;
  const float fullH = static_cast<float>(pixelHeight()) / rect.height;
  return {rect.x * fullW + v.x * static_cast<float>(pixelWidth()),
          rect.y * fullH + v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  // A point at view depth z along the ray through the viewport point.
  const Ray ray = ViewportPointToRay({viewport.x, viewport.y});
  const glm::vec3 forward = transform().forward();
  const float along = glm::dot(ray.direction, forward);
  if (orthographic) {
    // The ray starts on the near plane, so the depth already covered is subtracted: for depth 10
    // and a near plane at 0.3 it travels 9.7.
    return ray.origin + ray.direction * (viewport.z - glm::dot(ray.origin - transform().position(), forward));
  }
  // Depth is measured along forward but travel along the ray, so a slanted ray goes further: depth
  // 10 at a cosine of 0.8 takes 12.5 units.
  return transform().position() + ray.direction * (viewport.z / (along == 0.0f ? 1.0f : along));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const float fullW = static_cast<float>(pixelWidth()) / rect.width;
  const float fullH = static_cast<float>(pixelHeight()) / rect.height;
  // Undoes WorldToScreenPoint: (1440 - 960) / 960 = 0.5.
  const float vx = (screen.x - rect.x * fullW) / static_cast<float>(pixelWidth());
  const float vy = (screen.y - rect.y * fullH) / static_cast<float>(pixelHeight());
  return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  const glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  const glm::vec2 ndc = viewport * 2.0f - 1.0f;
  // Clip depths -1 and 1 are the near and far planes of the _NO projections; changing that
  // convention means changing these too.
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // The inverse of a perspective matrix leaves w different from 1, so both points are divided
  // before they are subtracted.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.origin = glm::vec3(nearPoint);
  ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const float fullW = static_cast<float>(pixelWidth()) / rect.width;
  const float fullH = static_cast<float>(pixelHeight()) / rect.height;
  return ViewportPointToRay({(screen.x - rect.x * fullW) / static_cast<float>(pixelWidth()),
                             (screen.y - rect.y * fullH) / static_cast<float>(pixelHeight())});
}

int Camera::AddPreRender(std::function<void(Camera&)> fn) {
  // Both lists draw ids from one counter, so an id names a single callback and RemoveCallback can
  // search both lists.
  preRender_.push_back({nextCallback_, std::move(fn)});
  return nextCallback_++;
}

int Camera::AddPostRender(std::function<void(Camera&)> fn) {
  postRender_.push_back({nextCallback_, std::move(fn)});
  return nextCallback_++;
}

void Camera::RemoveCallback(int id) {
  auto drop = [id](std::vector<Callback>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Callback& c) { return c.id == id; }), list.end());
  };
  drop(preRender_);
  drop(postRender_);
}

void Camera::RunPreRender() {
  // Callbacks run in the order they were added. One must not add to or remove from this list while
  // it runs, since that would invalidate the loop's iterators.
  for (auto& c : preRender_) c.fn(*this);
}

void Camera::RunPostRender() {
  for (auto& c : postRender_) c.fn(*this);
}

}  // namespace platform
