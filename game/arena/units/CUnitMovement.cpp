/*
 * Moves and turns a unit's body through its navigation agent. Init looks the agent up and leaves
 * it disabled, so destinations and pushes are dropped until SetAgentState switches it on. Rotate
 * only stores a goal; UpdateComponent then carries the turn and the helicopter hover forward by
 * the unit's own delta time and publishes the agent's velocity on the blackboard. The arrival
 * tests both rest on RemainingDistance.
 */
#include "game/arena/units/CUnitMovement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/arena/ai/CUnitStateBase.h"
#include "game/arena/units/CUnitBase.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavAgent.h"

namespace Cobaltfern {

void CUnitMovement::Init(CUnitBase* pUnit) {
  unit = pUnit;
  agent = gameObject().GetComponent<platform::NavAgent>();
  agentTransform = &transform();
  randomMultiplier = GetRandomFloat(0.6f, 1.3f);
  const float radius = unit != nullptr && unit->IsBoss() ? 1.7f : 0.7f;
  if (unit != nullptr) unit->Blackboard().AgentRadius = radius;
  if (agent != nullptr) {
    agent->obstacleAvoidanceType = platform::ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    agent->radius = radius;
    // Kept 0.2 above the radius: 0.9 for a normal unit, 1.9 for a boss. IsInRange compares with
    // this value, IsInDestination with the smaller radius.
    agent->stoppingDistance = radius + 0.2f;
    agent->SetEnabled(false);
  }
}

void CUnitMovement::UpdateComponent() {
  UpdateRotation();
  UpdateHover();
  if (unit != nullptr) unit->Blackboard().Velocity = agent != nullptr ? agent->velocity() : glm::vec3(0.0f);
}

void CUnitMovement::Release() {
  SetAgentState(false);
  isRotationActive = false;
  // Drawn again here so that a unit used once more climbs at a new pace; UpdateHover multiplies
  // its step by it.
  randomMultiplier = GetRandomFloat(0.6f, 1.3f);
}

void CUnitMovement::SetSpeed(float speed) {
  if (agent == nullptr) return;
  agent->speed = speed;
  agent->angularSpeed = speed * 120.0f;
}

void CUnitMovement::SetTarget(const glm::vec3& position) {
  if (!AgentEnabled()) return;
  agent->SetDestination(position);
}

void CUnitMovement::AddForce(const glm::vec3& force) {
  if (!AgentEnabled()) return;
  agent->ResetPath();
  glm::vec3 v = agent->velocity() + force;
  // Comparing squared lengths also keeps a zero vector away from normalize, which would divide by
  // zero. A sum of length 25 comes out at 20 in the same direction.
  if (glm::dot(v, v) > MaxVelocity * MaxVelocity) v = glm::normalize(v) * MaxVelocity;
  agent->SetVelocity(v);
}

void CUnitMovement::Rotate(const glm::vec3& position, float speed) {
  rotationTarget = position;
  rotationSpeed = speed;
  isRotationActive = true;
}

void CUnitMovement::SetAgentState(bool on) {
  if (agent != nullptr) agent->SetEnabled(on);
}

bool CUnitMovement::AgentEnabled() const { return agent != nullptr && agent->enabled(); }

bool CUnitMovement::IsInRange() const {
  // While a path is still being computed the unit never counts as arrived.
  if (agent == nullptr || agent->pathPending()) return false;
  return RemainingDistance() < agent->stoppingDistance;
}

bool CUnitMovement::IsInDestination() const {
  if (agent == nullptr || agent->pathPending()) return false;
  return RemainingDistance() < agent->radius;
}

float CUnitMovement::RemainingDistance() const {
  if (agent == nullptr) return Unreachable;
  // Tested before hasPath, so a partial path answers 0 and passes both arrival tests, while
  // Unreachable fails both.
  if (agent->isPathPartial()) return 0.0f;
  if (agent->hasPath()) return agent->remainingDistance();
  return Unreachable;
}

glm::quat CUnitMovement::GetRotation() const { return transform().rotation(); }

glm::quat CUnitMovement::GetRotationGun() const {
  if (unit != nullptr && !unit->ShootManager().Guns().empty()) return unit->ShootManager().Guns().front()->transform().rotation();
  return GetRotation();
}

void CUnitMovement::Teleport(const glm::vec3& position, const glm::quat& rotation) {
  transform().SetPosition(position);
  transform().SetRotation(rotation);
  if (agent != nullptr) agent->Warp(position);
}

float CUnitMovement::GetRandomFloat(float min, float max) { return platform::Random::Range(min, max); }

void CUnitMovement::UpdateRotation() {
  if (!isRotationActive || unit == nullptr) return;
  const glm::quat look = UnitAi::LookRotation(rotationTarget - unit->Blackboard().Position);
  const glm::quat current = transform().rotation();
  if (std::fabs(UnitAi::Yaw(current) - UnitAi::Yaw(look)) < 2.0f) {
    isRotationActive = false;
    return;
  }
  // The clamp stops a long frame from turning past the goal. Speed 5 with a 0.02 s step covers a
  // tenth of the remaining turn, so the body slows as it closes in.
  const float t = std::clamp(rotationSpeed * unit->Time().GetDeltaTime(), 0.0f, 1.0f);
  unit->SetRotation(glm::slerp(current, look, t));
}

void CUnitMovement::UpdateHover() {
  if (unit == nullptr || !unit->IsHelicopter() || unit->ActiveState() == nullptr) return;
  const glm::vec3 p = unit->transform().position();
  const float y = p.y;
  // The climb starts gently and eases out near the hover height. At y = 0 the factor is 0.1,
  // giving 0.1 units per second before the random multiplier; from y = 0.6 it is 1, giving 0.7
  // there.
  const float k = std::min((3.0f * y + 0.2f) * 0.5f, 1.0f);
  const float next =
      std::clamp(y + k * ((HelicopterOffset - y) * 0.5f) * unit->Time().GetDeltaTime() * randomMultiplier, 0.0f, 2.0f);
  unit->SetPosition({p.x, next, p.z});
}

}  // namespace Cobaltfern
