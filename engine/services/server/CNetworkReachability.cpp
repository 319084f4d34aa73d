/*
 * Decides the status from the frame update: an unreachable network turns it off at once, otherwise
 * a timed page fetch settles it. Both ways end in SetStatus, which raises the event only on a
 * change.
 */
#include "engine/services/server/CNetworkReachability.h"

#include "platform/core/Time.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebRequest.h"

namespace ZuvoEngine {

void CNetworkReachability::OnUpdate() {
  if (platform::net::Reachability::Current() == platform::net::NetworkReachability::NotReachable) {
    SetStatus(false);
    return;
  }
  const float now = static_cast<float>(platform::Time::realtimeSinceStartup());
  // Status starts true and the last request time 0, so the first fetch waits until the clock
  // passes 10 s.
  if (now - lastRequestTime > (status ? OnlineInterval : OfflineInterval)) {
    lastRequestTime = now;
    if (checkRoutine) StopRoutine(checkRoutine);
    checkRoutine = StartRoutine(CheckRoutine());
  }
}

platform::Routine CNetworkReachability::CheckRoutine() {
  platform::net::WebRequestOptions options;
  options.timeoutSeconds = RequestTimeout;
  options.maxBytes = 256 * 1024;
  platform::net::WebRequest request = platform::net::WebRequest::Get(NetworkAuthorityUrl, options);
  co_await platform::WaitUntil{[&request] { return request.IsDone(); }};
  SetStatus(request.Error().empty());
  checkRoutine = {};
}

void CNetworkReachability::SetStatus(bool value) {
  if (value == status) return;
  // Stored before the event, so a listener that calls Status() reads the new value.
  status = value;
  OnStatusChanged.Invoke(value);
}

}  // namespace ZuvoEngine
