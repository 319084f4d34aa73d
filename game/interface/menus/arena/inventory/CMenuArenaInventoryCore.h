#pragma once
// The drawer's cells and the widgets of the units stored in them.
//
// Rows of 5 cells are made as the stored units need them (never removed): 0 to 4 stored units
// need 1 row, 5 to 9 need 2, and a unit stored in row 2 needs 3 rows whatever the count; at most
// 4. The unit widgets come from a pool (20 made at set-up, 2 more whenever it runs dry); a
// widget shown in a cell is mapped to that cell, and one more follows the pointer while a unit
// is dragged over the drawer.
//
// A cell is (row, slot), row 0 at the top: the `Inventory` cell of the saved unit.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CPlayerDataUnits.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventory.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
class CanvasGroup;
class Image;
}  // namespace platform::ui

namespace Cobaltfern {

class CGameController;
class CMenuArenaInventoryCore;
class CUiTier;

// One cell: its free-cell highlight fades in and out.
class CMenuArenaInventoryItem : public platform::Component {
 public:
  static constexpr float FadeDuration = 0.1f;

  platform::Ref<platform::ui::CanvasGroup> selectedCanvasGroup;  // set by the template

  // Takes its rectangle and slot; the highlight off at once.
  void Init(int slot);
  // Fades the highlight to on or off; nothing when it is already so.
  void Select(bool state);

  int Index = 0;
  bool IsSelected() const { return activeState; }
  platform::ui::RectTransform* Rect() const { return rectTransform; }

 private:
  platform::ui::RectTransform* rectTransform = nullptr;
  platform::TweenHandle stateTween;
  bool activeState = false;
};

// One row of 5 cells.
class CMenuArenaInventoryRow : public platform::Component {
 public:
  // Set by the template: the cell template and the distance between cell centres.
  std::string itemTemplate;
  float cellStep = 136.0f;

  // Takes its rectangle and makes its 5 cells, named Cell_<row>_<slot>.
  void Init(CMenuArenaInventoryCore* core, int rowIndex);
  // The cell under the pointer: none unless the pointer is over the row, else the first cell in
  // slot order whose rectangle holds it.
  CMenuArenaInventoryItem* ProcessCollision() const;
  CMenuArenaInventoryItem* GetItem(int slot) const;
  void Deselect();
  // Places the cells side by side, centred in the row.
  void RefreshLayout();

  platform::ui::RectTransform* Rect() const { return rectTransform; }

 private:
  CMenuArenaInventoryCore* core = nullptr;
  platform::ui::RectTransform* rectTransform = nullptr;
  std::array<CMenuArenaInventoryItem*, CMenuArenaInventory::RowItemCount> items{};
};

// The widget of a stored unit: its picture and tier badge.
class CMenuArenaInventoryUnit : public platform::Component {
 public:
  // Set by the template.
  platform::Ref<platform::ui::Image> icon;
  platform::Ref<CUiTier> tier;

  // Sets up the badge; hidden.
  void Init();
  // Shows the kind: its picture and badge.
  void InitData(EUnit kind);
  void UpdatePosition(const glm::vec3& worldPosition);
  void SetState(bool shown);
  // Hidden and moved to the world origin.
  void Release();

  EUnit ActiveUnit() const { return activeUnit; }
  bool IsShown() const { return shown; }

 private:
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  EUnit activeUnit = EUnit::None;
  bool shown = false;
};

class CMenuArenaInventoryCore : public CMenuArenaInventoryComponent {
 public:
  static constexpr int InitialUnitWidgets = 20;
  static constexpr int UnitWidgetGrowth = 2;
  static constexpr int CellCount = CMenuArenaInventory::MaxRowCount * CMenuArenaInventory::RowItemCount;

