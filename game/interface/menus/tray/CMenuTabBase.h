#pragma once
// Bases of a menu with tabs: tab buttons along its top and one page per tab. A press on a tab
// button shows its page and hides the others; the active button moves under its own parent (so
// it can sit in front) and takes the active background and colour. The game has no tabbed menu
// yet; these are the pieces one is built from.

#include <vector>

#include "engine/presentation/menu/IMenuPart.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "platform/render/RenderTypes.h"

namespace platform::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace platform::ui
namespace ZuvoEngine {
class CMultiImageBase;
}

namespace Cobaltfern {

class CButtonOnClickAction;
class CMenuTabBase;

// One page: shown or hidden through its canvas group.
class CMenuTabContentBase : public platform::Component {
 public:
  virtual void Init();
  // Shown (visible, interactable, takes ray casts) or hidden.
  virtual void SetActive(bool state);
  bool IsShown() const { return shown; }

 protected:
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  bool shown = false;
};

class CMenuTabButtonBase : public platform::Component, public ZuvoEngine::IMenuPartOpenStart {
 public:
  // Set by the template.
  platform::Ref<platform::ui::Image> icon;              // optional
  platform::Ref<ZuvoEngine::CMultiImageBase> bgImage;   // 0 active, 1 inactive
  platform::Ref<platform::ui::Text> text;
  platform::Ref<platform::GameObject> lockGraphics;     // optional

  // Not locked; stores the menu, its rectangle, index and parents; the click selects its tab.
  virtual void Init(CMenuTabBase* menu, platform::ui::RectTransform* inactiveParent,
                    platform::ui::RectTransform* activeParent, int index);
  // Under the active or the inactive parent, with that background and the menu's colour.
  virtual void SetActive(bool state);
  // The lock shows when the tab is locked.
  void OnMenuOpenStart() override;
  // The click sound, then the menu switches to this tab.
  virtual void OnClick();

  int TabIndex = 0;
  bool isLocked = false;

 protected:
  platform::ui::RectTransform* tabButtonInactiveParent = nullptr;
  platform::ui::RectTransform* tabButtonActiveParent = nullptr;
  platform::ui::RectTransform* rectTransform = nullptr;
  CMenuTabBase* parentMenu = nullptr;
  CButtonOnClickAction* button = nullptr;
};

class CMenuTabBase : public CMenuCobaltfern {
 public:
  // Set by the template.
  std::vector<CMenuTabButtonBase*> tabButtons;
  std::vector<CMenuTabContentBase*> tabContents;
  platform::Ref<platform::ui::RectTransform> tabButtonInactiveParent;
  platform::Ref<platform::ui::RectTransform> tabButtonActiveParent;
  platform::Color activeTabColor{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Color inactiveTabColor{0.541f, 0.580f, 0.651f, 1.0f};

  const platform::Color& ActiveTabColor() const { return activeTabColor; }
  const platform::Color& InactiveTabColor() const { return inactiveTabColor; }

  // Every page and every button set up (a button's index is its place in the list), then the
  // base set-up.
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // Page `index` and its button active, every other one not.
  virtual void SwitchTab(int index);
};

}  // namespace Cobaltfern
