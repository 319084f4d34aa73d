#pragma once
// Whether the device can reach a network at all, as the phone's reachability flag: none, through
// the carrier's data network, or through a local network. On the desktop a network interface
// that is up, not the loopback and holds an address counts as a local network (a mobile
// broadband interface as the carrier). The interfaces are read (getifaddrs) on a worker once a
// second; `Current()` returns the latest reading without blocking. Tests set an override.

#include <optional>

namespace platform::net {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

const char* NetworkReachabilityName(NetworkReachability reachability);

namespace Reachability {

NetworkReachability Current();
// Fixes the flag for tests; std::nullopt goes back to reading the interfaces.
void SetOverride(std::optional<NetworkReachability> value);
// Reads the interfaces now, on the calling thread.
NetworkReachability ReadInterfaces();

}  // namespace Reachability

}  // namespace platform::net
