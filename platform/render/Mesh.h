#pragma once
// Meshes: vertex data built in code, kept in one registry by id so that any renderer can draw
// them. A renderer uploads a mesh once and again only when its revision changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace platform {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  Color color{1.0f};
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise when seen from outside
  Bounds bounds;

  void RecalculateBounds();
};

namespace Meshes {

// Registers a mesh and returns its id. `name` may be empty; a named mesh can be found by name.
MeshId Create(MeshData data, std::string name = {});
// Replaces the data of a mesh; false when `id` names no mesh.
bool Update(MeshId id, MeshData data);
void Destroy(MeshId id);
// The data of a mesh, null when `id` names none.
const MeshData* Get(MeshId id);
// Changes whenever the mesh is created, updated or destroyed; 0 when `id` names none.
std::uint64_t Revision(MeshId id);
// The first mesh registered under `name`, 0 when none.
MeshId Find(std::string_view name);

}  // namespace Meshes

// Builds a mesh from primitives, each placed by a transform and coloured per vertex.
// Primitives are centred on the origin before the transform; the vertex counts below are exact.
class MeshBuilder {
 public:
  // Box of `size`: 24 vertices (4 per face, flat normals), 36 indices.
  MeshBuilder& Box(glm::vec3 size, Color color = Colors::White, const glm::mat4& transform = glm::mat4(1.0f));
  MeshBuilder& Cube(float size, Color color = Colors::White, const glm::mat4& transform = glm::mat4(1.0f));
  // Horizontal plane (x by z) facing +y: 4 vertices, 6 indices.
  MeshBuilder& Plane(glm::vec2 size, Color color = Colors::White, const glm::mat4& transform = glm::mat4(1.0f));
  // Upright quad (x by y) facing +z (towards a camera looking down -z): 4 vertices, 6 indices.
  MeshBuilder& Quad(glm::vec2 size, Color color = Colors::White, const glm::mat4& transform = glm::mat4(1.0f));
  // Cylinder along y: side 2 * (segments + 1) vertices, each cap segments + 1; 12 * segments indices.
  MeshBuilder& Cylinder(float radius, float height, int segments, Color color = Colors::White,
                        const glm::mat4& transform = glm::mat4(1.0f));
  // Cone along y, tip up: side 3 * segments vertices (flat per face), base segments + 1;
  // 6 * segments indices.
  MeshBuilder& Cone(float radius, float height, int segments, Color color = Colors::White,
                    const glm::mat4& transform = glm::mat4(1.0f));
  // UV sphere: (segments + 1) * (rings + 1) vertices, 6 * segments * (rings - 1) indices.
  MeshBuilder& Sphere(float radius, int segments, int rings, Color color = Colors::White,
                      const glm::mat4& transform = glm::mat4(1.0f));
  // Appends another mesh under `transform`; vertex colours are multiplied by `tint`.
  MeshBuilder& Append(const MeshData& mesh, const glm::mat4& transform = glm::mat4(1.0f),
                      Color tint = Colors::White);

  std::size_t VertexCount() const { return data_.vertices.size(); }
  // The mesh built so far, with its bounds.
  MeshData Build() const;

 private:
  std::uint32_t AddVertex(const glm::mat4& t, const glm::mat3& nt, glm::vec3 p, glm::vec3 n,
                          Color c, glm::vec2 uv);
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  MeshData data_;
};

}  // namespace platform
