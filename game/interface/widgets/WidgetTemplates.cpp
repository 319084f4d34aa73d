/*
 * Builds the number and unit widgets in code: each builder places a rectangle under the given
 * parent, adds the widget, and hands it the images and labels it works on. None of them calls the
 * widget's Init, so the caller does that before showing a value. Sprite lists are filled in the
 * order in which the widgets compute their indices. The flying coins work through a template
 * instead, registered once by path, from which an inactive model is made for the particle module.
 */
#include "game/interface/widgets/WidgetTemplates.h"

#include <string>

#include "engine/core/CSimplePool.h"
#include "engine/presentation/animation/CUiSheetParticle.h"
#include "engine/presentation/animation/CUiSheetParticleModule.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "engine/presentation/ui/CUiQuadImage.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/widgets/CUiCurrency.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/CUiStatistic.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern::WidgetTemplates {
namespace {

using platform::AnimationCurve;
using platform::Keyframe;
using platform::ui::RectTransform;

constexpr float kCoinSize = 44.0f;

AnimationCurve Curve(std::initializer_list<Keyframe> keys) { return AnimationCurve(std::vector<Keyframe>(keys)); }

// One coin: pops out of the earning's point, hovers, then speeds up toward the counter with a
// swerve that comes and goes, shrinking a little on the way.
void BuildCoinParticle(platform::GameObject& root) {
  RectTransform& rect = platform::ui::EnsureRectTransform(root);
  rect.SetSizeDelta(glm::vec2(kCoinSize));
  auto* particle = root.AddComponent<ZuvoEngine::CUiSheetParticle>();
  RectTransform& imageRect = MenuLook::Stretched("Image", rect);
  auto* image = imageRect.gameObject().AddComponent<ZuvoEngine::CUiQuadImage>();
  image->SetSprite(WidgetSprites::CoinSheet());
  // A coin in flight must not catch the pointer meant for what lies under it.
  image->raycastTarget = false;

  particle->usePerlin = true;
  particle->initialRotationMinMax = {-25.0f, 25.0f};
  particle->popDurationMinMax = {0.25f, 0.4f};
  particle->popTargetRotationMinMax = {0.0f, 0.0f};
  // Fully visible after 0.3 of the pop, while the scale below reaches full size at 0.6.
  particle->popAlphaCurves = {Curve({{0.0f, 0.0f, 0.0f, 4.0f}, {0.3f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f}})};
  particle->popScaleCurves = {Curve({{0.0f, 0.3f, 0.0f, 3.0f}, {0.6f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f}})};
  particle->popMoveSpeedCurves = {Curve({{0.0f, 0.0f, 0.0f, 2.2f}, {1.0f, 1.0f, 0.0f, 0.0f}}),
                                  Curve({{0.0f, 0.0f, 0.0f, 1.8f}, {1.0f, 1.0f, 0.2f, 0.2f}})};
  particle->stayDistanceMinMax = {60.0f, 150.0f};
  particle->popPerlinCurves = {AnimationCurve::Constant(0.0f, 1.0f, 0.3f)};
  particle->popPerlinMagnitude = 20.0f;
  particle->popPerlinSpeed = 1.5f;
  particle->stayTimeMinMax = {0.05f, 0.25f};
  particle->stayPerlinCurves = {AnimationCurve::Constant(0.0f, 1.0f, 0.3f)};
  particle->stayPerlinMagnitude = 20.0f;
  particle->stayPerlinSpeed = 1.5f;
  particle->moveDurationMinMax = {0.45f, 0.7f};
  // Starts almost at rest (slope 0.2) and arrives fast (slope 2.2), which gives the rush toward
  // the counter.
  particle->moveSpeedCurves = {Curve({{0.0f, 0.0f, 0.0f, 0.2f}, {1.0f, 1.0f, 2.2f, 0.0f}})};
  // The coin shrinks from 44 to 33 units on the way.
  particle->moveScaleCurves = {AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.75f)};
  // The swerve is zero at both ends and strongest halfway, so the coin still leaves and arrives on
  // its path.
  particle->movePerlinCurves = {Curve({{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, 0.0f}})};
  particle->movePerlinMagnitude = 160.0f;
  particle->movePerlinSpeed = 0.8f;
  // The column count has to match the frames drawn in the sheet. Eight frames at 16 per second
  // make one turn in half a second.
  particle->columns = WidgetSprites::CoinSheetColumns;
  particle->rows = 1;
  particle->rowToDisplay = 1;
  particle->fps = 16.0f;
}

RectTransform& Place(const std::string& name, RectTransform& parent, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position) {
  return MenuLook::Placed(name, parent, anchor, size, position);
}

// Puts the plain Image and the CMultiImageBase on one object. The position of a sprite in the list
// is the index the widgets pass to SetImage, so callers must keep to their order.
ZuvoEngine::CMultiImageBase* AddMultiImage(RectTransform& rect, std::vector<platform::Sprite> sprites) {
  auto* image = rect.gameObject().AddComponent<platform::ui::Image>();
  image->raycastTarget = false;
  auto* multi = rect.gameObject().AddComponent<ZuvoEngine::CMultiImageBase>();
  multi->sprites = std::move(sprites);
  return multi;
}

}  // namespace

// Registers the coin only when its path is still free, so repeated calls do nothing.
void RegisterTemplates() {
  if (!platform::Resources::HasTemplate(CoinParticlePath)) {
    platform::Resources::RegisterTemplate(CoinParticlePath, BuildCoinParticle);
  }
}

