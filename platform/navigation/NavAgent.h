#pragma once
// A navigation agent: moves its object over the active crowd's navigation mesh toward a
// destination with a speed, turning speed, radius, stopping distance and avoidance quality.
// Enabled, it joins the active crowd at its object's position; disabled, it leaves it. The path
// state (pending, partial, has path), the remaining distance along the path and the velocity can
// be read; the velocity can also be set (a push), the path reset and the agent warped.

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.h"

namespace platform {

class Crowd;

enum class ObstacleAvoidanceType : std::uint8_t {
  NoObstacleAvoidance = 0,
  LowQualityObstacleAvoidance = 1,
  MedQualityObstacleAvoidance = 2,
  GoodQualityObstacleAvoidance = 3,
  HighQualityObstacleAvoidance = 4,
};

class NavAgent : public Component {
 public:
  static constexpr float Infinity = 3.40282347e38f;

  // Settings; changes reach the crowd on the next step.
  float speed = 3.5f;
  float angularSpeed = 120.0f;  // degrees per second the object turns toward its motion
  float acceleration = 8.0f;
  float radius = 0.5f;
  float height = 2.0f;
  float stoppingDistance = 0.0f;
  bool updateRotation = true;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

  // Asks for a path to `target`; false when the agent is not on a navigation mesh (logged) or no
  // point of the mesh is near the target.
  bool SetDestination(const glm::vec3& target);
  // Forgets the path; the agent slows to a stop.
  void ResetPath();
  // Places the agent at `position` on the mesh, forgetting its path; false when it is off the mesh.
  bool Warp(const glm::vec3& position);

  bool isOnNavMesh() const { return index_ >= 0; }
  bool pathPending() const;
  // The last path computed ends short of the destination (which cannot be reached).
  bool isPathPartial() const;
  bool hasPath() const;
  // Distance left along the path; 0 without a path (check pathPending and hasPath first).
  float remainingDistance() const;
  glm::vec3 destination() const { return destination_; }
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  friend class Crowd;
  void Join();
  void Leave();
  void DetachFromCrowd();
  void BeforeCrowdStep();
  void AfterCrowdStep(float seconds);
  void WriteParameters(bool stopped);

  Crowd* crowd_ = nullptr;
  int index_ = -1;
  glm::vec3 destination_{0.0f};
  bool wantsPath_ = false;
  bool stopped_ = false;  // inside the stopping distance: held still
  // The parameters last given to the crowd.
  struct Written {
    float radius, height, acceleration, maxSpeed;
    ObstacleAvoidanceType avoidance;
    bool stopped;
    bool operator==(const Written&) const = default;
  };
  std::optional<Written> written_;
  // The parent's pose when its inverse was last worked out, for placing the object after a step.
  glm::mat4 parentWorld_{0.0f};
  glm::mat4 parentInverse_{1.0f};
};

}  // namespace platform
