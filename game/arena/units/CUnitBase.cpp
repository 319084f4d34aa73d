// The board side of a unit: its set-up, the pool hooks, its side, its place on the board and the
// saved record it stands for. The battle side lives in CUnitBaseBattle.cpp.

#include "game/arena/units/CUnitBase.h"

#include "game/arena/units/CUnitMaterial.h"

namespace Cobaltfern {

void CUnitBase::Init(IUnitBattleContext* context, const CConfigUnit* record, int pIndex) {
  manager = context;
  config = record;
  index = pIndex;
  blackboard = CUnitBlackboard{};
  InitBattle();
  initialised = true;
}

void CUnitBase::OnEnqueue() {
  Release();
  gameObject().SetActive(false);
}

void CUnitBase::OnDequeue() {
  blackboard.IsActive = true;
  gameObject().SetActive(true);
}

void CUnitBase::SetPosition(const glm::vec3& position) {
  blackboard.Position = position;
  blackboard.PositionCenter = position + glm::vec3(0.0f, positionOffset, 0.0f);
  transform().SetPosition(position);
}

void CUnitBase::SetRotation(const glm::quat& rotation) { transform().SetRotation(rotation); }

void CUnitBase::SetTeam(ETeam team) {
  blackboard.Team = team;
  if (material) material->SetTeam(team);
}

SUnit CUnitBase::GetPlayerData() const {
  return SUnit::OnBoard(config != nullptr ? config->Id() : EUnit::None, blackboard.Team, blackboard.PositionGrid);
}

SUnit CUnitBase::GetPlayerData(glm::ivec2 inventory) const {
  return SUnit(config != nullptr ? config->Id() : EUnit::None, blackboard.Team, {0, 0}, inventory);
}

}  // namespace Cobaltfern
