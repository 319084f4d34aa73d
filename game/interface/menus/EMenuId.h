#pragma once
// The game's menu ids: the value is the id the menu framework registers the menu under.

#include <cstdint>

namespace Cobaltfern {

enum class EMenuId : std::int32_t {
  None = 0,
  Arena = 2,
  UnlockedUnit = 9,
  Settings = 10,
  RateUs = 11,
  ArenaWheel = 12,
  EarnExtraUnits = 14,
  BonusIncome = 15,  // no menu; never opened
  UnitForFree = 16,
  BossShowcase = 22,
  BasicDialog = 23,
  CrossPromo = 27,
  BossIncoming = 28,
};

constexpr int ToId(EMenuId id) { return static_cast<int>(id); }

}  // namespace Cobaltfern
