#pragma once
// Starts the attribution service for the player: a component of the game root.

#include <string>

#include "platform/core/Component.h"

namespace Cobaltfern {

class CSingular : public platform::Component {
 public:
  // Starts the attribution SDK, then gives it the player's id.
  void Init(const std::string& playerId);
};

}  // namespace Cobaltfern
