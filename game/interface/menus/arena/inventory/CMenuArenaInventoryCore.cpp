/*
 * Keeps the drawer's cells and unit widgets in step with the player's saved units, and carries a
 * unit between a cell and a drag. Opening the menu first sizes the rows from the records, then
 * fills `units`, an array indexed by cell, with widgets taken from a shared pool. A press ends in
 * TryRemoveUnit, which empties the cell and its record and remembers the cell in `activeIndex`;
 * UpdateUnit then moves a pooled widget with the pointer, and TryAddUnit stores the unit again.
 * The drop has to be tried before UpdateUnit gets a null unit, because that call forgets the cell
 * to fall back to.
 */
#include "game/interface/menus/arena/inventory/CMenuArenaInventoryCore.h"

#include <algorithm>

#include "game/arena/input/CInputController.h"
#include "game/arena/units/CUnitBase.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CConfigUnit.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/interface/tooltip/UnitPictures.h"
#include "game/interface/widgets/CUiTier.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {
namespace {

EUnit KindOf(const CUnitBase* unit) {
  return unit != nullptr && unit->Config() != nullptr ? unit->Config()->Id() : EUnit::None;
}

// Whether an active rectangle holds the pointer (edges included, as the input controller's test).
bool PointerOver(platform::ui::RectTransform* rect, glm::vec2 pointer) {
  // An inactive rectangle still has a size and a place, so without this test a hidden cell or area
  // could catch the pointer.
  if (rect == nullptr || !rect->gameObject().activeInHierarchy()) return false;
  const platform::Rect r = rect->ScreenRect();
  return CInputController::IsPointCollision(glm::vec4(r.x, r.y, r.width, r.height), pointer);
}

}  // namespace

// ---- CMenuArenaInventoryItem

void CMenuArenaInventoryItem::Init(int slot) {
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  Index = slot;
  // A fade still running would go on writing alpha after the reset below, so it is stopped first.
  stateTween.Kill();
  activeState = false;
  if (platform::ui::CanvasGroup* group = selectedCanvasGroup.Get()) group->alpha = 0.0f;
}

// A repeat of the current state returns early and leaves a running fade alone. On a change the old
// fade is stopped before the new one starts, so two fades never write the same alpha. The state
// flips even when there is no canvas group to fade.
void CMenuArenaInventoryItem::Select(bool state) {
  if (state == activeState) return;
  activeState = state;
  stateTween.Kill();
  if (platform::ui::CanvasGroup* group = selectedCanvasGroup.Get()) {
    stateTween = platform::Tweens::Fade(*group, state ? 1.0f : 0.0f, FadeDuration);
  }
}

// ---- CMenuArenaInventoryRow

void CMenuArenaInventoryRow::Init(CMenuArenaInventoryCore* pCore, int rowIndex) {
  // The core is kept because ProcessCollision takes the pointer from it; a row without a core
  // falls back to the platform's mouse position.
  core = pCore;
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  for (int slot = 0; slot < CMenuArenaInventory::RowItemCount; ++slot) {
    platform::GameObject* object =
        rectTransform != nullptr ? platform::Resources::Instantiate(itemTemplate, &rectTransform->transform()) : nullptr;
    CMenuArenaInventoryItem* item = object != nullptr ? object->GetComponent<CMenuArenaInventoryItem>() : nullptr;
    if (item == nullptr) {
      platform::Log::Error("CMenuArenaInventoryRow: the cell template '{}' makes no cell", itemTemplate);
      if (object != nullptr) platform::World::Destroy(object);
      // A failed cell leaves its entry null and the others are still made, which is why the row's
      // other methods test each entry before using it.
      continue;
    }
    object->SetName(fmt::format("Cell_{}_{}", rowIndex, slot));
    item->Init(slot);
    items[static_cast<std::size_t>(slot)] = item;
  }
  // Placement comes last because it reads the rectangle and the slot that each cell received in
  // its own Init.
  RefreshLayout();
}

