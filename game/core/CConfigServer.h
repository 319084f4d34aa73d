#pragma once
// Every network address the game uses, in one asset (assets/Resources/Configs/Inspector/
// ConfigServer.json), which the command line can overlay with a file of its own
// (--network-config FILE, the same members): the connection check's addresses, the page that
// proves connectivity, and the game server's content address, hosts and ports.
//
// The connection check and the server client are off unless switched on here: the shipped game
// never starts them, so a run touches no network unless told to.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/core/CScriptableSingleton.h"
#include "engine/services/server/CZuvoServer.h"

namespace Cobaltfern {

class CConfigServer : public ZuvoEngine::CScriptableSingleton<CConfigServer> {
 public:
  static constexpr const char* AssetPath = "Configs/Inspector";
  // Answers with a short text body over TLS, so "at least one byte received" can hold.
  static constexpr const char* DefaultCheckAddress = "https://detectportal.firefox.com/success.txt";

  // The connection check: run at start-up and repeated every `connectionCheckInterval` seconds.
  bool connectionCheck = false;
  float connectionCheckInterval = 10.0f;
  std::vector<std::string> webServers{DefaultCheckAddress};

  // The server client and the connectivity watcher: run once at start-up when switched on.
  bool serverClient = false;
  std::string networkAuthorityUrl = DefaultCheckAddress;
  ZuvoEngine::EServerType serverType = ZuvoEngine::EServerType::Master;
  bool localServer = false;
  std::string developHostNameOrAddress;
  int developPort = 0;
  std::string masterHostNameOrAddress;
  int masterPort = 0;
  int masterApprovalPort = 0;
  std::string cdnUrl;

  // The asset overlaid with the command line's file; the defaults above where neither says.
  static const CConfigServer& Current();
  // Reads the command line's file (before the run starts). False with the reason in `error` when
  // it cannot be read or a member has the wrong type.
  static bool UseFile(const std::string& path, std::string& error);
  // Drops the command line's file and the merged settings (tests).
  static void ResetForTests();
};

// Members present overwrite `out`; absent ones keep it. A member of the wrong type, an address
// that is not http or https, or a port outside 0..65535 throws.
void from_json(const nlohmann::json& j, CConfigServer& out);

}  // namespace Cobaltfern
