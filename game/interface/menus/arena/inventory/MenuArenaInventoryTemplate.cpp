// The drawer's objects: a navy panel that waits below the bottom edge of the arena screen with
// its handle showing, rows of cells made as the stored units need them, and the widgets of the
// stored units over the cells. The drawer's root fills the arena menu and clips what it holds to
// it, so the closed panel never shows under the menu's lower edge.

#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventory.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventoryCore.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprites.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;
using namespace MenuLook;

constexpr const char* kRowTemplate = "Menus/Arena/InventoryRow";
constexpr const char* kCellTemplate = "Menus/Arena/InventoryCell";
constexpr const char* kUnitTemplate = "Menus/Arena/InventoryUnit";

// Sizes in canvas units (720 x 1280 reference).
constexpr float kRowHeight = 132.0f;
constexpr float kCellStep = 136.0f;
constexpr float kCellSize = 124.0f;
constexpr float kUnitSize = 116.0f;
constexpr float kHeaderHeight = 44.0f;
constexpr float kPanelPadding = 16.0f;
// The drop area: the bottom band of the screen, over the handle and the buttons' row; a unit
// dragged down towards the bottom edge opens the drawer.
constexpr float kAreaHeight = 220.0f;

constexpr platform::Color kCellColor{0.169f, 0.227f, 0.361f, 1.0f};  // #2B3A5C
constexpr platform::Color kGripColor{0.75f, 0.79f, 0.86f, 1.0f};
constexpr platform::Color kHighlightColor{0.235f, 0.765f, 0.416f, 0.45f};

void RegisterPartTemplates() {
  if (!platform::Resources::HasTemplate(kRowTemplate)) {
    platform::Resources::RegisterTemplate(kRowTemplate, [](platform::GameObject& root) {
      root.AddComponent<RectTransform>();
      auto* row = root.AddComponent<CMenuArenaInventoryRow>();
      row->itemTemplate = kCellTemplate;
      row->cellStep = kCellStep;
    });
  }
  if (!platform::Resources::HasTemplate(kCellTemplate)) {
    platform::Resources::RegisterTemplate(kCellTemplate, [](platform::GameObject& root) {
      auto& rt = *root.AddComponent<RectTransform>();
      rt.SetSizeDelta(glm::vec2(kCellSize));
      AddPanel(rt, kCellColor, 18);
      RectTransform& highlight = Stretched("Highlight", rt);
      auto* group = highlight.gameObject().AddComponent<platform::ui::CanvasGroup>();
      group->alpha = 0.0f;
      group->blocksRaycasts = false;
      group->interactable = false;
      AddPanel(highlight, kHighlightColor, 18);
      highlight.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
      auto* item = root.AddComponent<CMenuArenaInventoryItem>();
      item->selectedCanvasGroup = group;
    });
  }
  if (!platform::Resources::HasTemplate(kUnitTemplate)) {
    platform::Resources::RegisterTemplate(kUnitTemplate, [](platform::GameObject& root) {
      auto& rt = *root.AddComponent<RectTransform>();
      rt.SetSizeDelta(glm::vec2(kUnitSize));
      auto* group = root.AddComponent<platform::ui::CanvasGroup>();
      group->alpha = 0.0f;
      RectTransform& iconRect = Placed("Icon", rt, glm::vec2(0.5f), glm::vec2(104.0f), glm::vec2(0.0f, 4.0f));
      auto* icon = iconRect.gameObject().AddComponent<platform::ui::Image>();
      icon->raycastTarget = false;
      auto* widget = root.AddComponent<CMenuArenaInventoryUnit>();
      widget->icon = icon;
      widget->tier = WidgetTemplates::BuildTier(rt, glm::vec2(0.0f, 0.0f), glm::vec2(24.0f, 28.0f));
    });
  }
}

}  // namespace

CMenuArenaInventory* BuildInventory(RectTransform& parent) {
  RegisterPartTemplates();
  RectTransform& root = Stretched("Inventory", parent);
  root.gameObject().AddComponent<platform::ui::RectMask2D>();

  // The drop area stays at the bottom of the screen whether the drawer is open or not; it has
  // no graphic, so it takes no presses from the buttons there.
  RectTransform& area = platform::ui::CreateUiObject("Area", &root);
  area.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f, 0.0f));
  area.SetPivot(glm::vec2(0.5f, 0.0f));
  area.SetSizeDelta(glm::vec2(0.0f, kAreaHeight));
  area.SetAnchoredPosition(glm::vec2(0.0f));

  // The panel: its top edge on the drawer's lower edge while closed; it rises by the rows shown
  // (its padding below the last row stays under the edge).
  RectTransform& panel = platform::ui::CreateUiObject("Panel", &root);
  panel.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f, 0.0f));
  panel.SetPivot(glm::vec2(0.5f, 1.0f));
  panel.SetSizeDelta(glm::vec2(0.0f, kRowHeight * static_cast<float>(CMenuArenaInventory::MaxRowCount) + kPanelPadding));
  panel.SetAnchoredPosition(glm::vec2(0.0f));
  AddPanel(panel, Navy, 0);

  // The handle above the panel's top edge: a strip with a grip, the whole strip a button.
  RectTransform& header = platform::ui::CreateUiObject("ButtonInventory", &panel);
  header.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
  header.SetPivot(glm::vec2(0.5f, 0.0f));
  header.SetSizeDelta(glm::vec2(0.0f, kHeaderHeight));
  header.SetAnchoredPosition(glm::vec2(0.0f));
  AddPanel(header, Navy, 20);
  auto* handle = header.gameObject().AddComponent<platform::ui::Button>();
  handle->SetTargetGraphic(header.gameObject().GetComponent<platform::ui::Image>());
  RectTransform& grip = Placed("Grip", header, glm::vec2(0.5f), glm::vec2(96.0f, 10.0f), glm::vec2(0.0f, 2.0f));
  AddPanel(grip, kGripColor, 5);
  grip.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
  header.gameObject().AddComponent<CMenuArenaInventoryHeader>()->button = handle;

  RectTransform& rows = Stretched("Rows", panel);
  RectTransform& units = Stretched("Units", panel);

  auto* core = panel.gameObject().AddComponent<CMenuArenaInventoryCore>();
  core->area = &area;
  core->content = &rows;
  core->rowParent = &rows;
  core->unitParent = &units;
  core->viewport = &root;
  core->templateRow = kRowTemplate;
  core->templateUnit = kUnitTemplate;
  core->rowHeight = kRowHeight;

  auto* drawer = root.gameObject().AddComponent<CMenuArenaInventory>();
  drawer->panel = &panel;
  return drawer;
}

}  // namespace Cobaltfern
