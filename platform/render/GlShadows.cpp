/*
 * Renders scene depth from a directional light into a square texture that can be sampled with a
 * depth comparison. Rendering first merges the world bounds of the casters that can be drawn, fits
 * an orthographic light matrix around them, then draws those casters with a depth-only program.
 * The GL objects are made on the first frame that has casters, and a failure there is remembered,
 * so later frames return early. The matrix and texture describe the current frame only when
 * rendering returned true.
 */
#include "platform/render/GlShadows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace platform {
namespace {

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_LightViewProjection;
void main() { gl_Position = u_LightViewProjection * (u_Model * vec4(a_Position, 1.0)); }
)";

// Empty because the target has no colour attachment; the rasterizer writes the depth by itself.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Returns 0 after logging on failure, with the shader already deleted; otherwise the caller owns
// the name.
GLuint CompileStage(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    std::array<char, 1024> info{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
    Log::Error("The shadow depth shader does not compile: {}", info.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Deletes GL names, so the context that made them must still be current here.
GlShadowMap::~GlShadowMap() {
  if (program_ != 0) glDeleteProgram(program_);
  if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

// Turns the world box into light space, measures it there and wraps an orthographic volume around
// the result.
glm::mat4 GlShadowMap::FitLight(const glm::vec3& direction, const glm::vec3& min, const glm::vec3& max) {
  // Normalizing a zero vector would give NaNs, so a light without direction shines straight down.
  const glm::vec3 dir = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, -1, 0);
  const glm::vec3 center = (min + max) * 0.5f;
  // lookAt needs an up vector that is not parallel to the view: for a light along (0, -1, 0) the Y
  // axis would collapse the basis, so Z takes over.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The eye is one unit from the centre, so corners may lie behind it. An orthographic volume
  // allows that: a box reaching 5 units either way along the light spans z -6 to 4, giving near -4
  // and far 6 before padding.
  const glm::mat4 view = glm::lookAt(center - dir, center, up);
  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  // The three low bits of i pick max or min per axis: i = 5 gives max.x, min.y, max.z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y, (i & 4) != 0 ? max.z : min.z};
    const glm::vec3 p = glm::vec3(view * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // A little room on every side, so nothing sits on the map's edge; never an empty box.
  const glm::vec3 pad = glm::max((hi - lo) * 0.02f, glm::vec3(0.05f));
  lo -= pad;
  hi += pad;
  // The view looks down -z: near and far are the negated z range.
  return glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z) * view;
}

// The failure flag is tested before the program, because an incomplete framebuffer leaves program_
// set while the map is unusable.
bool GlShadowMap::Ensure() {
  if (failed_) return false;
  if (program_ != 0) return true;
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, kDepthVertex);
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, kDepthFragment);
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    failed_ = true;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    Log::Error("The shadow depth shader does not link; shadows are off");
    glDeleteProgram(program_);
    program_ = 0;
    failed_ = true;
    return false;
  }
  uMatrix_ = glGetUniformLocation(program_, "u_LightViewProjection");
  uModel_ = glGetUniformLocation(program_, "u_Model");

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Beside the map the border's farthest depth: a lookup there is lit, with no test in the shader.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // Compared in the sampler (one texel: a filtered lookup costs the software rasterizer dearly).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup yields 1 (lit) when the reference depth is at most the stored one, so the border
  // depth of 1 passes for references up to 1.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // A depth-only target has no colour buffer to write or read.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Error("The shadow map is not usable as a target on this driver; shadows are off");
    failed_ = true;
    return false;
  }
  return true;
}

bool GlShadowMap::Render(const std::vector<ShadowCaster>& casters, const DirectionalLight& light,
                         const std::function<MeshView(MeshId)>& mesh, FrameStats& stats) {
  // Cleared first, so each early return leaves the map off.
  active_ = false;
  if (casters.empty() || !Ensure()) return false;
  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  usable_.assign(casters.size(), false);
  for (std::size_t k = 0; k < casters.size(); ++k) {
    const ShadowCaster& c = casters[k];
    const MeshData* data = Meshes::Get(c.mesh);
    if (data == nullptr || data->indices.empty()) continue;
    glm::vec3 cmin(std::numeric_limits<float>::max());
    glm::vec3 cmax(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
      const Bounds& b = data->bounds;
      const glm::vec3 corner{(i & 1) != 0 ? b.max.x : b.min.x, (i & 2) != 0 ? b.max.y : b.min.y,
                             (i & 4) != 0 ? b.max.z : b.min.z};
      // All eight corners are transformed because a rotated model can move any of them to an
      // extreme.
      const glm::vec3 p = glm::vec3(c.model * glm::vec4(corner, 1.0f));
      cmin = glm::min(cmin, p);
      cmax = glm::max(cmax, p);
    }
    // An object parked out of sight (at infinity) would stretch the map over nothing.
    if (!std::isfinite(cmin.x + cmin.y + cmin.z + cmax.x + cmax.y + cmax.z)) continue;
    usable_[k] = true;
    lo = glm::min(lo, cmin);
    hi = glm::max(hi, cmax);
  }
  // Still inverted from the starting values: no caster was usable.
  if (lo.x > hi.x) return false;
  matrix_ = FitLight(light.direction, lo, hi);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, kSize, kSize);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask and the scissor box, so both are set before it.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces: the ground tiles are single planes. The offset keeps lit surfaces off their own
  // depth (no shadow acne).
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(program_);
  glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(matrix_));
  for (std::size_t k = 0; k < casters.size(); ++k) {
    if (!usable_[k]) continue;
    const ShadowCaster& c = casters[k];
    const MeshView view = mesh(c.mesh);
    if (view.vao == 0 || view.indexCount == 0) continue;
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(c.model));
    glBindVertexArray(view.vao);
    glDrawElements(GL_TRIANGLES, view.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += view.indexCount / 3;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glActiveTexture(GL_TEXTURE0 + kUnit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0);
  // Set last, once matrix and texture both belong to this frame.
  active_ = true;
  return true;
}

}  // namespace platform
