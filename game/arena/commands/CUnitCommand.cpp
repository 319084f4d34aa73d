/*
 * Implements the command's status change together with the bus that files commands by type. The
 * two call each other: Add reports an active command, a listener may finish it through SetStatus,
 * and that calls Remove, which reports it again inside the first report.
 */
#include "game/arena/commands/CUnitCommand.h"

#include <fmt/format.h>

#include "game/arena/commands/CUnitCommandHandler.h"
#include "game/arena/units/CUnitBase.h"

namespace Cobaltfern {

std::string CUnitCommand::ToString() const { return fmt::format("{0} {1}", ClassName(), Status); }

// The status is written before Remove, so listeners to the second report already see the final
// value. Without a unit only the status changes.
void CUnitCommand::SetStatus(EUnitCommandState status) {
  Status = status;
  if ((status == EUnitCommandState::Success || status == EUnitCommandState::Failed) && Unit != nullptr) {
    Unit->CommandHandler().Remove(this);
  }
}

void CUnitCommandHandler::Add(CUnitCommand* command) {
  if (command == nullptr) return;
  command->Status = EUnitCommandState::Active;
  const int type = static_cast<int>(command->Type());
  // A type outside the table is not filed, yet it is still reported below.
  if (type >= 0 && type < TypeCount) {
    std::vector<CUnitCommand*>& list = activeCommandsDb[static_cast<std::size_t>(type)];
    if (list.capacity() == 0) list.reserve(ListCapacity);
    list.push_back(command);
  }
  OnUnitCommand.Invoke(command);
}

void CUnitCommandHandler::Remove(CUnitCommand* command) {
  if (command == nullptr) return;
  const int type = static_cast<int>(command->Type());
  if (type >= 0 && type < TypeCount) {
    std::vector<CUnitCommand*>& list = activeCommandsDb[static_cast<std::size_t>(type)];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == command) {
        list.erase(it);
        break;
      }
    }
  }
  // Reported even when the command was not in its list; Remove itself leaves the status alone.
  OnUnitCommand.Invoke(command);
}

void CUnitCommandHandler::Release() {
  for (auto& list : activeCommandsDb) list.clear();
}

void CUnitCommandHandler::Dispose() {
  OnUnitCommand.RemoveAllListeners();
  Release();
}

// An out-of-range type gets a shared empty list, so the returned reference is valid for any value.
const std::vector<CUnitCommand*>& CUnitCommandHandler::ActiveCommands(EUnitCommandType type) const {
  static const std::vector<CUnitCommand*> none;
  const int index = static_cast<int>(type);
  if (index < 0 || index >= TypeCount) return none;
  return activeCommandsDb[static_cast<std::size_t>(index)];
}

int CUnitCommandHandler::ActiveCount() const {
  int n = 0;
  for (const auto& list : activeCommandsDb) n += static_cast<int>(list.size());
  return n;
}

}  // namespace Cobaltfern