void CMenuArenaInventoryRow::RefreshLayout() {
  // The middle slot sits at the row's centre. With 5 cells `middle` is 2, so at a step of 136 slot
  // 0 lands at (0 - 2) * 136 = -272, slot 2 at 0 and slot 4 at 272.
  const float middle = static_cast<float>(CMenuArenaInventory::RowItemCount - 1) * 0.5f;
  for (CMenuArenaInventoryItem* item : items) {
    if (item == nullptr || item->Rect() == nullptr) continue;
    platform::ui::RectTransform& rect = *item->Rect();
    rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rect.SetAnchoredPosition(glm::vec2((static_cast<float>(item->Index) - middle) * cellStep, 0.0f));
  }
}

CMenuArenaInventoryItem* CMenuArenaInventoryRow::ProcessCollision() const {
  const glm::vec2 pointer = core != nullptr ? core->PointerPosition() : platform::Input::mousePosition();
  // The row's rectangle is tested first, so a miss costs one test instead of five, and a part of a
  // cell that sticks out of its row cannot be hit.
  if (!PointerOver(rectTransform, pointer)) return nullptr;
  for (CMenuArenaInventoryItem* item : items) {
    if (item != nullptr && PointerOver(item->Rect(), pointer)) return item;
  }
  return nullptr;
}

CMenuArenaInventoryItem* CMenuArenaInventoryRow::GetItem(int slot) const {
  return slot >= 0 && slot < CMenuArenaInventory::RowItemCount ? items[static_cast<std::size_t>(slot)] : nullptr;
}

void CMenuArenaInventoryRow::Deselect() {
  for (CMenuArenaInventoryItem* item : items) {
    if (item != nullptr) item->Select(false);
  }
}

// ---- CMenuArenaInventoryUnit

void CMenuArenaInventoryUnit::Init() {
  if (CUiTier* badge = tier.Get()) badge->Init();
  canvasGroup = gameObject().GetComponent<platform::ui::CanvasGroup>();
  // A new widget starts hidden, since it goes into the pool before it has a unit to show.
  SetState(false);
}

// The picture comes from the loaded unit configuration when that has the kind, otherwise from the
// type and rank that CPlayerDataUnits gives for it. Picture and badge are set before the widget is
// switched on, so it does not appear with the look of the unit it showed before.
void CMenuArenaInventoryUnit::InitData(EUnit kind) {
  activeUnit = kind;
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  const CConfigUnit* record = resources != nullptr ? resources->Units().GetConfig(kind) : nullptr;
  if (platform::ui::Image* picture = icon.Get()) {
    if (record != nullptr) {
      picture->SetSprite(UnitPictures::Of(*record));
    } else if (const std::optional<SUnitRecordInfo> info = CPlayerDataUnits::GetConfigUnit(kind)) {
      picture->SetSprite(UnitPictures::Of(info->Type, info->Rank));
    }
  }
  if (CUiTier* badge = tier.Get()) badge->Set(kind);
  SetState(true);
}

void CMenuArenaInventoryUnit::UpdatePosition(const glm::vec3& worldPosition) {
  // The parents' placement first: a world position is only as good as the frames above it.
  if (auto* rect = gameObject().GetComponent<platform::ui::RectTransform>()) rect->UpdatePlacementUpwards();
  transform().SetPosition(worldPosition);
}

// The object's active flag is switched even without a canvas group; the group, when there is one,
// also stops a hidden widget from blocking the pointer.
void CMenuArenaInventoryUnit::SetState(bool state) {
  shown = state;
  // A hidden widget waits switched off, so it takes no part in the interface (nor its lists).
  if (gameObject().activeSelf() != state) gameObject().SetActive(state);
  if (canvasGroup == nullptr) return;
  canvasGroup->alpha = state ? 1.0f : 0.0f;
  canvasGroup->interactable = state;
  canvasGroup->blocksRaycasts = state;
}

void CMenuArenaInventoryUnit::Release() {
  SetState(false);
  activeUnit = EUnit::None;
  UpdatePosition(glm::vec3(0.0f));
}

// ---- CMenuArenaInventoryCore

static_assert(CMenuArenaInventory::MaxRowCount == CPlayerDataUnits::DrawerRows &&
              CMenuArenaInventory::RowItemCount == CPlayerDataUnits::DrawerSlots);

bool CMenuArenaInventoryCore::IsDrawerCell(glm::ivec2 cell) { return CPlayerDataUnits::IsDrawerCell(cell); }

