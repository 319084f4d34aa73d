/*
 * Turns a triangle soup into a Detour navigation mesh and answers point queries on it. Build runs
 * Recast's stages in order, from height field through regions and contours to polygons, then packs
 * the result into a single Detour tile with a query object over it. SamplePosition and
 * FindRandomPoint use that query and the shared filter, and return false while no mesh is built.
 * The revision number rises whenever the mesh is dropped or replaced, so a caller can compare it
 * to notice a change.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace platform::navigation {
namespace {

// Recast's build objects, freed on every path out of the build.
struct RecastBuild {
  rcContext context{false};
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polyMesh = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Members not yet allocated are still null, which Recast's free functions accept, so Build can
  // return after any stage.
  ~RecastBuild() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polyMesh);
    rcFreePolyMeshDetail(detail);
  }
};

// Must not be zero: dtQueryFilter passes a polygon only when its flags share a bit with the
// include flags, so an unflagged polygon is invisible to the queries.
constexpr unsigned short kWalkableFlag = 1;

// findRandomPoint takes a plain function; the generator of the current call is kept here.
thread_local Rng* g_randomSource = nullptr;
float RandomFraction() {
  // [0, 1): Detour scales by it and must not land on the far end.
  return g_randomSource != nullptr ? static_cast<float>(g_randomSource->NextDouble()) : 0.0f;
}

}  // namespace

// Indices in pIndices count from the start of pVertices, so they are shifted by the vertices
// already held: with 4 present, the triangle 0, 1, 2 is stored as 4, 5, 6.
void NavMeshSource::Append(const std::vector<glm::vec3>& pVertices, const std::vector<int>& pIndices) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), pVertices.begin(), pVertices.end());
  indices.reserve(indices.size() + pIndices.size());
  for (int i : pIndices) indices.push_back(base + i);
}

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
  filter_->setIncludeFlags(0xFFFF);
  filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() { Clear(); }

// The query goes first because it refers to the mesh. The pointers are then nulled, so a second
// Clear frees nothing twice.
void NavMesh::Clear() {
  if (query_ != nullptr) dtFreeNavMeshQuery(query_);
  if (navMesh_ != nullptr) dtFreeNavMesh(navMesh_);
  query_ = nullptr;
  navMesh_ = nullptr;
  polygonCount_ = 0;
  ++revision_;
}

// The old mesh is dropped before anything is checked, so a failed build leaves no mesh rather than
// the previous one. A failure raises the revision once, through Clear, and a success twice.
bool NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& s) {
  Clear();
  const int nv = static_cast<int>(source.vertices.size());
  // Indices left over after the last full triangle are ignored: 7 indices make 2 triangles.
  const int nt = static_cast<int>(source.indices.size() / 3);
  if (nv == 0 || nt == 0) {
    Log::Warning("Navigation mesh: no geometry to build from");
    return false;
  }

  // Flat arrays; triangles turned to face up, so either winding of a ground piece is walkable.
  std::vector<float> verts(static_cast<std::size_t>(nv) * 3);
  // The bounds start inside out, so the first vertex sets both corners.
  glm::vec3 bmin(std::numeric_limits<float>::max());
  glm::vec3 bmax(std::numeric_limits<float>::lowest());
  for (int i = 0; i < nv; ++i) {
    const glm::vec3& v = source.vertices[static_cast<std::size_t>(i)];
    verts[static_cast<std::size_t>(i) * 3 + 0] = v.x;
    verts[static_cast<std::size_t>(i) * 3 + 1] = v.y;
    verts[static_cast<std::size_t>(i) * 3 + 2] = v.z;
    bmin = glm::min(bmin, v);
    bmax = glm::max(bmax, v);
  }
  std::vector<int> tris(static_cast<std::size_t>(nt) * 3);
  for (int t = 0; t < nt; ++t) {
    int a = source.indices[static_cast<std::size_t>(t) * 3 + 0];
    int b = source.indices[static_cast<std::size_t>(t) * 3 + 1];
    int c = source.indices[static_cast<std::size_t>(t) * 3 + 2];
    // Checked before the vertices are read for the normal below, since an index out of range would
    // read past the array.
    if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) {
      Log::Error("Navigation mesh: triangle {} names a vertex that does not exist", t);
      return false;
    }
    const glm::vec3& va = source.vertices[static_cast<std::size_t>(a)];
    const glm::vec3 n = glm::cross(source.vertices[static_cast<std::size_t>(b)] - va,
                                   source.vertices[static_cast<std::size_t>(c)] - va);
    if (n.y < 0.0f) std::swap(b, c);  // Recast's walkable test wants the normal up
    tris[static_cast<std::size_t>(t) * 3 + 0] = a;
    tris[static_cast<std::size_t>(t) * 3 + 1] = b;
    tris[static_cast<std::size_t>(t) * 3 + 2] = c;
  }
  // Room above the ground for the agents' height.
  bmax.y = std::max(bmax.y, bmin.y + s.agentHeight);
  boundsMin_ = bmin;
  boundsMax_ = bmax;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast counts these in whole cells, and the rounding leans to the strict side: height and
  // radius go up, climb goes down. With a cell height of 0.5, an agent height of 2.2 is 4.4 cells
  // and becomes 5, while a climb of 0.8 is 1.6 cells and becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square in cells and Recast wants an area: a size of 8 becomes
  // 64 cells.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Zero turns off Recast's detail sampling. Otherwise the distance goes from cells to world
  // units: 6 with a cell size of 0.25 is 1.5.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcVcopy(cfg.bmin, &bmin.x);
  rcVcopy(cfg.bmax, &bmax.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  RecastBuild rc;
  rc.solid = rcAllocHeightfield();
  if (rc.solid == nullptr ||
      !rcCreateHeightfield(&rc.context, *rc.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Log::Error("Navigation mesh: the height field could not be made");
    return false;
  }
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&rc.context, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&rc.context, verts.data(), nv, tris.data(), areas.data(), nt, *rc.solid,
                            cfg.walkableClimb)) {
    Log::Error("Navigation mesh: the geometry could not be rasterised");
    return false;
  }
  // This filter comes first because it can make spans walkable again; run after the ledge filter,
  // it could bring back spans that one had ruled out.
  rcFilterLowHangingWalkableObstacles(&rc.context, cfg.walkableClimb, *rc.solid);
  rcFilterLedgeSpans(&rc.context, cfg.walkableHeight, cfg.walkableClimb, *rc.solid);
  rcFilterWalkableLowHeightSpans(&rc.context, cfg.walkableHeight, *rc.solid);

  rc.compact = rcAllocCompactHeightfield();
  // Each call needs the result of the one before, and the chain stops at the first failure.
  // Erosion shrinks the area by the agent's radius before regions are formed, so an agent centred
  // on the mesh's edge still clears the wall.
  if (rc.compact == nullptr ||
      !rcBuildCompactHeightfield(&rc.context, cfg.walkableHeight, cfg.walkableClimb, *rc.solid, *rc.compact) ||
      !rcErodeWalkableArea(&rc.context, cfg.walkableRadius, *rc.compact) ||
      !rcBuildDistanceField(&rc.context, *rc.compact) ||
      !rcBuildRegions(&rc.context, *rc.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Log::Error("Navigation mesh: the walkable regions could not be built");
    return false;
  }
  rc.contours = rcAllocContourSet();
  rc.polyMesh = rcAllocPolyMesh();
  rc.detail = rcAllocPolyMeshDetail();
  if (rc.contours == nullptr || rc.polyMesh == nullptr || rc.detail == nullptr ||
      !rcBuildContours(&rc.context, *rc.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *rc.contours) ||
      !rcBuildPolyMesh(&rc.context, *rc.contours, cfg.maxVertsPerPoly, *rc.polyMesh) ||
      !rcBuildPolyMeshDetail(&rc.context, *rc.polyMesh, *rc.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *rc.detail)) {
    Log::Error("Navigation mesh: the polygons could not be built");
    return false;
  }
  if (rc.polyMesh->npolys == 0) {
    Log::Warning("Navigation mesh: the geometry has no walkable area");
    return false;
  }
  // Recast leaves the polygon flags at zero for the caller to fill in.
  for (int i = 0; i < rc.polyMesh->npolys; ++i) {
    if (rc.polyMesh->areas[i] == RC_WALKABLE_AREA) rc.polyMesh->flags[i] = kWalkableFlag;
  }

  dtNavMeshCreateParams params{};
  params.verts = rc.polyMesh->verts;
  params.vertCount = rc.polyMesh->nverts;
  params.polys = rc.polyMesh->polys;
  params.polyAreas = rc.polyMesh->areas;
  params.polyFlags = rc.polyMesh->flags;
  params.polyCount = rc.polyMesh->npolys;
  params.nvp = rc.polyMesh->nvp;
  params.detailMeshes = rc.detail->meshes;
  params.detailVerts = rc.detail->verts;
  params.detailVertsCount = rc.detail->nverts;
  params.detailTris = rc.detail->tris;
  params.detailTriCount = rc.detail->ntris;
  // These three are in world units, unlike the cell counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, rc.polyMesh->bmin);
  rcVcopy(params.bmax, rc.polyMesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Log::Error("Navigation mesh: Detour could not take the polygons");
    return false;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands the buffer to the mesh once init succeeds. Until then it belongs to
  // this function, so it is freed here, whereas the query's failure path below frees only the
  // mesh.
  if (mesh == nullptr || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    Log::Error("Navigation mesh: Detour could not start the mesh");
    return false;
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (query == nullptr || dtStatusFailed(query->init(mesh, MaxQueryNodes))) {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    Log::Error("Navigation mesh: the query could not start");
    return false;
  }
  // The members are set only after every stage has succeeded, so the queries never see half a
  // mesh.
  navMesh_ = mesh;
  query_ = query;
  polygonCount_ = rc.polyMesh->npolys;
  ++revision_;
  return true;
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& result) const {
  result = glm::vec3(0.0f);
  // Written as a negated comparison so that NaN is refused along with zero and negative distances.
  if (query_ == nullptr || !(maxDistance > 0.0f)) return false;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3] = {0.0f, 0.0f, 0.0f};
  // Detour can report success with no polygon in the box, so the reference is tested as well.
  if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, filter_.get(), &ref, nearest)) || ref == 0) {
    return false;
  }
  const glm::vec3 found(nearest[0], nearest[1], nearest[2]);
  // The search box is a cube; the answer must lie within the sphere.
  if (glm::distance(found, point) > maxDistance) return false;
  result = found;
  return true;
}

bool NavMesh::FindRandomPoint(Rng& rng, glm::vec3& result) const {
  result = glm::vec3(0.0f);
  if (query_ == nullptr) return false;
  g_randomSource = &rng;
  dtPolyRef ref = 0;
  float point[3] = {0.0f, 0.0f, 0.0f};
  const dtStatus status = query_->findRandomPoint(filter_.get(), RandomFraction, &ref, point);
  // The pointer refers to the caller's generator, which may not outlive this call, so it is
  // cleared before any return.
  g_randomSource = nullptr;
  if (dtStatusFailed(status) || ref == 0) return false;
  result = glm::vec3(point[0], point[1], point[2]);
  return true;
}

}  // namespace platform::navigation