ZuvoEngine::CUiSheetParticleModule* BuildCoinParticles(RectTransform& parent) {
  // The template has to be registered before a model can be made from its path.
  RegisterTemplates();
  RectTransform& rect = MenuLook::Stretched("CoinParticles", parent);
  platform::GameObject* model = ZuvoEngine::CBaseObjectInstantiator::CreateTemplate(CoinParticlePath, &rect.transform());
  auto* module = rect.gameObject().AddComponent<ZuvoEngine::CUiSheetParticleModule>();
  if (model != nullptr) {
    module->template_ = model->GetComponent<ZuvoEngine::CUiSheetParticle>();
    // The model only serves as the module's pattern and stays inactive, so it does not show as a
    // coin of its own. Without a model the module is returned with no template set.
    model->SetActive(false);
  }
  return module;
}

CUiCurrency* BuildCurrencyCounter(RectTransform& parent, glm::vec2 anchor, glm::vec2 position, ECurrency currency) {
  RectTransform& rect = Place("Currency", parent, anchor, glm::vec2(240.0f, 64.0f), position);
  auto* counter = rect.gameObject().AddComponent<CUiCurrency>();
  counter->currency = currency;

  RectTransform& iconRect = Place("Icon", rect, glm::vec2(0.0f, 0.5f), glm::vec2(56.0f), glm::vec2(32.0f, 0.0f));
  auto* icon = iconRect.gameObject().AddComponent<platform::ui::Image>();
  icon->SetSprite(WidgetSprites::Coin());
  icon->raycastTarget = false;
  counter->icon = icon;

  // The position is the left edge plus half the width: 70 + 85 = 155, so the amount runs from 70
  // to 240, the counter's right edge.
  RectTransform& amountRect = Place("Amount", rect, glm::vec2(0.0f, 0.5f), glm::vec2(170.0f, 56.0f),
                                    glm::vec2(70.0f + 85.0f, 0.0f));
  platform::ui::Text* text = MenuLook::AddLabel(amountRect, 40.0f, true);
  text->alignment = platform::TextAlignment::MiddleLeft;
  // CUiNumber takes the label of its own object in Init, so it has to sit beside the text just
  // added.
  counter->label = amountRect.gameObject().AddComponent<CUiNumber>();
  return counter;
}

CUiStatistic* BuildStatistic(RectTransform& parent, EStatistic type, glm::vec2 anchor, glm::vec2 position) {
  RectTransform& rect = Place(std::string("Statistic").append(EnumName(type)), parent, anchor, glm::vec2(160.0f, 40.0f),
                              position);
  auto* statistic = rect.gameObject().AddComponent<CUiStatistic>();
  statistic->type = type;
  RectTransform& iconRect = Place("Icon", rect, glm::vec2(0.0f, 0.5f), glm::vec2(36.0f), glm::vec2(20.0f, 0.0f));
  // Health before Attack, because CUiStatistic shows the sprite at type - 1. Its Init also sets
  // the native size, so the 36-unit rectangle becomes the icon's 40.
  statistic->icon = AddMultiImage(iconRect, {WidgetSprites::StatisticIcon(EStatistic::Health),
                                             WidgetSprites::StatisticIcon(EStatistic::Attack)});
  // Starts at 46, right of the icon, and ends at 158 of the 160 units.
  RectTransform& valueRect = Place("Value", rect, glm::vec2(0.0f, 0.5f), glm::vec2(112.0f, 40.0f),
                                   glm::vec2(46.0f + 56.0f, 0.0f));
  platform::ui::Text* text = MenuLook::AddLabel(valueRect, 28.0f, true);
  text->alignment = platform::TextAlignment::MiddleLeft;
  statistic->label = valueRect.gameObject().AddComponent<CUiNumber>();
  return statistic;
}

CUiTier* BuildTier(RectTransform& parent, glm::vec2 anchor, glm::vec2 position) {
  RectTransform& rect = Place("Tier", parent, anchor, glm::vec2(48.0f, 54.0f), position);
  auto* tier = rect.gameObject().AddComponent<CUiTier>();
  tier->image = AddMultiImage(rect, WidgetSprites::TierSprites());
  RectTransform& labelRect = MenuLook::Stretched("Rank", rect);
  // Raised by 4 units because the shield narrows to a point at the bottom, so its broad part lies
  // above the middle.
  labelRect.SetAnchoredPosition(glm::vec2(0.0f, 4.0f));
  tier->label = MenuLook::AddLabel(labelRect, 26.0f, true);
  return tier;
}

// The rectangle has the size of the badge picture, 48 x 54, so the native size set later does not
// change it. It needs no label, as the rank is drawn into the sprite.
CUiTierFast* BuildTierFast(RectTransform& parent, glm::vec2 anchor, glm::vec2 position) {
  RectTransform& rect = Place("TierFast", parent, anchor, glm::vec2(48.0f, 54.0f), position);
  auto* tier = rect.gameObject().AddComponent<CUiTierFast>();
  tier->image = AddMultiImage(rect, WidgetSprites::TierFastSprites());
  return tier;
}

// Uses a plain Image, not a sprite list, since CUiUnitType finds its sprite by the path in the
// type's record. The image has no sprite until the first Set.
CUiUnitType* BuildUnitType(RectTransform& parent, glm::vec2 anchor, glm::vec2 position) {
  RectTransform& rect = Place("UnitType", parent, anchor, glm::vec2(96.0f, 64.0f), position);
  auto* type = rect.gameObject().AddComponent<CUiUnitType>();
  auto* icon = rect.gameObject().AddComponent<platform::ui::Image>();
  icon->raycastTarget = false;
  type->icon = icon;
  return type;
}

}  // namespace Cobaltfern::WidgetTemplates
