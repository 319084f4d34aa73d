#pragma once
// The "tap to continue" hints of the reward screens: menu parts that show their hint as their
// menu opens and clear up when it has closed. The base does nothing at each step.

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CTapToContinueBase : public platform::Component,
                           public ZuvoEngine::IMenuPartInit,
                           public ZuvoEngine::IMenuPartOpenStart,
                           public ZuvoEngine::IMenuPartCloseEnd {
 public:
  void InitMenuPart() override {}
  void OnMenuOpenStart() override {}
  void OnMenuCloseEnd() override {}

 protected:
  CTapToContinueBase() = default;
};

}  // namespace Cobaltfern
