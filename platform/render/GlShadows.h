#pragma once
// The GL back end's shadow map: the frame's shadow casters drawn as depth from the directional
// light into a square depth texture, fitted around the casters, which the lit shaders compare
// against (u_ShadowMap, u_ShadowMatrix, u_ShadowStrength). Internal to the GL renderer.

#include <epoxy/gl.h>

#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/Renderer.h"

namespace platform {

class GlShadowMap {
 public:
  // The vertex array and index count of an uploaded mesh; a zero array when it has none.
  struct MeshView {
    GLuint vao = 0;
    GLsizei indexCount = 0;
  };
  static constexpr int kSize = 512;
  // The texture unit the map is bound on for the lit shaders (above the material units).
  static constexpr int kUnit = 15;
  // How dark a full shadow leaves the directly lit part of a surface (1 = no direct light).
  static constexpr float kStrength = 0.6f;

  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Draws the casters' depth from `light`. Leaves the map off (false) when there is nothing to
  // cast or the map cannot be made. Changes the bound program, vertex array, framebuffer,
  // viewport and depth and cull state: the caller resets what it caches.
  bool Render(const std::vector<ShadowCaster>& casters, const DirectionalLight& light,
              const std::function<MeshView(MeshId)>& mesh, FrameStats& stats);
  bool Active() const { return active_; }
  // World position to the map's clip space.
  const glm::mat4& Matrix() const { return matrix_; }
  GLuint Texture() const { return texture_; }

  // The light's view-projection that holds every caster, from their world bounds (exposed for
  // tests of the fit).
  static glm::mat4 FitLight(const glm::vec3& direction, const glm::vec3& min, const glm::vec3& max);

 private:
  bool Ensure();
  GLuint texture_ = 0;
  GLuint fbo_ = 0;
  GLuint program_ = 0;
  GLint uMatrix_ = -1;
  GLint uModel_ = -1;
  bool failed_ = false;
  bool active_ = false;
  glm::mat4 matrix_{1.0f};
  std::vector<bool> usable_;  // per caster of the frame: finite, with a mesh
};

}  // namespace platform
