#pragma once
// The unlocked-unit screen: when a merge makes a unit kind the player never owned, it shows the
// new unit as a turning 3D preview of two units of the rank below merging into it, its tier, its
// statistics and how much each grew. A tap on its content closes it (once, however quickly the
// taps come), and the arena menu opens again while it closes; the back key closes it the same
// way. A second unlock while it shows only fills it with the new unit.

#include <vector>

#include "game/arena/input/CInputController.h"
#include "game/core/Enums.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

class CUiRenderer;
class IMenuUnlockedUnitComponent;

class CMenuUnlockedUnit : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuUnlockedUnit";
  // Builds the screen: a dimmed board, the title, the preview, the tier and statistics and a
  // "tap to continue" line.
  static void RegisterTemplate();

  // Set by the template.
  platform::Ref<platform::ui::RectTransform> particleSource;
  platform::Ref<platform::ui::RectTransform> content;  // a tap here closes the screen

  int GetMenuId() const override { return ToId(EMenuId::UnlockedUnit); }

  // Takes the preview renderer and the input controller from the gameplay root (unless set),
  // gathers the parts among its children and sets each up, then the base set-up.
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // Fills every part with the unit, in order; a close may be asked for again.
  void InitData(EUnit unit);

  void MenuOpenEnd() override;
  // Stops listening for taps, hides the preview and, under the game's menu manager, opens the
  // arena menu while this screen closes.
  void MenuCloseStart() override;
  // Releases every part (the preview's models and textures), then the base close end.
  void MenuCloseEnd() override;

  // The primary button: a release over the content asks once for this screen's close.
  void OnInputChanged(EInputKeyState state);

  CUiRenderer* ImageRenderer() const { return imageRenderer; }
  void SetImageRenderer(CUiRenderer* renderer) { imageRenderer = renderer; }
  void SetInputController(CInputController* controller) { inputController = controller; }
  bool IsProcessing() const { return isProcessing; }
  EUnit Unit() const { return unit; }
  const std::vector<IMenuUnlockedUnitComponent*>& Components() const { return components; }

 protected:
  void OnDestroyed() override;

 private:
  void StopListening();

  std::vector<IMenuUnlockedUnitComponent*> components;
  bool isProcessing = false;
  bool listening = false;
  EUnit unit = EUnit::None;
  CInputController* inputController = nullptr;
  CUiRenderer* imageRenderer = nullptr;
};

}  // namespace Cobaltfern
