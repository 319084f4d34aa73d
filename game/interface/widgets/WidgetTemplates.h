#pragma once
// Builders of the number and unit widgets, for the menus that place them: each makes the
// widget's objects under a parent rectangle with the game's look and returns the widget, not yet
// initialised (its owner calls Init, as with every scene component).
//
// The coin particles: RegisterTemplates registers the object template of one flying coin (a
// spinning coin sheet with its pop, stay and flight curves); BuildCoinParticles makes the emitter
// that copies it. The emitter should sit above the rest of the interface, stretched over the
// screen, so the coins fly over everything.

#include <glm/vec2.hpp>

#include "game/core/Enums.h"

namespace platform::ui {
class RectTransform;
}

namespace ZuvoEngine {
class CUiSheetParticleModule;
}

namespace Cobaltfern {

class CUiCurrency;
class CUiStatistic;
class CUiTier;
class CUiTierFast;
class CUiUnitType;

namespace WidgetTemplates {

inline constexpr const char* CoinParticlePath = "UiParticles/Coin";

// Registers the coin particle's object template (once; later calls do nothing new).
void RegisterTemplates();

// "CoinParticles": an emitter of coin particles stretched over `parent`.
ZuvoEngine::CUiSheetParticleModule* BuildCoinParticles(platform::ui::RectTransform& parent);

// "Currency": the coin icon and the amount (40 units, bold, white) in a 240 x 64 rectangle
// anchored at `anchor` of the parent and offset by `position`; the amount grows to the right.
CUiCurrency* BuildCurrencyCounter(platform::ui::RectTransform& parent, glm::vec2 anchor, glm::vec2 position,
                                  ECurrency currency = ECurrency::SoftCurrency);

// "Statistic<Type>": the statistic's icon and its value (28 units) in a 160 x 40 rectangle.
CUiStatistic* BuildStatistic(platform::ui::RectTransform& parent, EStatistic type, glm::vec2 anchor,
                             glm::vec2 position);

// "Tier": the type's badge with the rank's number on it.
CUiTier* BuildTier(platform::ui::RectTransform& parent, glm::vec2 anchor, glm::vec2 position);
// "TierFast": the badge of the type and rank in one sprite.
CUiTierFast* BuildTierFast(platform::ui::RectTransform& parent, glm::vec2 anchor, glm::vec2 position);
// "UnitType": the unit type's icon.
CUiUnitType* BuildUnitType(platform::ui::RectTransform& parent, glm::vec2 anchor, glm::vec2 position);

}  // namespace WidgetTemplates
}  // namespace Cobaltfern
