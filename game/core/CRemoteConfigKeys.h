/*
 * A single X-macro list pairs each key name with its number, and COBALTFERN_ENUM builds
 * ERemoteConfigKey from it.
 */
#pragma once
// Keys of the game's remote-configuration values.

#include "game/core/EnumTable.h"

namespace Cobaltfern {

// Numbers are explicit and have gaps (6 to 100, 103 to 110), so they cannot serve as table
// indexes.
#define COBALTFERN_EREMOTECONFIGKEY(X)                                                        \
  X(None, 0) X(InterestAd, 1) X(BannerAd, 2) X(AnalyticsSampleChance, 3) X(GameMinVersion, 4) \
      X(InterestStartLevel, 5) X(InternetRequired, 6) X(GameDifficulty, 100)                  \
          X(RoundDefeatFacilitation, 101) X(ArenaWheelSpeed, 102) X(GameSpeed, 103)           \
              X(RateUsMenu, 110) X(NativeRateUs, 111)
COBALTFERN_ENUM(ERemoteConfigKey, COBALTFERN_EREMOTECONFIGKEY)

}  // namespace Cobaltfern
