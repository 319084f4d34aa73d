/*
 * Turns queued commands into a target pose and eases the holder's local pose towards it.
 * AddCommand only stores; UpdateComponent takes the oldest command, lets UpdateTarget look up the
 * named point and set the target, then moves the holder. Init has to run first, because it builds
 * the lookup table from the editor's positions.
 */
#include "game/arena/camera/CCameraMovement.h"

#include <algorithm>

#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Cobaltfern {

// The target starts at the holder's own pose, so updates before the first command leave its base
// pose alone. If two positions share a Type, the later one wins.
void CCameraMovement::Init(CCameraController& pController) {
  CCameraComponent::Init(pController);
  commands.assign(CommandCapacity, SCameraCommand{});
  head = 0;
  count = 0;
  transforms.clear();
  for (const SCameraPosition& position : positions) transforms[position.Type] = position.Transform;
  speed = targetSpeed = DefaultSpeed;
  if (platform::GameObject* h = holder.Get()) {
    targetPosition = h->transform().localPosition();
    targetRotation = h->transform().localRotation();
  }
}

void CCameraMovement::AddCommand(const SCameraCommand& command) {
  if (commands.empty()) commands.assign(CommandCapacity, SCameraCommand{});
  // A full ring is unrolled oldest first into the bigger buffer, which is why head returns to 0.
  // With 10 slots and head at 7, slots 7, 8, 9, 0 to 6 become 0 to 9 and the new command lands in
  // slot 10.
  if (count == commands.size()) {
    std::vector<SCameraCommand> bigger(commands.size() * 2);
    for (std::size_t i = 0; i < count; ++i) bigger[i] = commands[(head + i) % commands.size()];
    commands.swap(bigger);
    head = 0;
  }
  commands[(head + count) % commands.size()] = command;
  ++count;
}

void CCameraMovement::UpdateComponent() {
  if (count > 0) {
    const SCameraCommand command = commands[head];
    head = (head + 1) % commands.size();
    --count;
    UpdateTarget(command);
  }
  platform::GameObject* h = holder.Get();
  if (h == nullptr) return;
  const float dt = platform::Time::deltaTime();
  // The clamp stops a long frame from overshooting: from 0.25 s upwards the speed simply reaches
  // its target. At speed 3 and a frame of 1/60 s the holder covers 0.05 of the remaining way.
  speed += (targetSpeed - speed) * std::clamp(dt * 4.0f, 0.0f, 1.0f);
  platform::Transform& t = h->transform();
  const glm::vec3 goal = targetPosition + offsetPosition;
  t.SetLocalPosition(glm::mix(t.localPosition(), goal, std::clamp(speed * dt, 0.0f, 1.0f)));
  t.SetLocalRotation(glm::slerp(t.localRotation(), targetRotation, std::clamp(speed * dt, 0.0f, 1.0f)));
}

void CCameraMovement::UpdateTarget(const SCameraCommand& command) {
  auto it = transforms.find(command.Position);
  platform::GameObject* point = it != transforms.end() ? it->second.Get() : nullptr;
  // The command is already off the queue, so an unknown position drops it and the previous target,
  // speed and offset stay in force.
  if (point == nullptr) {
    platform::Log::Error("Unknown Camera Position");
    return;
  }
  targetSpeed = command.Speed;
  // The banner offset is fixed into the target here, so a banner that appears later has no effect
  // until another command is applied. The command's own offset is kept apart and added when the
  // holder is moved.
  targetPosition = point->transform().position() + ComputeOffset(command);
  targetRotation = point->transform().rotation();
  offsetPosition = command.Offset;
  if (command.Movement == ECameraMovement::Force) UpdateForce();
}

void CCameraMovement::Force() { UpdateForce(); }

void CCameraMovement::UpdateForce() {
  platform::GameObject* h = holder.Get();
  if (h == nullptr) return;
  h->transform().SetLocalPosition(targetPosition + offsetPosition);
  h->transform().SetLocalRotation(targetRotation);
}

void CCameraMovement::SetAdsManager(CAdsManagerCobaltfern* ads) { adsManager = ads; }

bool CCameraMovement::IsBannerShownAtBottom() const {
  const CAdsManagerCobaltfern* ads = adsManager.Get();
  const CAdsBanner* banner = ads != nullptr ? ads->Banner() : nullptr;
  return banner != nullptr && banner->IsActive() && banner->ActiveType() == EAdsBannerType::Bottom;
}

glm::vec3 CCameraMovement::ComputeOffset(const SCameraCommand& command) const {
  const bool framesBoard = command.Position == ECameraPosition::Arena || command.Position == ECameraPosition::Inventory;
  return framesBoard && IsBannerShownAtBottom() ? glm::vec3(0.0f, 0.0f, -3.0f) : glm::vec3(0.0f);
}

}  // namespace Cobaltfern
