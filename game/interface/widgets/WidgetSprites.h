#pragma once
// The pictures of the game's number and unit widgets, drawn in code once and kept: the coin of
// the soft currency (as an icon and as a spinning sheet for the coins that fly), the statistic
// icons, the tier badges and the unit-type icons. Configuration records name their sprites by
// resources path ("Sprites/Currency/SoftCurrency_Icon_Small"); Find answers those paths.

#include <string_view>
#include <vector>

#include "game/core/Enums.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

namespace Cobaltfern::WidgetSprites {

inline constexpr platform::Color CoinGold{1.0f, 0.784f, 0.239f, 1.0f};  // #FFC83D
inline constexpr platform::Color TankOlive{0.42f, 0.50f, 0.23f, 1.0f};
inline constexpr platform::Color HelicopterSteel{0.37f, 0.49f, 0.60f, 1.0f};

// The number of frames of the spinning coin sheet.
inline constexpr int CoinSheetColumns = 8;

// The coin, in colour, 56 canvas units across at its native size.
const platform::Sprite& Coin();
// A row of CoinSheetColumns frames of the coin turning about its upright axis.
const platform::Sprite& CoinSheet();
// White icons, tinted by the statistic's colour: a heart (Health) and a crosshair (Attack).
const platform::Sprite& StatisticIcon(EStatistic statistic);
// A shield in the type's colour, with room for the rank's number on it.
const platform::Sprite& TierBadge(EUnitType type);
// The same shield with the rank's number drawn on it (ranks 1 to 10).
const platform::Sprite& TierBadge(EUnitType type, int rank);
// A white outline of a tank or a helicopter.
const platform::Sprite& UnitTypeIcon(EUnitType type);

// The badge sprites of CUiTier (one per unit type: tanks, helicopters) and of CUiTierFast (one
// per type and rank, ten per type, tanks first).
std::vector<platform::Sprite> TierSprites();
std::vector<platform::Sprite> TierFastSprites();

// The sprite a configuration record names; null when no picture is drawn for that path.
const platform::Sprite* Find(std::string_view path);

}  // namespace Cobaltfern::WidgetSprites
