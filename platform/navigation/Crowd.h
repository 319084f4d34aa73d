#pragma once
// The crowd that moves navigation agents over one navigation mesh: Detour's dtCrowd, stepped
// once per frame by the first agent that updates (or by an explicit Update). The crowd that
// agents join when they are enabled is the active one; whoever builds the navigation mesh makes
// a crowd over it and sets it active.

#include <memory>
#include <vector>

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace platform {

class NavAgent;

class Crowd {
 public:
  static constexpr int DefaultMaxAgents = 128;
  // Above the largest agent's radius: it sets the crowd's neighbour grid cell (three radii), and
  // wider cells mean fewer cells to visit for each agent's neighbour query.
  static constexpr float DefaultMaxAgentRadius = 4.0f;

  // A crowd over `mesh` (not owned; it must outlive the crowd). Check IsValid.
  explicit Crowd(dtNavMesh* mesh, int maxAgents = DefaultMaxAgents, float maxAgentRadius = DefaultMaxAgentRadius);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  bool IsValid() const { return valid_; }
  // The crowd agents join; null when none.
  static Crowd* Active();
  static void SetActive(Crowd* crowd);

  // Moves every agent by `seconds`; agents then copy their new positions to their objects.
  void Update(float seconds);
  // Steps once in the frame `frame` (a later call in the same frame does nothing).
  void UpdateOnce(int frame, float seconds);

  dtCrowd* Detour() const { return crowd_.get(); }
  dtNavMeshQuery* Query() const { return query_; }
  dtNavMesh* Mesh() const { return mesh_; }
  int AgentCount() const { return static_cast<int>(agents_.size()); }

 private:
  friend class NavAgent;
  void Attach(NavAgent* agent);
  void Detach(NavAgent* agent);

  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  dtNavMeshQuery* query_ = nullptr;  // the crowd's own query
  dtNavMesh* mesh_ = nullptr;
  std::vector<NavAgent*> agents_;
  int lastFrame_ = -1;
  bool valid_ = false;
};

}  // namespace platform
