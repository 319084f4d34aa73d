#pragma once
// Moves the camera holder between named positions through a queue of commands: one command is
// taken per frame; the holder glides towards the target at a speed that itself eases towards the
// command's speed, or jumps at once for a Force command.

#include <map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/arena/camera/CCameraComponent.h"
#include "platform/core/Object.h"

namespace Cobaltfern {

class CAdsManagerCobaltfern;

struct SCameraPosition {
  ECameraPosition Type = ECameraPosition::None;
  platform::Ref<platform::GameObject> Transform;  // the point that gives position and rotation
};

class CCameraMovement : public CCameraComponent {
 public:
  static constexpr float DefaultSpeed = SCameraCommand::DefaultSpeed;
  static constexpr int CommandCapacity = 10;

  void Init(CCameraController& controller) override;
  void UpdateComponent() override;

  // Queues the command; it is applied in a later camera update (one per frame, oldest first).
  void AddCommand(const SCameraCommand& command);
  // Jumps to the target now.
  void Force();
  // Framing offset of a command: while the banner is loading or shown at the bottom, the Arena
  // and Inventory framings move 3 units towards -z so the banner does not cover the board. The
  // banner's state is read when the command is applied.
  glm::vec3 ComputeOffset(const SCameraCommand& command) const;
  // The banner of `ads` (the game root's ads manager), or none.
  void SetAdsManager(CAdsManagerCobaltfern* ads);
  bool IsBannerShownAtBottom() const;

  // Editor data.
  platform::Ref<platform::GameObject> holder;
  std::vector<SCameraPosition> positions;

  float Speed() const { return speed; }
  float TargetSpeed() const { return targetSpeed; }
  glm::vec3 TargetPosition() const { return targetPosition; }
  glm::quat TargetRotation() const { return targetRotation; }
  int QueuedCount() const { return static_cast<int>(count); }
  bool HasPosition(ECameraPosition position) const { return transforms.count(position) != 0; }

 private:
  void UpdateTarget(const SCameraCommand& command);
  void UpdateForce();

  std::map<ECameraPosition, platform::Ref<platform::GameObject>> transforms;
  platform::Ref<CAdsManagerCobaltfern> adsManager;
  // commands: first in, first out; a ring buffer that doubles when full.
  std::vector<SCameraCommand> commands;
  std::size_t head = 0;
  std::size_t count = 0;
  float speed = DefaultSpeed;
  float targetSpeed = DefaultSpeed;
  glm::vec3 targetPosition{0.0f};
  glm::vec3 offsetPosition{0.0f};
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Cobaltfern
