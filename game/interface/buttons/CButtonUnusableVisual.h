#pragma once
// The greyed-out look of a button that cannot be used at the moment (an offer the player cannot
// afford). Built with the owning component: it remembers the colour of every graphic under the
// owner and the material of the owner's own graphic; unusable, every graphic is darkened to half
// and the owner's graphic draws without its material; usable again, everything is put back.
// Repainting is idempotent: any number of repaints with the same answer give the same colours.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/Enums.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace platform::ui {
class Graphic;
}

namespace Cobaltfern {

class CPlayerDataCurrency;

class CButtonUnusableVisual {
 public:
  // What every graphic is multiplied by while unusable.
  static constexpr platform::Color inactiveColor{0.5f, 0.5f, 0.5f, 1.0f};

  // Captures the owner's graphic and material, and the colours of every active graphic on the
  // owner's object and below.
  explicit CButtonUnusableVisual(platform::Component& owner);

  // Stores the predicate that answers "unusable now" and repaints with its answer.
  void Activate(std::function<bool()> predicate);
  // Asks the predicate again and repaints; without one the button counts as usable.
  void Refresh();
  void Repaint(bool unusable);

  bool HasButtonGraphic() const { return hasButtonGraphic; }
  std::size_t GraphicCount() const { return buttonGraphics.size(); }

  // Kept for the owner's offer; no look depends on them.
  CPlayerDataCurrency* playerDataCurrency = nullptr;
  ECurrency currency{};

 private:
  bool hasButtonGraphic = false;
  platform::Ref<platform::ui::Graphic> buttonGraphic;
  std::shared_ptr<platform::Material> buttonGraphicMaterial;
  std::vector<platform::Ref<platform::ui::Graphic>> buttonGraphics;
  // The graphics whose colour was not opaque white when the look was built, with that colour.
  std::vector<std::pair<platform::Ref<platform::ui::Graphic>, platform::Color>> defaultNonWhiteColor;
  std::function<bool()> makeUnusable;

  const platform::Color* DefaultColor(const platform::ui::Graphic* graphic) const;
};

}  // namespace Cobaltfern
