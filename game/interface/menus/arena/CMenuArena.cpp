#include "game/interface/menus/arena/CMenuArena.h"

#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "game/interface/CScreenUtilities.h"
#include "game/interface/buttons/CButtonSettings.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/arena/IMenuArenaComponent.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventory.h"
#include "game/interface/menus/tray/CMenuTrayIconsManager.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

void CMenuArena::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    using namespace MenuLook;
    // The menu covers the safe area (less a shown banner), not the whole screen: it is stretched
    // here rather than at Init, which would undo the safe area.
    auto& rt = *root.AddComponent<platform::ui::RectTransform>();
    rt.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rt.SetSizeDelta(glm::vec2(0.0f));
    rt.SetAnchoredPosition(glm::vec2(0.0f));
    root.AddComponent<CUiSafeArea>();
    root.AddComponent<platform::ui::CanvasGroup>();
    auto* menu = root.AddComponent<CMenuArena>();
    if (auto strategy = ZuvoEngine::LoadMenuStrategy("Configs/MenuStrategies/Blend")) {
      menu->strategies.push_back(std::move(strategy));
    }
    // Nothing here is a full-screen graphic: only the buttons take presses.
    // Top bar, right: the settings gear.
    platform::ui::Button* gear = MakeButton("ButtonSettings", rt, glm::vec2(1.0f, 1.0f), glm::vec2(96.0f),
                                            glm::vec2(-72.0f, -72.0f), Navy);
    if (auto* label = gear->gameObject().GetComponentInChildren<platform::ui::Text>(true)) {
      label->SetText("\u2699");
      label->SetFontSize(60.0f);
    }
    gear->gameObject().AddComponent<CButtonSettings>();
    BuildTray(rt);
    // Last, so the open drawer covers the buttons' row.
    BuildInventory(rt);
  });
}

template <class Fn>
void CMenuArena::ForEachComponent(Fn&& fn) {
  for (const Entry& entry : components) {
    if (entry.owner.Get() != nullptr) fn(*entry.component);
  }
}

ZuvoEngine::CMenuBase* CMenuArena::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  CMenuCobaltfern::Init(pManager);
  components.clear();
  for (IMenuArenaComponent* component : gameObject().GetComponentsInChildren<IMenuArenaComponent>(true)) {
    Entry entry;
    entry.component = component;
    entry.owner = dynamic_cast<platform::Component*>(component);
    components.push_back(entry);
  }
  ForEachComponent([this](IMenuArenaComponent& component) { component.Init(this); });
  return this;
}

void CMenuArena::InitData() {
  ForEachComponent([](IMenuArenaComponent& component) { component.InitData(); });
}

void CMenuArena::MenuCloseEnd() {
  ForEachComponent([](IMenuArenaComponent& component) { component.Release(); });
  CMenuCobaltfern::MenuCloseEnd();
}

}  // namespace Cobaltfern
