#pragma once
// The child component on a unit's navigation agent: configures the agent, takes destinations,
// turns the body, pushes the unit on a knock-back, lifts helicopters to their hover height and
// answers whether the unit has arrived.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/arena/units/CUnitComponents.h"

namespace platform {
class NavAgent;
}

namespace Cobaltfern {

class CUnitMovement : public CUnitComponent {
 public:
  static constexpr float MaxVelocity = 20.0f;
  static constexpr float HelicopterOffset = 2.0f;
  static constexpr float Unreachable = 3.40282347e38f;

  void Init(CUnitBase* pUnit) override;
  // Body turning, hover, then the blackboard velocity.
  void UpdateComponent() override;
  void Release() override;

  // Agent speed, and turning speed x 120 degrees per second.
  void SetSpeed(float speed);
  // The destination, only while the agent is enabled.
  void SetTarget(const glm::vec3& position);
  // A push: only while the agent is enabled; the path is cleared and the velocity capped at 20.
  void AddForce(const glm::vec3& force);
  // Starts turning the body toward a point.
  void Rotate(const glm::vec3& position, float speed);
  void SetAgentState(bool on);
  bool AgentEnabled() const;

  bool IsInRange() const;
  bool IsInDestination() const;
  // 0 for a partial path (the destination cannot be reached, so the unit counts as arrived), the
  // agent's remaining distance with a path, else Unreachable.
  float RemainingDistance() const;

  glm::quat GetRotation() const;
  glm::quat GetRotationGun() const;
  void Teleport(const glm::vec3& position, const glm::quat& rotation);
  static float GetRandomFloat(float min, float max);

  platform::NavAgent* Agent() const { return agent; }
  bool IsRotating() const { return isRotationActive; }
  float RandomMultiplier() const { return randomMultiplier; }

 private:
  void UpdateRotation();
  void UpdateHover();

  platform::NavAgent* agent = nullptr;
  platform::Transform* agentTransform = nullptr;
  bool isRotationActive = false;
  glm::vec3 rotationTarget{0.0f};
  float rotationSpeed = 0.0f;
  float randomMultiplier = 1.0f;
};

}  // namespace Cobaltfern
