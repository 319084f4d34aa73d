#include "platform/navigation/NavAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/Crowd.h"

namespace platform {
namespace {

const dtCrowdAgent* AgentOf(const Crowd* crowd, int index) {
  if (crowd == nullptr || index < 0) return nullptr;
  return crowd->Detour()->getAgent(index);
}

float HorizontalDistance(const float* a, const float* b) {
  const float dx = a[0] - b[0];
  const float dz = a[2] - b[2];
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void NavAgent::WriteParameters(bool stopped) {
  if (crowd_ == nullptr || index_ < 0) return;
  // The crowd copies the parameters whole; the same values again change nothing.
  const float maxSpeed = stopped ? 0.0f : speed;
  const Written now{radius, height, acceleration, maxSpeed, obstacleAvoidanceType, stopped};
  if (written_ && *written_ == now) return;
  written_ = now;
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = maxSpeed;
  // Neighbours and walls are looked for within eight radii: that still covers the way an agent
  // goes in the avoidance's horizon (2.5 s at 2 m/s for a 0.7 m unit, 4 m/s for a 1.7 m boss),
  // and a wider reach only adds agents and wall segments to weigh on every step.
  params.collisionQueryRange = radius * 8.0f;
  params.pathOptimizationRange = radius * 30.0f;
  // No separation force: near its goal it balances the crowd's slow-down against neighbours and
  // holds an agent short of its stopping distance for good. Avoidance keeps agents apart.
  params.separationWeight = 0.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // A held agent (no speed, on a path) wants the zero velocity, and the crowd's avoidance can only
  // pick the zero velocity for it: it is skipped, which leaves every agent's motion as it was.
  if (obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance && !stopped) {
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  }
  const int quality = std::clamp(static_cast<int>(obstacleAvoidanceType) - 1, 0, 3);
  params.obstacleAvoidanceType = static_cast<unsigned char>(quality);
  params.queryFilterType = 0;
  params.userData = this;
  crowd_->Detour()->updateAgentParameters(index_, &params);
}

void NavAgent::Join() {
  Crowd* crowd = Crowd::Active();
  if (crowd == nullptr || !crowd->IsValid()) return;
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxSpeed = speed;
  params.maxAcceleration = acceleration;
  const glm::vec3 p = transform().position();
  const float pos[3] = {p.x, p.y, p.z};
  const int index = crowd->Detour()->addAgent(pos, &params);
  if (index < 0) {
    Log::Error("NavAgent '{}': the crowd is full", gameObject().name());
    return;
  }
  const dtCrowdAgent* agent = crowd->Detour()->getAgent(index);
  if (agent->state == DT_CROWDAGENT_STATE_INVALID) {
    // Not on the mesh: the agent stays off the crowd.
    crowd->Detour()->removeAgent(index);
    return;
  }
  crowd_ = crowd;
  index_ = index;
  written_.reset();
  crowd_->Attach(this);
  stopped_ = false;
  wantsPath_ = false;
  WriteParameters(false);
}

void NavAgent::Leave() {
  if (crowd_ != nullptr && index_ >= 0) {
    crowd_->Detour()->removeAgent(index_);
    crowd_->Detach(this);
  }
  crowd_ = nullptr;
  index_ = -1;
  wantsPath_ = false;
  stopped_ = false;
}

void NavAgent::DetachFromCrowd() {
  if (crowd_ != nullptr) crowd_->Detach(this);
  crowd_ = nullptr;
  index_ = -1;
  wantsPath_ = false;
}

void NavAgent::OnEnabled() { Join(); }
void NavAgent::OnDisabled() { Leave(); }
void NavAgent::OnDestroyed() { Leave(); }

bool NavAgent::SetDestination(const glm::vec3& target) {
  if (crowd_ == nullptr || index_ < 0) {
    Log::Error("NavAgent '{}': SetDestination can only be called on an active agent that has been placed on a NavMesh.",
               gameObject().name());
    return false;
  }
  const float t[3] = {target.x, target.y, target.z};
  dtPolyRef ref = 0;
  float nearest[3];
  const dtQueryFilter* filter = crowd_->Detour()->getFilter(0);
  const float extents[3] = {2.0f, 4.0f, 2.0f};
  if (dtStatusFailed(crowd_->Query()->findNearestPoly(t, extents, filter, &ref, nearest)) || ref == 0) return false;
  destination_ = target;
  wantsPath_ = true;
  if (stopped_) {
    stopped_ = false;
    WriteParameters(false);
  }
  return crowd_->Detour()->requestMoveTarget(index_, ref, nearest);
}

void NavAgent::ResetPath() {
  if (crowd_ == nullptr || index_ < 0) return;
  crowd_->Detour()->resetMoveTarget(index_);
  wantsPath_ = false;
}

bool NavAgent::Warp(const glm::vec3& position) {
  const bool wasOn = isOnNavMesh();
  if (wasOn) Leave();
  transform().SetPosition(position);
  if (isActiveAndEnabled()) Join();
  return isOnNavMesh();
}

bool NavAgent::pathPending() const {
  const dtCrowdAgent* agent = AgentOf(crowd_, index_);
  if (agent == nullptr) return false;
  return agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavAgent::isPathPartial() const {
  const dtCrowdAgent* agent = AgentOf(crowd_, index_);
  if (agent == nullptr || agent->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
  if (agent->partial) return true;
  // The requested point itself may lie off the mesh: the path ends at the nearest mesh point.
  const float d[3] = {destination_.x, destination_.y, destination_.z};
  return HorizontalDistance(agent->corridor.getTarget(), d) > 0.1f;
}

bool NavAgent::hasPath() const {
  const dtCrowdAgent* agent = AgentOf(crowd_, index_);
  return agent != nullptr && agent->targetState == DT_CROWDAGENT_TARGET_VALID && wantsPath_;
}

float NavAgent::remainingDistance() const {
  const dtCrowdAgent* agent = AgentOf(crowd_, index_);
  if (agent == nullptr || agent->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
  // Along the straight corners of the corridor to its end.
  float total = 0.0f;
  const float* from = agent->npos;
  for (int i = 0; i < agent->ncorners; ++i) {
    const float* corner = &agent->cornerVerts[i * 3];
    total += HorizontalDistance(from, corner);
    from = corner;
  }
  const float* end = agent->corridor.getTarget();
  if (agent->ncorners == 0 || HorizontalDistance(from, end) > 0.001f) total += HorizontalDistance(from, end);
  return total;
}

glm::vec3 NavAgent::velocity() const {
  const dtCrowdAgent* agent = AgentOf(crowd_, index_);
  if (agent == nullptr) return glm::vec3(0.0f);
  return {agent->vel[0], agent->vel[1], agent->vel[2]};
}

void NavAgent::SetVelocity(const glm::vec3& v) {
  if (crowd_ == nullptr || index_ < 0) return;
  dtCrowdAgent* agent = crowd_->Detour()->getEditableAgent(index_);
  if (stopped_) {
    stopped_ = false;
    WriteParameters(false);
  }
  const float value[3] = {v.x, v.y, v.z};
  dtVcopy(agent->vel, value);
  dtVcopy(agent->nvel, value);
  dtVcopy(agent->dvel, value);
}

void NavAgent::BeforeCrowdStep() {
  if (index_ < 0) return;
  // Inside the stopping distance the agent is held (zero speed) but keeps its path.
  const bool within = hasPath() && !pathPending() && remainingDistance() <= stoppingDistance;
  WriteParameters(within);
  stopped_ = within;
}

void NavAgent::AfterCrowdStep(float seconds) {
  const dtCrowdAgent* agent = AgentOf(crowd_, index_);
  if (agent == nullptr) return;
  // Placed as Transform::SetPosition would, with the parent's inverse kept while the parent
  // stands still; an agent that did not move leaves its object (and its children) untouched.
  const glm::vec3 p(agent->npos[0], agent->npos[1], agent->npos[2]);
  Transform& t = transform();
  if (const Transform* parent = t.parent()) {
    const glm::mat4& world = parent->localToWorldMatrix();
    if (world != parentWorld_) {
      parentWorld_ = world;
      parentInverse_ = glm::inverse(world);
    }
    const glm::vec3 local(parentInverse_ * glm::vec4(p, 1.0f));
    if (local != t.localPosition()) t.SetLocalPosition(local);
  } else if (p != t.localPosition()) {
    t.SetPosition(p);
  }
  if (!updateRotation) return;
  const glm::vec3 v(agent->vel[0], 0.0f, agent->vel[2]);
  if (glm::dot(v, v) < 1e-4f) return;
  const glm::quat current = transform().rotation();
  const glm::quat target = glm::quatLookAtLH(glm::normalize(v), glm::vec3(0, 1, 0));
  const float angle = glm::degrees(glm::angle(glm::inverse(current) * target));
  const float maxStep = angularSpeed * seconds;
  if (angle <= maxStep || angle < 1e-3f) {
    transform().SetRotation(target);
  } else {
    transform().SetRotation(glm::slerp(current, target, maxStep / angle));
  }
}

void NavAgent::OnUpdate() {
  if (crowd_ != nullptr) crowd_->UpdateOnce(Time::frameCount(), Time::deltaTime());
}

}  // namespace platform
