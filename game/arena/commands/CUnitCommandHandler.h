#pragma once
// A unit's command bus. Add marks a command active, files it and reports it; the unit's executor
// runs it within that report and sets it to Success, which takes it off and reports it again.
// So a command is active only during its own Add and the bus holds no queue between frames.
// Other listeners (the material effects) see both reports.

#include <array>
#include <vector>

#include "engine/core/CEvent.h"
#include "game/arena/commands/CUnitCommand.h"

namespace Cobaltfern {

class CUnitCommandHandler {
 public:
  static constexpr int ListCapacity = 5;

  // Every list gets its room when the unit is made, so commands in battle allocate nothing.
  CUnitCommandHandler() {
    for (auto& list : activeCommandsDb) list.reserve(ListCapacity);
  }
  CUnitCommandHandler(const CUnitCommandHandler&) = delete;
  CUnitCommandHandler& operator=(const CUnitCommandHandler&) = delete;

  void Add(CUnitCommand* command);
  void Remove(CUnitCommand* command);
  // Forgets the active commands (no report): the unit goes back to its pool.
  void Release();
  // Removes every listener and forgets the active commands: the unit is destroyed.
  void Dispose();

  // The commands of that type now active (empty between commands).
  const std::vector<CUnitCommand*>& ActiveCommands(EUnitCommandType type) const;
  int ActiveCount() const;

  ZuvoEngine::CEvent<CUnitCommand*> OnUnitCommand;

 private:
  static constexpr int TypeCount = static_cast<int>(EUnitCommandType::Ability) + 1;
  std::array<std::vector<CUnitCommand*>, TypeCount> activeCommandsDb;
};

}  // namespace Cobaltfern