// Cells are numbered row by row: (0, 0) is 0, (2, 3) is 2 * 5 + 3 = 13 and (3, 4) is 19, the last
// entry of `units`. There is no range check here, so the cell must already be known to lie in the
// drawer, through IsDrawerCell or because it came from CellUnderPointer.
std::size_t CMenuArenaInventoryCore::Slot(glm::ivec2 cell) {
  return static_cast<std::size_t>(cell.x * CMenuArenaInventory::RowItemCount + cell.y);
}

CPlayerDataUnits* CMenuArenaInventoryCore::Units() const {
  if (inventory == nullptr || inventory->playerDataManager == nullptr) return nullptr;
  return &inventory->playerDataManager->Units();
}

glm::vec2 CMenuArenaInventoryCore::PointerPosition() const {
  if (inventory != nullptr && inventory->inputController != nullptr) return inventory->inputController->PointerPosition();
  return platform::Input::mousePosition();
}

void CMenuArenaInventoryCore::Init(CMenuArenaInventory* drawer) {
  // Stores the drawer pointer, which Units, PointerPosition and UpdateRows all read, so it has to
  // come before them. The drawer's player data manager must be set by now too, or no listener is
  // added below.
  CMenuArenaInventoryComponent::Init(drawer);
  rows.reserve(CMenuArenaInventory::MaxRowCount);
  widgets.reserve(InitialUnitWidgets + CellCount);
  UpdateRows();
  GenerateUnits(InitialUnitWidgets);
  // `listenedUnits` doubles as the mark that the listener is in place, so a second Init does not
  // add it twice. The exact object is remembered so that OnDestroyed removes the listener from the
  // same one.
  if (CPlayerDataUnits* saved = Units(); saved != nullptr && listenedUnits == nullptr) {
    saved->OnUnitAdded.AddListener({this, &CMenuArenaInventoryCore::OnUnitAdded});
    listenedUnits = saved;
    unitsFromRoot = drawer != nullptr && drawer->UsesGameRoot();
    if (unitsFromRoot && !CGameController::IsNull()) gameRoot = CGameController::Instance();
  }
}

void CMenuArenaInventoryCore::OnDestroyed() {
  // Units that came from the gameplay root die with it, so the pointer may be used only while that
  // root still exists. Units set from elsewhere have no such check and must outlive this
  // component.
  if (listenedUnits != nullptr && (!unitsFromRoot || gameRoot.Get() != nullptr)) {
    listenedUnits->OnUnitAdded.RemoveListener({this, &CMenuArenaInventoryCore::OnUnitAdded});
  }
  listenedUnits = nullptr;
}

void CMenuArenaInventoryCore::InitData() {
  // Rows come first: AddUnit places a widget at its cell's rectangle, and a unit saved in row 2
  // would find no cell to stand on if only row 0 had been made.
  UpdateRows();
  InitUnits();
}

void CMenuArenaInventoryCore::InitUnits() {
  const CPlayerDataUnits* saved = Units();
  if (saved == nullptr) return;
  for (const SUnit& unit : saved->GetUnits()) {
    // No callback is passed because the record already exists; only the widget is made. A cell
    // that already shows a widget keeps it, as AddUnit refuses a taken cell.
    if (unit.Team() == ETeam::Player && unit.Inventory.x >= 0) AddUnit(unit.Unit(), unit.Inventory);
  }
}

void CMenuArenaInventoryCore::Release() {
  for (CMenuArenaInventoryUnit*& widget : units) {
    if (widget != nullptr) ReturnWidget(widget);
    widget = nullptr;
  }
  if (activeUnit != nullptr) ReturnWidget(activeUnit);
  activeUnit = nullptr;
  // Without this, a drop in a later drag could fall back to a cell remembered from before the menu
  // closed.
  activeIndex.reset();
  DeselectAll();
}

