/*
 * Waits are never recalled: Schedule and Cancel advance a shared counter, and a delayed load with
 * an older number does nothing.
 */
#include "engine/services/ads/CAdLoadRetry.h"

#include <algorithm>

#include "platform/core/Task.h"

namespace ZuvoEngine {

CAdLoadRetry::CAdLoadRetry() : generation(std::make_shared<int>(0)) {}

CAdLoadRetry::~CAdLoadRetry() { Cancel(); }

void CAdLoadRetry::Schedule(std::function<void()> load) {
  const int mine = ++*generation;
  std::weak_ptr<int> current = generation;
  platform::Tasks::Delay(nextDelay).OnDone([current, mine, load = std::move(load)] {
    const std::shared_ptr<int> alive = current.lock();
    if (alive && *alive == mine && load) load();
  });
  // The waits run 1, 2, 4, 8, 16, 32 and then 60 s.
  nextDelay = std::min(nextDelay * 2.0, kMaxDelaySeconds);
}

void CAdLoadRetry::Cancel() { ++*generation; }

}  // namespace ZuvoEngine
