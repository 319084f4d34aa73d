#pragma once
// Base of the components the camera controller finds among its children and updates after every
// other component of the frame.

#include "game/arena/camera/SCameraCommand.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CCameraComponent : public platform::Component, public ICameraComponent {
 public:
  void Init(CCameraController& pController) override { controller = &pController; }
  void UpdateComponent() override {}

 protected:
  CCameraController* controller = nullptr;
};

}  // namespace Cobaltfern