// Takes the larger of two needs: the lowest row in use, and enough rows for the count with a cell
// to spare. Seven units within rows 0 and 1 give max(2, 7 / 5 + 1) = 2 rows; twenty units give 20
// / 5 + 1 = 5, cut to 4, and then no cell is free.
void CMenuArenaInventoryCore::UpdateRows() {
  int highest = 1;
  int count = 0;
  if (const CPlayerDataUnits* saved = Units()) {
    for (const SUnit& unit : saved->GetUnits()) {
      if (unit.Team() != ETeam::Player || unit.Inventory.x < 0) continue;
      highest = std::max(highest, unit.Inventory.x + 1);
      ++count;
    }
  }
  rowsNeeded = std::min(std::max(highest, count / CMenuArenaInventory::RowItemCount + 1), CMenuArenaInventory::MaxRowCount);
  if (rowsNeeded > RowCount()) GenerateRows(rowsNeeded - RowCount());
  // The height follows the rows needed now, not the rows made. With 3 rows made but only 1 needed,
  // the drawer opens by 1 * 132 at the default row height and the other rows stay in existence.
  if (inventory != nullptr) inventory->UpdateHeight(glm::vec2(0.0f, static_cast<float>(rowsNeeded) * rowHeight));
}

void CMenuArenaInventoryCore::GenerateRows(int count) {
  platform::ui::RectTransform* parent = rowParent.Get();
  if (parent == nullptr) return;
  for (int i = 0; i < count; ++i) {
    // Read afresh on each pass, since the push at the end raises it. If a row fails, the loop
    // stops and the next call retries the same index, so rows stay numbered without gaps.
    const int index = RowCount();
    platform::GameObject* object = platform::Resources::Instantiate(templateRow, &parent->transform());
    CMenuArenaInventoryRow* row = object != nullptr ? object->GetComponent<CMenuArenaInventoryRow>() : nullptr;
    if (row == nullptr) {
      platform::Log::Error("CMenuArenaInventoryCore: the row template '{}' makes no row", templateRow);
      if (object != nullptr) platform::World::Destroy(object);
      return;
    }
    object->SetName(fmt::format("Row_{}", index));
    // A fresh row has no Rect() until its Init runs below, so the component is looked up directly.
    // Row 2 at a height of 132 is placed at -264.
    if (platform::ui::RectTransform* rect = row->Rect() != nullptr ? row->Rect() : object->GetComponent<platform::ui::RectTransform>()) {
      // Rows hang from the top of the cell area, row 0 first.
      rect->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
      rect->SetPivot(glm::vec2(0.5f, 1.0f));
      rect->SetSizeDelta(glm::vec2(0.0f, rowHeight));
      rect->SetAnchoredPosition(glm::vec2(0.0f, -static_cast<float>(index) * rowHeight));
    }
    row->Init(this, index);
    rows.push_back(row);
  }
}

void CMenuArenaInventoryCore::GenerateUnits(int count) {
  platform::ui::RectTransform* parent = unitParent.Get();
  if (parent == nullptr) return;
  for (int i = 0; i < count; ++i) {
    platform::GameObject* object = platform::Resources::Instantiate(templateUnit, &parent->transform());
    CMenuArenaInventoryUnit* widget = object != nullptr ? object->GetComponent<CMenuArenaInventoryUnit>() : nullptr;
    if (widget == nullptr) {
      platform::Log::Error("CMenuArenaInventoryCore: the unit template '{}' makes no unit widget", templateUnit);
      if (object != nullptr) platform::World::Destroy(object);
      return;
    }
    object->SetName(fmt::format("Unit_{}", widgets.size()));
    widget->Init();
    // `widgets` keeps every widget ever made, while `queue` holds only the free ones.
    widgets.push_back(widget);
    queue.push_back(widget);
  }
}

// The first 20 widgets cover all 20 cells. Dragging a board unit over a full drawer needs a 21st,
// so the pool then grows to 22. The answer is null only when the template yields no widget, and
// callers have to expect that.
CMenuArenaInventoryUnit* CMenuArenaInventoryCore::TakeWidget() {
  if (queue.empty()) GenerateUnits(UnitWidgetGrowth);
  if (queue.empty()) return nullptr;
  CMenuArenaInventoryUnit* widget = queue.front();
  queue.pop_front();
  return widget;
}

// The widget is hidden and cleared before it joins the free queue. The caller must drop its own
// pointer as well, or the same widget could later be handed out while still mapped to a cell.
void CMenuArenaInventoryCore::ReturnWidget(CMenuArenaInventoryUnit* widget) {
  if (widget == nullptr) return;
  widget->Release();
  queue.push_back(widget);
}

