#pragma once
// The arena menu: the screen over the board between battles. For now it holds the top bar's
// settings button; the buy and fight buttons, the drawer and the tray icons are its parts
// (IMenuArenaComponent) and slot in beside it. Only its buttons take presses, so the board under
// it stays free for dragging units. The back key never closes it (it leads to the exit dialog).

#include <vector>

#include "game/interface/menus/CMenuCobaltfern.h"

namespace Cobaltfern {

class IMenuArenaComponent;

class CMenuArena : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuArena";
  static void RegisterTemplate();

  int GetMenuId() const override { return ToId(EMenuId::Arena); }
  bool CanBeClosedByEscape() const override { return false; }

  // The base set-up, then every arena part found under the menu is set up with it, in order.
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // At every opening through the menu manager: every part refreshes, in order.
  void InitData();
  // Every part is released, then the base close end.
  void MenuCloseEnd() override;

  std::size_t ComponentCount() const { return components.size(); }

 private:
  struct Entry {
    IMenuArenaComponent* component = nullptr;
    // The part's own component: a part destroyed before the menu is skipped.
    platform::Ref<platform::Component> owner;
  };
  template <class Fn>
  void ForEachComponent(Fn&& fn);

  std::vector<Entry> components;
};

}  // namespace Cobaltfern
