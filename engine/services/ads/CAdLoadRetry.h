#pragma once
// Paces the reloads of an ad that failed to load: the first retry after 1 s, each further one
// after twice the wait before, at most 60 s; a successful load starts over. A load that fails
// for good (no ad network, no fill) so costs one request a minute instead of one a frame.
// Main thread only.

#include <functional>
#include <memory>

namespace ZuvoEngine {

class CAdLoadRetry {
 public:
  static constexpr double kFirstDelaySeconds = 1.0;
  static constexpr double kMaxDelaySeconds = 60.0;

  CAdLoadRetry();
  ~CAdLoadRetry();
  CAdLoadRetry(const CAdLoadRetry&) = delete;
  CAdLoadRetry& operator=(const CAdLoadRetry&) = delete;

  // Runs `load` after the next wait (of unscaled time); a retry already waiting is replaced.
  void Schedule(std::function<void()> load);
  void Succeeded() { nextDelay = kFirstDelaySeconds; }
  // Drops a waiting retry.
  void Cancel();
  double NextDelaySeconds() const { return nextDelay; }

 private:
  std::shared_ptr<int> generation;  // a retry runs only while its generation is current
  double nextDelay = kFirstDelaySeconds;
};

}  // namespace ZuvoEngine
