#pragma once
// The game carries the server client and the connectivity watcher but does not play online.
// When the settings switch them on (CConfigServer "serverClient"), start-up creates both under the
// game root ("ServerClient"): the client asks once for the game server's address and status, the
// watcher follows the connection for the rest of the run, and every outcome is logged.

#include "platform/core/Object.h"

namespace Cobaltfern {

class CServerClientRun : public platform::Component {
 public:
  // Creates the object under `parent` and starts both when the settings say so; else nothing.
  static CServerClientRun* StartWhenSwitchedOn(platform::GameObject& parent);

 protected:
  void OnDestroyed() override;
};

}  // namespace Cobaltfern