bool CMenuArenaInventoryCore::AddUnit(EUnit kind, glm::ivec2 cell, const std::function<bool()>& onSuccess) {
  if (!IsDrawerCell(cell)) {
    platform::Log::Warning("CMenuArenaInventoryCore: ({}, {}) is no drawer cell; {} is not shown", cell.x, cell.y, kind);
    return false;
  }
  // A reference into the fixed-size array, so it stays valid when the pool grows or the callback
  // below runs.
  CMenuArenaInventoryUnit*& shown = units[Slot(cell)];
  if (shown != nullptr) return false;
  CMenuArenaInventoryUnit* widget = TakeWidget();
  if (widget == nullptr) return false;
  widget->InitData(kind);
  // The cell is marked as taken before the callback writes the record. Should that write announce
  // the unit through OnUnitAdded, the nested AddUnit finds the cell occupied and makes no second
  // widget.
  shown = widget;
  if (const CMenuArenaInventoryItem* item = Item(cell); item != nullptr && item->Rect() != nullptr) {
    widget->UpdatePosition(item->Rect()->position());
  }
  if (onSuccess && !onSuccess()) {
    // The record could not be written: the cell shows nothing, so nothing is shown that the
    // record does not hold.
    shown = nullptr;
    ReturnWidget(widget);
    return false;
  }
  return true;
}

void CMenuArenaInventoryCore::OnUnitAdded(SUnit unit) {
  // A negative row or slot means the unit has no drawer cell, so there is nothing to show.
  // Otherwise the rows are updated before the widget is placed, for the same reason as in
  // InitData.
  if (unit.Inventory.x < 0 || unit.Inventory.y < 0) return;
  UpdateRows();
  AddUnit(unit.Unit(), unit.Inventory);
}

CMenuArenaInventoryRow* CMenuArenaInventoryCore::GetRow(int row) const {
  return row >= 0 && row < RowCount() ? rows[static_cast<std::size_t>(row)] : nullptr;
}

CMenuArenaInventoryItem* CMenuArenaInventoryCore::Item(glm::ivec2 cell) const {
  const CMenuArenaInventoryRow* row = GetRow(cell.x);
  return row != nullptr ? row->GetItem(cell.y) : nullptr;
}

CMenuArenaInventoryUnit* CMenuArenaInventoryCore::GetUnit(glm::ivec2 cell) const {
  return IsDrawerCell(cell) ? units[Slot(cell)] : nullptr;
}

std::size_t CMenuArenaInventoryCore::ShownCount() const {
  return static_cast<std::size_t>(std::count_if(units.begin(), units.end(), [](const auto* u) { return u != nullptr; }));
}

// This is wider than CellUnderPointer: the pointer can be over the drop area and yet on no cell,
// in which case the dragged widget shows but a drop needs the fallback cell.
bool CMenuArenaInventoryCore::IsPointerInteraction() const {
  const glm::vec2 pointer = PointerPosition();
  return PointerOver(content.Get(), pointer) || PointerOver(area.Get(), pointer);
}

std::optional<glm::ivec2> CMenuArenaInventoryCore::CellUnderPointer() const {
  // With no viewport set, the limit is simply not applied and the cells' own rectangles decide.
  if (viewport.Get() != nullptr && !PointerOver(viewport.Get(), PointerPosition())) return std::nullopt;
  for (int r = 0; r < RowCount(); ++r) {
    if (const CMenuArenaInventoryItem* item = rows[static_cast<std::size_t>(r)]->ProcessCollision()) {
      return glm::ivec2(r, item->Index);
    }
  }
  return std::nullopt;
}

void CMenuArenaInventoryCore::DeselectAll() {
  for (CMenuArenaInventoryRow* row : rows) row->Deselect();
}

void CMenuArenaInventoryCore::MarkFreeCells() {
  for (int r = 0; r < RowCount(); ++r) {
    for (int slot = 0; slot < CMenuArenaInventory::RowItemCount; ++slot) {
      if (CMenuArenaInventoryItem* item = rows[static_cast<std::size_t>(r)]->GetItem(slot)) {
        item->Select(GetUnit({r, slot}) == nullptr);
      }
    }
  }
}

