#pragma once
// Name look-up: host names to IP addresses (getaddrinfo) on a worker thread, so the main thread
// never blocks on a resolver. The main thread polls `IsDone()`. Tests set an override that
// answers every look-up without any resolver.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

class HostLookup {
 public:
  struct State;

  HostLookup() = default;
  explicit HostLookup(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool valid() const { return static_cast<bool>(state_); }
  bool IsDone() const;
  // Once done: true when at least one address was found.
  bool Succeeded() const;
  // Once done: the addresses in text form ("127.0.0.1", "::1"), IPv4 first.
  const std::vector<std::string>& Addresses() const;
  // Once done and failed: why.
  const std::string& Error() const;

 private:
  std::shared_ptr<State> state_;
};

namespace Dns {

// Resolves a host name or a numeric address.
HostLookup Resolve(std::string host);
// Resolves this device's own host name (the device's own host entry).
HostLookup ResolveOwnHost();

// Answers look-ups instead of the resolver: the addresses, or nothing for a name that does not
// resolve. The own host is looked up under the name "" (an empty host). Cleared with nullptr.
using Override = std::function<std::optional<std::vector<std::string>>(std::string_view host)>;
void SetOverride(Override override);

}  // namespace Dns

}  // namespace platform::net
