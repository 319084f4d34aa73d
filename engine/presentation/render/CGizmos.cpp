/*
 * Builds simple shapes on request as scene objects with a mesh renderer. A request is checked by
 * looking up its name, then the mesh comes from a per-shape cache and is attached together with
 * one material that all the shapes share.
 */
#include "engine/presentation/render/CGizmos.h"

#include <array>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/scene/MeshRenderer.h"

namespace ZuvoEngine {

namespace {

// Also serves as the range check: a value outside the enumeration matches no case and gives null.
const char* Name(EPrimitiveType type) {
  switch (type) {
    case EPrimitiveType::Sphere: return "Sphere";
    case EPrimitiveType::Capsule: return "Capsule";
    case EPrimitiveType::Cylinder: return "Cylinder";
    case EPrimitiveType::Cube: return "Cube";
    case EPrimitiveType::Plane: return "Plane";
    case EPrimitiveType::Quad: return "Quad";
  }
  return nullptr;
}

// The engine's unit primitives: a sphere of diameter 1, a capsule and a cylinder 2 high, a cube
// of side 1, a plane of 10 by 10, a quad of 1 by 1. Each mesh is built once.
platform::MeshId PrimitiveMesh(EPrimitiveType type) {
  static std::array<platform::MeshId, 6> meshes{};
  platform::MeshId& id = meshes[static_cast<std::size_t>(type)];
  // A cached mesh is reused only while the platform still knows its id; otherwise it is rebuilt
  // and the slot overwritten.
  if (id != 0 && platform::Meshes::Get(id) != nullptr) return id;
  platform::MeshBuilder b;
  switch (type) {
    case EPrimitiveType::Sphere: b.Sphere(0.5f, 24, 16); break;
    case EPrimitiveType::Capsule:
      // The middle section is 1 high, and the spheres of radius 0.5 centred at its ends add 0.5
      // each, making 2 in total.
      b.Cylinder(0.5f, 1.0f, 24);
      b.Sphere(0.5f, 24, 16, platform::Colors::White, glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, 0.0f}));
      b.Sphere(0.5f, 24, 16, platform::Colors::White, glm::translate(glm::mat4(1.0f), {0.0f, -0.5f, 0.0f}));
      break;
    case EPrimitiveType::Cylinder: b.Cylinder(0.5f, 2.0f, 24); break;
    case EPrimitiveType::Cube: b.Cube(1.0f); break;
    case EPrimitiveType::Plane: b.Plane({10.0f, 10.0f}); break;
    case EPrimitiveType::Quad: b.Quad({1.0f, 1.0f}); break;
  }
  id = platform::Meshes::Create(b.Build(), std::string("Gizmo.") + Name(type));
  return id;
}

}  // namespace

platform::Transform* CGizmos::GetPrimitive(EPrimitiveType pType, platform::Transform* pParent) {
  const char* name = Name(pType);
  // This has to come before PrimitiveMesh, which uses the type as an index into an array of six
  // and appends its name to a string.
  if (name == nullptr) {
    platform::Log::Error("CGizmos: no primitive of kind {}", static_cast<int>(pType));
    return nullptr;
  }
  // Created on the first valid request and kept for the rest of the run, so a change to it shows
  // on every primitive.
  static const auto material = std::make_shared<platform::Material>("Standard", "Gizmo");
  platform::GameObject* object = platform::GameObject::Create(name, pParent);
  object->AddComponent<platform::MeshRenderer>(PrimitiveMesh(pType), material);
  return &object->transform();
}

}  // namespace ZuvoEngine
