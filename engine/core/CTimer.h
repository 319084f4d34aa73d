#pragma once
// Delayed actions in game time, run on the main thread by one scene component. The component is
// enabled only while something is queued, so it costs nothing when idle. Entries that ran or were
// stopped keep their storage for later timers, so a timer added once warm allocates nothing
// (an action whose callable fits std::function's own buffer, such as a lambda with a pointer).

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/CNonAllocArray.h"
#include "platform/core/Component.h"
#include "platform/core/Guid.h"

namespace ZuvoEngine {

class CTimer : public platform::Component {
 public:
  // One delayed action: due when the chosen clock reaches ExecutionTime.
  struct SQueuedAction {
    SQueuedAction(std::function<void()> pAction, float pDelay, bool pUseTimescale);

    std::function<void()> Action;
    float ExecutionTime = 0.0f;  // seconds on the clock below
    bool UseTimescale = true;    // true: scaled game time; false: unscaled real time
    // Order of adding, so actions due in the same frame run in the order they were added.
    std::uint64_t sequence = 0;
  };

  CTimer();

  // Queues `pAction` to run once `pDelay` seconds have passed on the chosen clock. It runs in a
  // frame step, never inside this call (even with a delay of 0). Returns the id for StopTimer.
  platform::Guid AddTimer(std::function<void()> pAction, float pDelay, bool useTimescale);
  // Removes the timer with that id, if queued. No id: nothing happens.
  void StopTimer(std::optional<platform::Guid> pGuid);
  // Seconds until the timer is due (at least 0); 0 when no timer has the id.
  float GetRemainingTime(const platform::Guid& pGuid) const;
  void Clear();
  bool IsRunning() const { return enabled(); }

 protected:
  void OnCreated() override;
  void OnUpdate() override;

 private:
  void RefreshEnabled() { SetEnabled(!actions.empty()); }

  using Actions = std::unordered_map<platform::Guid, SQueuedAction>;
  // Takes the entry out of the queue, keeping its storage for the next timer.
  void Recycle(Actions::iterator it);

  Actions actions;
  std::vector<Actions::node_type> spareNodes;
  static constexpr int RoomForTimers = 64;
  CStructNonAllocArray<platform::Guid> actionsToExecute{RoomForTimers};  // ids due this frame, reused
  std::uint64_t nextSequence = 0;
};

}  // namespace ZuvoEngine
