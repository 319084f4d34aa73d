#pragma once
// Small value types shared by the rendering pieces.

#include <glm/glm.hpp>

#include <cstdint>

namespace platform {

// Linear RGBA, 0..1.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace Colors

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < XMax() && p.y < YMax(); }
  bool operator==(const Rect&) const = default;
};

// Identifies a mesh in `Meshes`; 0 is no mesh.
using MeshId = std::uint32_t;
// Identifies a texture (an image or a render texture) in `Textures`; 0 is no texture.
using TextureId = std::uint32_t;

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
};

}  // namespace platform