void CMenuArenaInventoryCore::ReleaseActiveUnit() {
  if (activeUnit != nullptr) {
    ReturnWidget(activeUnit);
    activeUnit = nullptr;
    // The rows and the open height are worked out again only when a widget was really following
    // the pointer, not on each call.
    UpdateRows();
  }
  DeselectAll();
}

// Over the drawer, one pooled widget is taken on the first frame and then only moved; leaving the
// drawer gives it back, and coming in again takes another. If the pool has none, the drag goes on
// without a widget.
void CMenuArenaInventoryCore::UpdateUnit(CUnitBase* unit) {
  if (unit == nullptr) {
    ReleaseActiveUnit();
    activeIndex.reset();
    return;
  }
  if (IsPointerInteraction()) {
    if (activeUnit == nullptr) {
      activeUnit = TakeWidget();
      if (activeUnit != nullptr) activeUnit->InitData(KindOf(unit));
    }
    if (activeUnit != nullptr) activeUnit->UpdatePosition(glm::vec3(PointerPosition(), 0.0f));
  } else {
    ReleaseActiveUnit();
  }
  MarkFreeCells();
}

bool CMenuArenaInventoryCore::TryAddUnit(CUnitBase* unit) {
  if (unit == nullptr) return false;
  CPlayerDataUnits* saved = Units();
  const EUnit kind = KindOf(unit);
  // Builds the callback that AddUnit runs once the widget is in place, so the record is made for
  // the cell that really took the unit. With no saved units there is nothing to write, and the
  // callback reports success.
  const auto store = [saved, unit](glm::ivec2 cell) {
    return [saved, unit, cell] { return saved == nullptr || saved->AddUnit(unit->GetPlayerData(cell)); };
  };
  if (const std::optional<glm::ivec2> cell = CellUnderPointer()) {
    if (CMenuArenaInventoryItem* item = Item(*cell)) item->Select(false);
    if (AddUnit(kind, *cell, store(*cell))) return true;
  }
  // Reached when the pointer is on no cell or the add there failed, for example on a taken cell. A
  // unit that came from the board has no remembered cell, so its drop is refused with false; one
  // taken from the drawer goes back where it was.
  if (activeIndex) {
    const glm::ivec2 cell = *activeIndex;
    const bool stored = AddUnit(kind, cell, store(cell));
    if (stored) {
      activeIndex.reset();
      UpdateRows();
    }
    return stored;
  }
  return false;
}

EUnit CMenuArenaInventoryCore::TryRemoveUnit() {
  const std::optional<glm::ivec2> cell = CellUnderPointer();
  if (!cell) return EUnit::None;
  CMenuArenaInventoryUnit*& shown = units[Slot(*cell)];
  if (shown == nullptr) return EUnit::None;
  // Read before the widget is returned, because Release resets its kind to None.
  EUnit kind = shown->ActiveUnit();
  ReturnWidget(shown);
  shown = nullptr;
  // The cell has just become free while a drag begins, so it is lit as MarkFreeCells would light
  // it.
  if (CMenuArenaInventoryItem* item = Item(*cell)) item->Select(true);
  if (CPlayerDataUnits* saved = Units()) {
    // The record is the truth: the unit taken out is the one saved in the cell.
    std::optional<SUnit> record;
    for (const SUnit& unit : saved->GetUnits()) {
      if (unit.Team() == ETeam::Player && unit.Inventory == *cell) record = unit;
    }
    if (!record || !saved->RemoveUnit(*record)) {
      platform::Log::Warning("CMenuArenaInventoryCore: drawer cell ({}, {}) showed {} but holds no saved unit", cell->x,
                             cell->y, kind);
      return EUnit::None;
    }
    kind = record->Unit();
    // Until the drop the unit has no record; held here, a save meanwhile writes it back into
    // this cell, so a pause or a quit during the drag loses nothing.
    saved->HoldUnit(*record);
  }
  // Set only once the removal has succeeded, so the fallback in TryAddUnit points to a cell this
  // drag really emptied.
  activeIndex = *cell;
  return kind;
}

}  // namespace Cobaltfern
