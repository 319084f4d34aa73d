/*
 * Switches a button between its normal and its greyed look, working from a snapshot taken in the
 * constructor. The owner hands over a predicate through Activate and calls Refresh when the answer
 * may have changed; both end in Repaint, which derives each colour from the snapshot.
 */
#include "game/interface/buttons/CButtonUnusableVisual.h"

#include <glm/geometric.hpp>

#include "platform/ui/Graphic.h"

namespace Cobaltfern {
namespace {

constexpr platform::Color OpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
// A squared distance of 1e-10 is a distance of 0.00001, so one channel off by 1/255 already counts
// as not white.
constexpr float WhiteTolerance = 1e-10f;  // squared distance

}  // namespace

CButtonUnusableVisual::CButtonUnusableVisual(platform::Component& owner) {
  if (auto* graphic = owner.gameObject().GetComponent<platform::ui::Graphic>()) {
    hasButtonGraphic = true;
    buttonGraphic = graphic;
    buttonGraphicMaterial = graphic->material();
  }
  std::vector<platform::ui::Graphic*> graphics;
  owner.gameObject().GetComponentsInChildren<platform::ui::Graphic>(graphics, false);
  buttonGraphics.reserve(graphics.size());
  for (platform::ui::Graphic* graphic : graphics) {
    buttonGraphics.emplace_back(graphic);
    const platform::Color color = graphic->color();
    const platform::Color d = color - OpaqueWhite;
    // White graphics are left out of this list; Repaint falls back to opaque white for a graphic
    // it does not find here.
    if (glm::dot(d, d) >= WhiteTolerance) defaultNonWhiteColor.emplace_back(graphic, color);
  }
}

void CButtonUnusableVisual::Activate(std::function<bool()> predicate) {
  makeUnusable = std::move(predicate);
  Refresh();
}

void CButtonUnusableVisual::Refresh() { Repaint(makeUnusable ? makeUnusable() : false); }

const platform::Color* CButtonUnusableVisual::DefaultColor(const platform::ui::Graphic* graphic) const {
  for (const auto& [ref, color] : defaultNonWhiteColor) {
    if (ref.Get() == graphic) return &color;
  }
  return nullptr;
}

void CButtonUnusableVisual::Repaint(bool unusable) {
  // Always from the colours captured at construction, never from the current ones, so a second
  // repaint with the same answer changes nothing.
  for (const auto& ref : buttonGraphics) {
    platform::ui::Graphic* graphic = ref.Get();
    if (graphic == nullptr) continue;
    const platform::Color* stored = DefaultColor(graphic);
    const platform::Color base = stored != nullptr ? *stored : OpaqueWhite;
    // A base of (0.8, 0.6, 0.4, 1) becomes (0.4, 0.3, 0.2, 1): the factor's alpha is 1, so
    // transparency stays as it was.
    graphic->SetColor(unusable ? base * inactiveColor : base);
  }
  if (!hasButtonGraphic) return;
  platform::ui::Graphic* graphic = buttonGraphic.Get();
  if (graphic == nullptr) return;
  if (unusable) {
    if (buttonGraphicMaterial) graphic->SetMaterial(nullptr);
  } else {
    graphic->SetMaterial(buttonGraphicMaterial);
  }
}

}  // namespace Cobaltfern
