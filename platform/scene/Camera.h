#pragma once
// Cameras: perspective or orthographic, with a culling mask, an optional target texture and
// callbacks around their rendering. The world is left-handed with y up: a camera looks along
// its transform's +z. Screen points are pixels with the origin at the bottom-left.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderTypes.h"

namespace platform {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  float depth = 0.0f;  // cameras render in ascending depth
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport, normalised
  TextureId targetTexture = 0;  // 0 = the screen
  int targetWidth = 0;          // size of the target texture (0: the texture's own, or the screen's)
  int targetHeight = 0;

  // The first enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();
  static const std::vector<Camera*>& allCameras();

  // Pixel size of what this camera renders into.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  // x, y in pixels; z the distance in front of the camera along its forward axis.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // x, y in 0..1 over the viewport; z as above.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // A point at distance z in front of the camera under the screen point (x, y).
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;

  // Renders this camera once now into its target with the current renderer (an explicit render;
  // its before and after callbacks run as in a frame). Logged and skipped without a renderer.
  void Render();

  // Called around this camera's rendering; the id removes it again.
  int AddPreRender(std::function<void(Camera&)> fn);
  int AddPostRender(std::function<void(Camera&)> fn);
  void RemoveCallback(int id);
  void RunPreRender();
  void RunPostRender();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct Callback {
    int id;
    std::function<void(Camera&)> fn;
  };
  // The view and projection as last worked out, with what they were worked out from: points
  // projected many times a frame share one inverse while the pose, lens and size stand.
  struct Matrices {
    bool valid = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 0.0f;
    float nearClipPlane = 0.0f;
    float farClipPlane = 0.0f;
    float orthographicSize = 0.0f;
    bool orthographic = false;
    int width = 0;
    int height = 0;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
  };
  const Matrices& CurrentMatrices() const;
  mutable Matrices matrices_;
  std::vector<Callback> preRender_;
  std::vector<Callback> postRender_;
  int nextCallback_ = 1;
};

}  // namespace platform
