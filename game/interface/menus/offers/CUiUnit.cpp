/*
 * Fills one unit card from the content tables. Init stores the table and passes it to the badge
 * and both statistics, so it has to run before Repaint, which sends one unit to the picture and to
 * those parts. A child that the template left unset is skipped.
 */
#include "game/interface/menus/offers/CUiUnit.h"

#include "game/core/CBaseGame.h"
#include "game/core/CConfigUnit.h"
#include "game/core/CResources.h"
#include "game/interface/tooltip/UnitPictures.h"
#include "game/interface/widgets/CUiStatistic.h"
#include "game/interface/widgets/CUiTier.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

void CUiUnit::Init() { Init(CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources()); }

void CUiUnit::Init(const CResources* table) {
  resources = table;
  icon.Init();
  if (CUiTier* badge = tier.Get()) badge->Init(resources);
  if (CUiStatistic* statistic = attack.Get()) statistic->Init(resources);
  if (CUiStatistic* statistic = health.Get()) statistic->Init(resources);
}

void CUiUnit::Repaint(EUnit unit, bool hidden) {
  shown = unit;
  SetIcon(unit, hidden);
  if (CUiTier* badge = tier.Get()) badge->Set(unit);
  if (CUiStatistic* statistic = attack.Get()) statistic->Set(unit, hidden);
  if (CUiStatistic* statistic = health.Get()) statistic->Set(unit, hidden);
}

// Without a record for the unit the earlier sprite stays, while the colour is still applied.
void CUiUnit::SetIcon(EUnit unit, bool hidden) {
  const CConfigUnit* record = resources != nullptr ? resources->Units().GetConfig(unit) : nullptr;
  if (record != nullptr && icon.Image() != nullptr) {
    // The code-drawn pictures serve both sizes: the record's picture and icon are one drawing.
    icon.SetSprite(UnitPictures::Of(*record));
  }
  // The colour tints the sprite: black leaves only its outline to recognise, white shows it
  // unchanged and also undoes an earlier hidden state.
  icon.SetColor(hidden ? platform::Color(0.0f, 0.0f, 0.0f, 1.0f) : platform::Color(1.0f), true);
}

platform::ui::RectTransform* CUiUnit::ParticleSource() const {
  platform::ui::Image* image = icon.Image();
  return image != nullptr ? &image->rectTransform() : nullptr;
}

}  // namespace Cobaltfern
