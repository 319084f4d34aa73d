/*
 * Classifies the network by walking the system's interface list, where a local interface outranks
 * a carrier one. Current answers from atomics: the override if one is set, otherwise the last
 * reading stored by the Watcher thread. The first question without an override creates the
 * Watcher, which takes one reading on the calling thread before its own thread starts.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

namespace platform::net {

namespace {

// Lies outside the enum's 0 to 2, so one atomic holds both "no override" and the value.
constexpr int kNoOverride = -1;
std::atomic<int> gOverride{kNoOverride};

bool IsCarrierInterface(std::string_view name) {
  for (std::string_view prefix : {"wwan", "rmnet", "ppp", "wwp"}) {
    // substr stops at the end of a short name, so "pp" merely compares unequal to "ppp". "wwan0"
    // matches, "wlan0" does not.
    if (name.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

// Reads the interfaces once a second on its own thread; started on the first question.
class Watcher {
 public:
  static Watcher& Get() {
    static Watcher watcher;
    return watcher;
  }

  NetworkReachability Latest() const { return static_cast<NetworkReachability>(latest_.load()); }

  ~Watcher() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    condition_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  // Reading before the thread exists means Latest has a real value from the start.
  Watcher() : latest_(static_cast<int>(Reachability::ReadInterfaces())) {
    thread_ = std::thread([this] { Run(); });
  }

  void Run() {
    std::unique_lock lock(mutex_);
    // wait_for returns false after a second without stop_, which leads to a reading, and true once
    // stop_ is set. The lock is dropped while reading so the destructor can set stop_ meanwhile.
    while (!condition_.wait_for(lock, std::chrono::seconds(1), [&] { return stop_; })) {
      lock.unlock();
      latest_.store(static_cast<int>(Reachability::ReadInterfaces()));
      lock.lock();
    }
  }

  std::atomic<int> latest_;
  std::mutex mutex_;
  std::condition_variable condition_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

namespace Reachability {

NetworkReachability ReadInterfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool local = false;
  bool carrier = false;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_name == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    // The list has an entry per address, link-layer ones included; an interface counts only
    // through an IP address.
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = entry->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    if (IsCarrierInterface(entry->ifa_name)) {
      carrier = true;
    } else {
      local = true;
    }
  }
  ::freeifaddrs(list);
  if (local) return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::NotReachable;
}

NetworkReachability Current() {
  const int value = gOverride.load();
  if (value != kNoOverride) return static_cast<NetworkReachability>(value);
  return Watcher::Get().Latest();
}

void SetOverride(std::optional<NetworkReachability> value) {
  gOverride.store(value ? static_cast<int>(*value) : kNoOverride);
}

}  // namespace Reachability

}  // namespace platform::net
