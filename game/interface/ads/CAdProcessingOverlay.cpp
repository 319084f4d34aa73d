/*
 * Builds a dimmed panel on a canvas of its own and hands it back switched off. The caller decides
 * when it shows by switching the returned object on and off.
 */
#include "game/interface/ads/CAdProcessingOverlay.h"

#include "game/interface/menus/MenuLook.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern::CAdProcessingOverlay {

platform::GameObject& Build(platform::GameObject& parent) {
  platform::ui::RectTransform& root = platform::ui::CreateUiObject("AdProcessingOverlay", nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  root.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  auto* dim = MenuLook::Stretched("Dim", root).gameObject().AddComponent<platform::ui::Image>();
  dim->SetColor(MenuLook::Dim);
  // Off from the start, so it takes no presses until a caller switches it on for a play.
  root.gameObject().SetActive(false);
  return root.gameObject();
}

}  // namespace Cobaltfern::CAdProcessingOverlay
