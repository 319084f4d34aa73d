#pragma once
// The game's dialog: the exit dialog the back key opens ("Menu.ExitMenu.Title", Yes / No).

#include <string>

#include "engine/presentation/menu/CMenuConfirmDialog.h"
#include "game/interface/menus/EMenuId.h"

namespace Cobaltfern {

class CMenuBasicDialog : public ZuvoEngine::CMenuConfirmDialog<CMenuBasicDialog> {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuBasicDialog";
  static void RegisterTemplate();
  // The dialog draws and takes presses above the other menus and the tutorial's overlay (40), so
  // the back key's question can be answered in the middle of a tutorial step.
  static constexpr int SortingOrder = 45;

  int GetMenuId() const override { return ToId(EMenuId::BasicDialog); }
  std::string DefaultHeaderText() const override { return "Menu.ExitMenu.Title"; }
  // Never set: the one-button form has no default text.
  std::string DefaultConfirmButtonText() const override { return {}; }
  std::string DefaultPositiveButtonText() const override { return "Generic.Yes"; }
  std::string DefaultNegativeButtonText() const override { return "Generic.No"; }
};

}  // namespace Cobaltfern
