/*
 * Ties the attribution SDK to the player, starting it before passing the id.
 */
#include "game/services/CSingular.h"

#include "platform/sdk/Attribution.h"

namespace Cobaltfern {

void CSingular::Init(const std::string& playerId) {
  platform::sdk::Attribution::Start();
  platform::sdk::Attribution::SetCustomUserId(playerId);
}

}  // namespace Cobaltfern
