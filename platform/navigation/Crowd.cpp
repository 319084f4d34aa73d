/*
 * Drives Detour's crowd for the agents attached to it. A step has three passes: the agents hand
 * over their settings, dtCrowd moves them together, and the agents copy the results to their
 * objects. The active crowd is held in a plain pointer that owns nothing; a crowd that is
 * destroyed while active clears it.
 */
#include "platform/navigation/Crowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"

namespace platform {
namespace {
Crowd*& ActiveCrowd() {
  static Crowd* active = nullptr;
  return active;
}
}  // namespace

void Crowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

Crowd::Crowd(dtNavMesh* mesh, int maxAgents, float maxAgentRadius) : crowd_(dtAllocCrowd()), mesh_(mesh) {
  if (mesh == nullptr || !crowd_ || !crowd_->init(maxAgents, maxAgentRadius, mesh)) {
    Log::Error("Crowd: cannot be made over this navigation mesh");
    return;
  }
  query_ = const_cast<dtNavMeshQuery*>(crowd_->getNavMeshQuery());
  // Avoidance qualities, from none (0) to high (3); agents pick one by index.
  const unsigned char divs[4] = {5, 5, 7, 7};
  const unsigned char rings[4] = {1, 2, 2, 3};
  for (int i = 0; i < 4; ++i) {
    // Slot 0 is itself rewritten on the first pass, but the three fields set below are replaced on
    // each pass, so the rest still come from Detour's defaults.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    params.adaptiveDivs = divs[i];
    params.adaptiveRings = rings[i];
    params.adaptiveDepth = static_cast<unsigned char>(i == 0 ? 1 : i + 1);
    crowd_->setObstacleAvoidanceParams(i, &params);
  }
  valid_ = true;
}

Crowd::~Crowd() {
  // Agents still attached fall back to being off any crowd.
  std::vector<NavAgent*> agents = agents_;
  // Walks a copy because DetachFromCrowd calls back into Detach, which erases from agents_.
  for (NavAgent* agent : agents) agent->DetachFromCrowd();
  if (ActiveCrowd() == this) ActiveCrowd() = nullptr;
}

Crowd* Crowd::Active() { return ActiveCrowd(); }
void Crowd::SetActive(Crowd* crowd) { ActiveCrowd() = crowd; }

void Crowd::Attach(NavAgent* agent) { agents_.push_back(agent); }
void Crowd::Detach(NavAgent* agent) { agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end()); }

void Crowd::Update(float seconds) {
  if (!valid_ || seconds <= 0.0f) return;
  for (NavAgent* agent : agents_) agent->BeforeCrowdStep();
  crowd_->update(seconds, nullptr);
  for (NavAgent* agent : agents_) agent->AfterCrowdStep(seconds);
}

void Crowd::UpdateOnce(int frame, float seconds) {
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  Update(seconds);
}

}  // namespace platform
