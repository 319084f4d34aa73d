// The tray's objects: an empty rectangle over the arena menu holding the icons, the first
// icon's place under the settings gear, and the cross-promotion icon (a round accent button with
// a star).

#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/tray/CMenuTrayIconsManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;
using namespace MenuLook;

constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kIconSize{96.0f};
// Under the gear (96 units, centred 72 units in from the top right corner).
constexpr glm::vec2 kFirstIcon{-72.0f, -192.0f};
constexpr float kIconStep = 120.0f;

}  // namespace

CMenuTrayIconsManager* BuildTray(RectTransform& parent) {
  RectTransform& tray = Stretched("TrayIcons", parent);
  auto* manager = tray.gameObject().AddComponent<CMenuTrayIconsManager>();
  RectTransform& start = Placed("StartPosition", tray, kTopRight, kIconSize, kFirstIcon);
  manager->startPosition = &start;
  manager->posOffsetY = kIconStep;

  platform::ui::Button* button = MakeButton("ButtonCrossPromo", tray, kTopRight, kIconSize, kFirstIcon, Accent);
  platform::GameObject& go = button->gameObject();
  if (auto* label = go.GetComponentInChildren<platform::ui::Text>(true)) {
    label->SetText("\u2605");
    label->SetFontSize(52.0f);
  }
  auto* icon = go.AddComponent<CMenuTrayIconCrossPromo>();
  icon->id = ENewFeature::CrossPromo;
  icon->button = go.AddComponent<CButtonOnClickAction>();
  manager->trayIcons.push_back(icon);
  return manager;
}

}  // namespace Cobaltfern
