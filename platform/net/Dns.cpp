/*
 * Turns a host name into address strings away from the calling thread. A look-up is one shared
 * State: Start fills in the request, then either answers it at once (an override is set, or the
 * name is empty) or queues it for the single Resolver thread, which calls getaddrinfo and fills in
 * addresses or error. The handle reads those two fields only once done is seen, stored with
 * release and loaded with acquire, so no lock guards them.
 */
#include "platform/net/Dns.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::net {

// Owned jointly by the handle and the queue, so dropping the handle during a look-up leaves the
// resolver a live object to write into.
struct HostLookup::State {
  std::string host;
  bool ownHost = false;
  std::atomic<bool> done{false};
  std::vector<std::string> addresses;
  std::string error;
};

namespace {

// The accessors return references, so an empty or unfinished handle needs objects of static
// lifetime to refer to.
const std::vector<std::string> kNoAddresses;
const std::string kEmpty;

std::mutex gOverrideMutex;
Dns::Override gOverride;

void ResolveNow(HostLookup::State& state) {
  std::string host = state.host;
  if (state.ownHost) {
    // Zeroed, with the last byte withheld from gethostname, so a name cut to 255 characters still
    // ends in a null.
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0) {
      state.error = "This device has no host name";
      return;
    }
    host = name;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type getaddrinfo may list one address once per type; the search further down
  // drops what duplicates remain.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (code != 0) {
    state.error = ::gai_strerror(code);
    return;
  }
  std::vector<std::string> v4;
  std::vector<std::string> v6;
  for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    if (entry->ai_family == AF_INET) {
      const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) != nullptr) v4.emplace_back(text);
    } else if (entry->ai_family == AF_INET6) {
      const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
      if (::inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof(text)) != nullptr) v6.emplace_back(text);
    }
  }
  ::freeaddrinfo(list);
  for (auto* family : {&v4, &v6}) {
    for (auto& address : *family) {
      if (std::find(state.addresses.begin(), state.addresses.end(), address) == state.addresses.end()) {
        state.addresses.push_back(std::move(address));
      }
    }
  }
  if (state.addresses.empty()) state.error = "No address found";
}

// One thread answers the look-ups in order; started on the first one. At exit it is told to stop
// and left to end by itself, so a resolver that hangs on a name cannot hold up the game's exit:
// the queue it works on is shared with it, not owned by this object.
class Resolver {
 public:
  static Resolver& Get() {
    static Resolver resolver;
    return resolver;
  }

  void Submit(std::shared_ptr<HostLookup::State> state) {
    {
      std::lock_guard lock(shared_->mutex);
      if (!started_) {
        started_ = true;
        // The lambda holds its own reference to Shared and nothing of the Resolver, so the
        // detached thread can outlast this object.
        std::thread([shared = shared_] { Run(*shared); }).detach();
      }
      shared_->queue.push_back(std::move(state));
    }
    shared_->condition.notify_one();
  }

  ~Resolver() {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stop = true;
      // The thread returns on stop without draining the queue, so waiting look-ups are finished
      // here or their pollers would never see done. The one being resolved has already left the
      // queue.
      for (auto& state : shared_->queue) {
        state->error = "Look-up stopped";
        state->done.store(true, std::memory_order_release);
      }
      shared_->queue.clear();
    }
    shared_->condition.notify_one();
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable condition;
    std::deque<std::shared_ptr<HostLookup::State>> queue;
    bool stop = false;
  };

  static void Run(Shared& shared) {
    while (true) {
      std::shared_ptr<HostLookup::State> state;
      {
        std::unique_lock lock(shared.mutex);
        shared.condition.wait(lock, [&] { return shared.stop || !shared.queue.empty(); });
        if (shared.stop) return;
        state = std::move(shared.queue.front());
        shared.queue.pop_front();
      }
      // Runs with the mutex released, so a slow name does not block Submit on the caller's thread.
      ResolveNow(*state);
      state->done.store(true, std::memory_order_release);
    }
  }

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool started_ = false;  // under shared_->mutex
};

HostLookup Start(std::string host, bool ownHost) {
  auto state = std::make_shared<HostLookup::State>();
  state->host = std::move(host);
  state->ownHost = ownHost;
  // Copied under the lock and called outside it, so an override may itself call SetOverride
  // without deadlock.
  Dns::Override override;
  {
    std::lock_guard lock(gOverrideMutex);
    override = gOverride;
  }
  // Comes before the empty-name check, so an override also answers empty names. No value and an
  // empty list end in the same error.
  if (override) {
    if (auto addresses = override(state->ownHost ? std::string_view() : std::string_view(state->host))) {
      state->addresses = std::move(*addresses);
    }
    if (state->addresses.empty()) state->error = "Name or service not known";
    state->done.store(true, std::memory_order_release);
    return HostLookup(std::move(state));
  }
  if (!ownHost && state->host.empty()) {
    state->error = "No host name given";
    state->done.store(true, std::memory_order_release);
    return HostLookup(std::move(state));
  }
  Resolver::Get().Submit(state);
  return HostLookup(std::move(state));
}

}  // namespace

// An empty handle counts as done, which ends a polling loop, yet Succeeded is false for it.
bool HostLookup::IsDone() const { return !state_ || state_->done.load(std::memory_order_acquire); }

bool HostLookup::Succeeded() const { return IsDone() && state_ && !state_->addresses.empty(); }

const std::vector<std::string>& HostLookup::Addresses() const {
  return IsDone() && state_ ? state_->addresses : kNoAddresses;
}

const std::string& HostLookup::Error() const { return IsDone() && state_ ? state_->error : kEmpty; }

namespace Dns {

HostLookup Resolve(std::string host) { return Start(std::move(host), false); }

HostLookup ResolveOwnHost() { return Start({}, true); }

void SetOverride(Override override) {
  std::lock_guard lock(gOverrideMutex);
  gOverride = std::move(override);
}

}  // namespace Dns

}  // namespace platform::net
