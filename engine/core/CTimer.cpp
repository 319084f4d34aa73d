#include "engine/core/CTimer.h"

#include <algorithm>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace ZuvoEngine {

namespace {
float ClockNow(bool useTimescale) {
  return useTimescale ? platform::Time::time() : platform::Time::unscaledTime();
}
}  // namespace

CTimer::SQueuedAction::SQueuedAction(std::function<void()> pAction, float pDelay, bool pUseTimescale)
    : Action(std::move(pAction)), ExecutionTime(ClockNow(pUseTimescale) + pDelay), UseTimescale(pUseTimescale) {}

CTimer::CTimer() {
  // Room for a battle's worth of timers, so that queueing and running them takes none.
  actions.reserve(RoomForTimers);
  spareNodes.reserve(RoomForTimers);
  // Idle until something is queued.
  SetEnabled(false);
}

void CTimer::OnCreated() { RefreshEnabled(); }

platform::Guid CTimer::AddTimer(std::function<void()> pAction, float pDelay, bool useTimescale) {
  platform::Guid id = platform::Guid::NewGuid();
  while (actions.contains(id)) id = platform::Guid::NewGuid();
  SQueuedAction entry(std::move(pAction), pDelay, useTimescale);
  entry.sequence = nextSequence++;
  if (spareNodes.empty()) {
    actions.emplace(id, std::move(entry));
  } else {
    Actions::node_type node = std::move(spareNodes.back());
    spareNodes.pop_back();
    node.key() = id;
    node.mapped() = std::move(entry);
    actions.insert(std::move(node));
  }
  SetEnabled(true);
  return id;
}

void CTimer::Recycle(Actions::iterator it) {
  Actions::node_type node = actions.extract(it);
  node.mapped().Action = nullptr;
  spareNodes.push_back(std::move(node));
}

void CTimer::StopTimer(std::optional<platform::Guid> pGuid) {
  if (!pGuid) return;
  if (const auto it = actions.find(*pGuid); it != actions.end()) Recycle(it);
  RefreshEnabled();
}

float CTimer::GetRemainingTime(const platform::Guid& pGuid) const {
  const auto it = actions.find(pGuid);
  if (it == actions.end()) return 0.0f;
  const SQueuedAction& entry = it->second;
  return std::max(0.0f, entry.ExecutionTime - ClockNow(entry.UseTimescale));
}

void CTimer::Clear() {
  actions.clear();
  SetEnabled(false);
}

void CTimer::OnUpdate() {
  const float scaledNow = platform::Time::time();
  const float unscaledNow = platform::Time::unscaledTime();

  actionsToExecute.Clear();
  for (const auto& [id, entry] : actions) {
    const float now = entry.UseTimescale ? scaledNow : unscaledNow;
    if (now >= entry.ExecutionTime) actionsToExecute.Add(id, true);
  }
  // Due actions run in the order they were added (the map itself has no order). Sorting in
  // place allocates nothing; a frame rarely has more than a few due.
  const int due = actionsToExecute.Count();
  for (int i = 1; i < due; ++i) {
    const platform::Guid moving = actionsToExecute[i];
    const std::uint64_t key = actions.at(moving).sequence;
    int j = i - 1;
    while (j >= 0 && actions.at(actionsToExecute[j]).sequence > key) {
      actionsToExecute[j + 1] = actionsToExecute[j];
      --j;
    }
    actionsToExecute[j + 1] = moving;
  }

  const platform::Ref<CTimer> self(this);
  for (int i = 0; i < due; ++i) {
    const auto it = actions.find(actionsToExecute[i]);
    // An earlier callback of this frame may have stopped it.
    if (it == actions.end()) continue;
    // The entry leaves the queue before its callback runs: the callback may add timers (which
    // would move entries in the map), and one that throws must not run again every frame.
    std::function<void()> action = std::move(it->second.Action);
    Recycle(it);
    // A throw leaves this step (the frame loop logs it); the due entries not yet run stay queued
    // and run in a later frame.
    if (action) action();
    if (!self) return;  // the callback destroyed this timer, and its queue with it
  }
  RefreshEnabled();
}

}  // namespace ZuvoEngine
