/*
 * Gathers the triangles of the renderers under the generator in world space, builds the walkable
 * mesh from them and puts a fresh crowd over it. The queries read the mesh of the last build, so a
 * build has to come first. Random points are picked on the plane and then snapped to the mesh, so
 * the result can lie away from the picked spot.
 */
#include "game/arena/scenery/CArenaNavigationMesh.h"

#include "game/arena/CArena.h"
#include "game/arena/scenery/CArenaGenerator.h"
#include "platform/core/Random.h"
#include "platform/render/Mesh.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {

void CArenaNavigationMesh::Init(CArena* pArena) { arena = pArena; }

// Takes the rectangle along with the tiles so that random points follow the board; the overload
// with a source leaves the rectangle as it was.
void CArenaNavigationMesh::Build() {
  CArenaGenerator* generator = arena != nullptr ? arena->Generator : nullptr;
  if (generator == nullptr) return;
  arenaRect = generator->GetArenaRect();
  Build(generator->transform());
}

void CArenaNavigationMesh::Build(const platform::Transform& source) {
  platform::navigation::NavMeshSource geometry;
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  for (const platform::MeshRenderer* renderer :
       source.gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) {
    const platform::MeshData* data = platform::Meshes::Get(renderer->mesh);
    if (data == nullptr) continue;
    const platform::Transform& t = renderer->transform();
    vertices.clear();
    indices.clear();
    // Vertices are local to their tile; without the transform all tiles would pile up around the
    // origin.
    for (const platform::Vertex& v : data->vertices) vertices.push_back(t.TransformPoint(v.position));
    for (const std::uint32_t i : data->indices) indices.push_back(static_cast<int>(i));
    geometry.Append(vertices, indices);
  }
  platform::navigation::NavMeshBuildSettings settings;
  settings.cellSize = 0.15f;
  settings.agentRadius = 0.4f;
  mesh.Build(geometry, settings);
  // The units' navigation agents join the crowd over the newest mesh when they are switched on.
  crowd.reset();
  if (mesh.IsBuilt()) {
    crowd = std::make_unique<platform::Crowd>(mesh.DetourNavMesh());
    platform::Crowd::SetActive(crowd.get());
  }
}

bool CArenaNavigationMesh::SamplePosition(const glm::vec3& position, glm::vec3& result) const {
  return mesh.SamplePosition(position, SampleDistance, result);
}

bool CArenaNavigationMesh::GetRandomPosition(glm::vec3& result) const {
  const glm::vec4& r = arenaRect;
  // With the default rectangle, x runs from -3.5 to 3.5 and z from -6.5 to 6.5.
  const float x = r.x + platform::Random::Range(0.5f, r.z - 0.5f);
  const float z = r.y + platform::Random::Range(0.5f, r.w - 0.5f);
  return SamplePosition({x, 0.0f, z}, result);
}

bool CArenaNavigationMesh::GetRandomPosition(const glm::vec3& center, float distance, glm::vec3& result) const {
  // Each axis moves by at least 1 unit: a distance of 3 gives -3 to -1 or 1 to 3, before snapping.
  const float x = GetRandom(1.0f, distance);
  const float z = GetRandom(1.0f, distance);
  return SamplePosition({center.x + x, center.y, center.z + z}, result);
}

float CArenaNavigationMesh::GetRandom(float min, float max) {
  const float value = platform::Random::Range(min, max);
  return platform::Random::Value() < 0.5f ? value : -value;
}

}  // namespace Cobaltfern
