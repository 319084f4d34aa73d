#pragma once
// A navigation mesh built at run time: Recast voxelises a triangle soup (the walkable ground and
// everything standing on it), Detour keeps the polygons and answers queries on them. One Detour
// mesh of a single tile; a rebuild replaces it (Revision() changes, so agents built on the old
// mesh know to rebuild).
//
// Triangles count as walkable when they face up (either winding) and are no steeper than
// maxSlope; everything else rasterised is an obstacle. The walkable area keeps agentRadius away
// from obstacles and from the open edge of the ground.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

class Rng;

namespace navigation {

struct NavMeshBuildSettings {
  float cellSize = 0.1f;       // voxel size in x and z
  float cellHeight = 0.1f;     // voxel size in y
  float agentHeight = 2.0f;
  float agentRadius = 0.5f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  int regionMinSize = 8;        // voxels (squared side): smaller islands are dropped
  int regionMergeSize = 20;
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;
};

// Input geometry: world-space vertices and triangles as index triples.
struct NavMeshSource {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  // Appends triangles (indices relative to the appended vertices).
  void Append(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices);
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds from the source, replacing what stood before. False (logged, no mesh) when the source
  // is empty or gives no walkable polygon.
  bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});
  void Clear();

  bool IsBuilt() const { return navMesh_ != nullptr; }
  int PolygonCount() const { return polygonCount_; }
  // Changes with every Build and Clear.
  std::uint32_t Revision() const { return revision_; }
  // Bounds of the built mesh (of the source geometry).
  glm::vec3 BoundsMin() const { return boundsMin_; }
  glm::vec3 BoundsMax() const { return boundsMax_; }

  // The nearest point of the mesh within maxDistance of `point` (over all areas): true with the
  // point, false with the zero vector.
  bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& result) const;
  // A random point of the mesh, areas weighted by size, drawn from `rng`: false when none is built.
  bool FindRandomPoint(Rng& rng, glm::vec3& result) const;

  // Detour's objects for agents and path queries (null until built). The query is shared: use it
  // from the main thread only.
  dtNavMesh* DetourNavMesh() const { return navMesh_; }
  dtNavMeshQuery* DetourQuery() const { return query_; }
  const dtQueryFilter& DefaultFilter() const { return *filter_; }

  static constexpr int MaxQueryNodes = 2048;

 private:
  dtNavMesh* navMesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  int polygonCount_ = 0;
  std::uint32_t revision_ = 0;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
};

}  // namespace navigation
}  // namespace platform
