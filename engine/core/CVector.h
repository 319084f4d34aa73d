/*
 * Compile-time glm constants for the common 2D and 3D directions, the zero and one vectors and a
 * half vector, grouped in two structs whose deleted constructors leave them as mere scopes.
 */
#pragma once
// Shared vector constants.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ZuvoEngine {

struct CVector2 {
  CVector2() = delete;
  static constexpr glm::vec2 zero{0.0f, 0.0f};
  static constexpr glm::vec2 one{1.0f, 1.0f};
  static constexpr glm::vec2 right{1.0f, 0.0f};
  static constexpr glm::vec2 left{-1.0f, 0.0f};
  static constexpr glm::vec2 up{0.0f, 1.0f};
  static constexpr glm::vec2 down{0.0f, -1.0f};
  static constexpr glm::vec2 half{0.5f, 0.5f};
};

struct CVector3 {
  CVector3() = delete;
  static constexpr glm::vec3 zero{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 one{1.0f, 1.0f, 1.0f};
  static constexpr glm::vec3 right{1.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 left{-1.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
  static constexpr glm::vec3 down{0.0f, -1.0f, 0.0f};
  // Forward is positive z and back negative z, unlike the OpenGL view-space convention, where the
  // camera looks down negative z.
  static constexpr glm::vec3 back{0.0f, 0.0f, -1.0f};
  static constexpr glm::vec3 forward{0.0f, 0.0f, 1.0f};
  static constexpr glm::vec3 half{0.5f, 0.5f, 0.5f};
};

}  // namespace ZuvoEngine