  // Set by the template: the drop area and the visible cell area (the pointer over either is
  // over the drawer), where rows and widgets go, their templates and a row's height.
  platform::Ref<platform::ui::RectTransform> area;
  platform::Ref<platform::ui::RectTransform> content;
  platform::Ref<platform::ui::RectTransform> rowParent;
  platform::Ref<platform::ui::RectTransform> unitParent;
  // What of the drawer shows on screen (the arena menu's area): a cell outside it, under the
  // lower edge of a closed drawer, takes no press and no drop.
  platform::Ref<platform::ui::RectTransform> viewport;
  std::string templateRow;
  std::string templateUnit;
  float rowHeight = 132.0f;

  void Init(CMenuArenaInventory* drawer) override;
  // The rows the saved units need, then a widget in every saved drawer cell.
  void InitData() override;
  // Every shown widget back to the pool.
  void Release() override;
  // Each frame of a drag (with the unit), and once when it ends (with none).
  void UpdateUnit(CUnitBase* unit) override;

  // Grows the rows to what the saved units need and sets the drawer's open height.
  void UpdateRows();
  // Shows `kind` in `cell`: false when the cell already shows a widget or lies outside the
  // drawer. `onSuccess` runs once the widget is placed; when it answers false (its record could
  // not be written) the widget goes back and the add fails.
  bool AddUnit(EUnit kind, glm::ivec2 cell, const std::function<bool()>& onSuccess = {});
  // A saved unit that went into a drawer cell shows up there.
  void OnUnitAdded(SUnit unit);

  // The drop: into the free cell under the pointer, else back into the cell the unit came out
  // of in this drag; the unit's record is written with that cell. False when neither takes it.
  bool TryAddUnit(CUnitBase* unit);
  // The press: takes the unit out of the cell under the pointer (widget and record) and gives
  // its kind; None when the pointer is on no cell or on an empty one.
  EUnit TryRemoveUnit();

  // The pointer over the cells or the drop area.
  bool IsPointerInteraction() const;
  CMenuArenaInventoryUnit* GetUnit(glm::ivec2 cell) const;
  platform::ui::RectTransform* Content() const { return content.Get(); }

  // For tests and the reveal.
  int RowCount() const { return static_cast<int>(rows.size()); }
  CMenuArenaInventoryRow* GetRow(int row) const;
  int RowsNeeded() const { return rowsNeeded; }
  std::size_t FreeWidgetCount() const { return queue.size(); }
  std::size_t WidgetCount() const { return widgets.size(); }
  std::size_t ShownCount() const;
  const CMenuArenaInventoryUnit* ActiveUnit() const { return activeUnit; }
  const std::optional<glm::ivec2>& ActiveIndex() const { return activeIndex; }

  // The pointer in screen pixels (the input controller's pointer).
  glm::vec2 PointerPosition() const;

  static bool IsDrawerCell(glm::ivec2 cell);

 protected:
  void OnDestroyed() override;

 private:
  void GenerateRows(int count);
  void GenerateUnits(int count);
  void InitUnits();
  CMenuArenaInventoryUnit* TakeWidget();
  void ReturnWidget(CMenuArenaInventoryUnit* widget);
  // The widget following the pointer back to the pool (then the rows again) and every
  // highlight off.
  void ReleaseActiveUnit();
  void DeselectAll();
  // Free cells highlighted, taken ones not.
  void MarkFreeCells();
  // The first row with a cell under the pointer: that cell.
  std::optional<glm::ivec2> CellUnderPointer() const;
  CMenuArenaInventoryItem* Item(glm::ivec2 cell) const;
  CPlayerDataUnits* Units() const;
  static std::size_t Slot(glm::ivec2 cell);

  std::vector<CMenuArenaInventoryRow*> rows;
  std::vector<CMenuArenaInventoryUnit*> widgets;
  std::deque<CMenuArenaInventoryUnit*> queue;
  std::array<CMenuArenaInventoryUnit*, CellCount> units{};
  CMenuArenaInventoryUnit* activeUnit = nullptr;
  std::optional<glm::ivec2> activeIndex;
  int rowsNeeded = 0;
  // The units part listened to, and the gameplay root that owns it (when it came from there).
  CPlayerDataUnits* listenedUnits = nullptr;
  platform::Ref<CGameController> gameRoot;
  bool unitsFromRoot = false;
};

}  // namespace Cobaltfern
