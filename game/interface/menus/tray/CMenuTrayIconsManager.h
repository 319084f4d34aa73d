#pragma once
// The tray of feature icons down the right edge of the arena screen, under the settings gear.
// Each icon decides for itself whether it shows; the tray stacks the shown icons from its start
// position downwards without gaps. The game's one icon is the cross-promotion icon.

#include <glm/vec2.hpp>

#include <vector>

#include "game/core/Enums.h"
#include "game/interface/menus/arena/IMenuArenaComponent.h"

namespace platform::ui {
class RectTransform;
}
namespace ZuvoEngine {
class CMenuBase;
}

namespace Cobaltfern {

class CButtonOnClickAction;
class CConfigCrossPromo;
class CGameController;
class CMenuManager;
class CMenuTrayIconsManager;
class CPlayerDataManager;

class CMenuTrayIconBase : public platform::Component {
 public:
  // Set by the template.
  ENewFeature id = ENewFeature::None;
  platform::Ref<CButtonOnClickAction> button;
  platform::Ref<platform::ui::RectTransform> markerHolder;  // kept for the look; nothing uses it
  bool doNotShowFeatureMenu = false;

  ENewFeature Feature() const { return id; }
  bool DoNotShowFeatureMenu() const { return doNotShowFeatureMenu; }

  // Stores the manager, its object and rectangle, and makes OnClick the button's action.
  virtual void Init(CMenuTrayIconsManager* manager);
  // Shows or hides its object.
  virtual void Repaint(bool visible);
  virtual void Release() {}
  virtual bool IsVisible() = 0;
  // The click sound.
  virtual void OnClick();

  void SetAnchoredPosition(glm::vec2 position);
  platform::ui::RectTransform* RectTransform() const { return rectTransform; }

 protected:
  CMenuTrayIconsManager* trayIconsManager = nullptr;
  platform::GameObject* gObj = nullptr;
  platform::ui::RectTransform* rectTransform = nullptr;
};

// Shown from the cross-promotion's level on until the promoted game is recorded as installed; a
// press opens the cross-promotion menu.
class CMenuTrayIconCrossPromo : public CMenuTrayIconBase {
 public:
  // Taken from the game root's content at Init when not set.
  const CConfigCrossPromo* crossPromoCfg = nullptr;

  void Init(CMenuTrayIconsManager* manager) override;
  bool IsVisible() override;
  void OnClick() override;
  // The saved day the cross-promotion menu last showed is today or later.
  bool PlayerSeenPromoToday() const;
};

class CMenuTrayIconsManager : public CMenuArenaComponent {
 public:
  // Repaint only while fewer menus than this are open.
  static constexpr std::size_t RefreshMenuLimit = 3;

  // Set by the template: the icons in display order, the first icon's place and the distance
  // between icons.
  std::vector<CMenuTrayIconBase*> trayIcons;
  platform::Ref<platform::ui::RectTransform> startPosition;
  float posOffsetY = 120.0f;

  // Taken from the gameplay root at Init when not set.
  CMenuManager* MenuManager = nullptr;
  CPlayerDataManager* PlayerDataManager = nullptr;

  void Init(CMenuArena* menu) override;
  // At every opening of the arena menu: a repaint, then a repaint whenever another menu closes.
  void InitData() override;
  void Release() override;

  void OnMenuClosed(ZuvoEngine::CMenuBase* menu);
  void Refresh();
  // Shows the icons that want to be seen, stacked from the start position down.
  void Repaint();

 protected:
  void OnDestroyed() override;

 private:
  void StopListening();
  bool RootAlive() const;

  bool listening = false;
  bool fromRoot = false;
  platform::Ref<CGameController> gameRoot;
};

// "TrayIcons" under the arena menu's rectangle, down the right edge below the settings gear,
// with the cross-promotion icon ("TrayIcons/ButtonCrossPromo").
CMenuTrayIconsManager* BuildTray(platform::ui::RectTransform& parent);

}  // namespace Cobaltfern
