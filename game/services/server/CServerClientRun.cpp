/*
 * Creates a child object with the server client and the connectivity watcher when the settings ask
 * for it, and logs what they report. The requests start at once and their answers arrive in
 * callbacks that do nothing but log. The run component owns the watcher's listener and removes it
 * when destroyed.
 */
#include "game/services/server/CServerClientRun.h"

#include "engine/core/CConfigVersion.h"
#include "engine/services/server/CNetworkReachability.h"
#include "engine/services/server/CZuvoServer.h"
#include "game/core/CConfigServer.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

CServerClientRun* CServerClientRun::StartWhenSwitchedOn(platform::GameObject& parent) {
  const CConfigServer& settings = CConfigServer::Current();
  if (!settings.serverClient) return nullptr;
  platform::GameObject* object = platform::GameObject::Create("ServerClient", &parent.transform());
  auto* run = object->AddComponent<CServerClientRun>();

  auto* server = object->AddComponent<ZuvoEngine::CZuvoServer>();
  const ZuvoEngine::CConfigVersion* version = ZuvoEngine::CConfigVersion::Instance();
  // Has to come before the two requests, since it hands the client its hosts and ports. Without a
  // version config the version is an empty string.
  server->Init(version != nullptr ? version->Version() : std::string(), settings.serverType, settings.localServer,
               settings.developHostNameOrAddress, settings.developPort, settings.masterHostNameOrAddress,
               settings.masterPort, settings.masterApprovalPort, settings.cdnUrl);
  // The config request is a routine that must be started, here on the run component, while the
  // status request below is a plain call.
  run->StartRoutine(server->GetServerConfig(
      [](ZuvoEngine::CZuvoServer::EErrorState state, const std::optional<ZuvoEngine::CServerConfig>& config) {
        platform::Log::Info("Server config: {}{}{}", ZuvoEngine::CZuvoServer::ErrorStateName(state),
                            config ? ", " : "", config ? config->ToString() : std::string());
      }));
  server->GetServerStatus([](bool succeeded, bool status) {
    platform::Log::Info("Server status: request {}, status {}", succeeded ? "succeeded" : "failed", status);
  });

  auto* watcher = object->AddComponent<ZuvoEngine::CNetworkReachability>();
  watcher->NetworkAuthorityUrl = settings.networkAuthorityUrl;
  // Registered under the run component, the same key OnDestroyed uses to take it off again.
  watcher->OnStatusChanged.AddListener(ZuvoEngine::CListener<bool>(run, [](bool online) {
    platform::Log::Info("Network status: {}", online ? "online" : "offline");
  }));
  return run;
}

void CServerClientRun::OnDestroyed() {
  if (auto* watcher = gameObject().GetComponent<ZuvoEngine::CNetworkReachability>()) {
    watcher->OnStatusChanged.RemoveListener(ZuvoEngine::CListener<bool>::Key(this));
  }
}

}  // namespace Cobaltfern
