/*
 * Measures layout from the children up and places rectangles from the parents down, one axis after
 * the other. LayoutRebuilder::Run collects the groups and fitters of a tree, then makes four
 * passes: horizontal input, horizontal placement, vertical input, vertical placement. A group
 * gathers its child list in the first pass, and the later passes rely on that list and on the
 * totals stored for their axis, so the order must be kept. Widths are settled before heights
 * because a height can depend on a width, as in a grid that wraps. Children are measured through
 * LayoutUtility.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiKinds.h"

namespace platform::ui {

// ---- LayoutUtility

namespace LayoutUtility {
namespace {

// Answers are not added up: the largest one among the object's enabled components wins. The search
// starts at 0, so an object without layout elements, or with only negative answers, measures 0.
template <class Fn>
float Largest(const RectTransform& rect, Fn&& get) {
  float best = 0.0f;
  for (const auto& c : rect.gameObject().components()) {
    if (c->IsDestroyRequested() || !c->enabled()) continue;
    // The kind bits rule out other components before the costlier dynamic_cast.
    if ((KindsOf(*c) & KindLayoutElement) == 0) continue;
    if (const auto* e = dynamic_cast<const ILayoutElement*>(c.get())) best = std::max(best, get(*e));
  }
  return best;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
  return Largest(rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); });
}

// An element's preferred size counts as at least its minimum, so one with minimum 50 and preferred
// 30 reports 50. The result is thus not below GetMinSize, which the groups' blending between the
// two depends on.
float GetPreferredSize(const RectTransform& rect, int axis) {
  return Largest(rect, [axis](const ILayoutElement& e) {
    return axis == 0 ? std::max(e.minWidth(), e.preferredWidth()) : std::max(e.minHeight(), e.preferredHeight());
  });
}

// This is a weight for sharing out spare room, not a length.
float GetFlexibleSize(const RectTransform& rect, int axis) {
  return Largest(rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.flexibleWidth() : e.flexibleHeight(); });
}

}  // namespace LayoutUtility

// ---- LayoutGroup

RectTransform& LayoutGroup::rectTransform() {
  if (RectTransform* rt = rect_.Get()) return *rt;
  RectTransform& rt = EnsureRectTransform(gameObject());
  rect_ = &rt;
  return rt;
}

// The list holds plain pointers, so it must be gathered again before use once a child has been
// destroyed. Inactive children and those without a RectTransform take up no place in the layout.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  children_.clear();
  for (Transform* child : transform().children()) {
    GameObject& o = child->gameObject();
    if (!o.activeSelf() || o.IsDestroyRequested()) continue;
    if (auto* rt = FindUi<RectTransform>(o)) children_.push_back(rt);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // Relies on the alignment values running row by row in threes: value 5 gives column 2 and row 1,
  // hence 1.0 (right) across and 0.5 (middle) down.
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// The alignment decides how much of the spare room goes before the content. With size 200, padding
// 10 on both sides, content 100 and centre alignment, 80 is spare and the start is 10 + 40 = 50.
// Content that is too large makes the spare room negative, so centred content spills over on both
// sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float required = requiredSpaceWithoutPadding + pad;
  const float available = rectTransform().size()[axis];
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Here pos is the distance from the group's left or top edge to the child's nearest edge. A
// negative size keeps the child's own length.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // Anchored at the left (axis 0) or the top (axis 1) of the group.
  glm::vec2 anchorMin = child.anchorMin();
  glm::vec2 anchorMax = child.anchorMax();
  const float edge = axis == 0 ? 0.0f : 1.0f;
  anchorMin[axis] = edge;
  anchorMax[axis] = edge;
  if (anchorMin != child.anchorMin()) child.SetAnchorMin(anchorMin);
  if (anchorMax != child.anchorMax()) child.SetAnchorMax(anchorMax);
  // With both anchors on one edge, the size delta along this axis is the child's length itself.
  glm::vec2 sizeDelta = child.sizeDelta();
  if (size >= 0.0f) sizeDelta[axis] = size;
  if (sizeDelta != child.sizeDelta()) child.SetSizeDelta(sizeDelta);
  const float length = sizeDelta[axis];
  glm::vec2 position = child.anchoredPosition();
  // The anchored position is that of the pivot, and y grows upward, so distances from the top turn
  // negative. A child 40 high with pivot 0.5, placed 20 below the top, gets -20 - 20 = -40.
  position[axis] = axis == 0 ? pos + length * child.pivot()[axis] : -pos - length * (1.0f - child.pivot()[axis]);
  child.SetAnchoredPosition(position);
}

// ---- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool control, bool expand,
                                                    float& min, float& preferred, float& flexible) const {
  // A child whose size the group does not control counts with its present length as both minimum
  // and preferred, so it is never squeezed.
  if (!control) {
    min = child.sizeDelta()[axis];
    preferred = min;
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Forced expansion gives even an uncontrolled child a share of the spare room; its cell grows
  // while the child keeps its size.
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = pad;
  float totalPreferred = pad;
  float totalFlexible = 0.0f;
  // True when the axis runs across the stacking direction, such as the widths in a vertical group.
  // There the largest child decides; along the stacking direction the sizes add up.
  const bool alongOtherAxis = isVertical != (axis == 1);
  for (RectTransform* child : rectChildren()) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a gap after every child, but the last one needs none. Three children of 50 with
  // spacing 10 and padding 20 come to 20 + 180 - 10 = 190.
  if (!alongOtherAxis && !rectChildren().empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the child list and the totals that CalcAlongAxis stored for this same axis.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = rectTransform().size()[axis];
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool alongOtherAxis = isVertical != (axis == 1);
  if (alongOtherAxis) {
    const float inner = size - pad;
    for (RectTransform* child : rectChildren()) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
      // Without flexibility a child gets at most its preferred size; with it, it fills the inner
      // space. For inner space 180, minimum 50 and preferred 100, that is 100 or 180. The minimum
      // holds even where it overflows, and taking the maximum keeps the upper bound from falling
      // below the lower, as std::clamp requires.
      const float required = std::clamp(inner, min, flexible > 0.0f ? std::max(min, size) : std::max(min, preferred));
      const float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size and is aligned inside its cell: 60 wide in a cell of 180,
        // centred, it moves in by 60.
        const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0.0f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0.0f) {
    // When no child is flexible, the spare room shifts the whole row or column by the alignment.
    // Padding is taken off the total because GetStartOffset adds it again.
    if (GetTotalFlexibleSize(axis) == 0.0f) {
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - pad);
    } else {
      // Spare room is shared by weight: 60 over weights 1 and 2 gives 20 per unit, so the children
      // grow by 20 and 40.
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
  }
  float minMaxLerp = 0.0f;
  // Between the minimum and preferred totals, all children give way by the same fraction: totals
  // 100 and 200 in a size of 150 give 0.5. Below the minimum total the factor stays 0 and the
  // content overflows. The test also avoids a division by zero when the totals are equal.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
    minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                            0.0f, 1.0f);
  }
  for (RectTransform* child : rectChildren()) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp;
    childSize += flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    // Steps by the cell, not by the child's own size, so an uncontrolled child in a wide cell does
    // not pull its neighbours closer.
    pos += childSize + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Must come first: the base gathers the children that CalcAlongAxis goes through, and the
  // vertical pass uses the same list.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  // As in the horizontal group, the child list has to be fresh before anything is measured.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---- GridLayoutGroup

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  int minColumns = 0;
  int preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    // Rounds up so that every child has a cell: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    minColumns = preferredColumns = (n + constraintCount - 1) / std::max(1, constraintCount);
  } else {
    // Without a constraint the grid can shrink to one column but prefers a nearly square shape: 7
    // children ask for 3 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  const float pad = static_cast<float>(padding.horizontal());
  // Each column brings a gap and the last gap is taken off: 3 columns of 100 with spacing 10 and
  // padding 20 make 340. The zero says the grid asks for no share of spare room.
  SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                        pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, 0.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = (n + constraintCount - 1) / std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    // Reads the width that the horizontal placement has settled; run earlier, the row count would
    // follow an outdated width.
    const float width = rectTransform().size().x;
    // One spacing is added because the last column needs no gap after it, and the small extra
    // absorbs rounding. At width 340, padding 20, cells of 100 and spacing 10, that is 330 / 110 =
    // 3 columns and not 2.
    const int columns = std::max(
        1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
    minRows = (n + columns - 1) / columns;
  }
  const float minSpace =
      static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, 0.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

// Both passes place every cell: the horizontal one so widths are right for what reads them next,
// the vertical one once the group's height is final.
void GridLayoutGroup::SetCellsAlongAxis(int /*axis*/) {
  const auto& children = rectChildren();
  const int n = static_cast<int>(children.size());
  const glm::vec2 size = rectTransform().size();
  int columns = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    columns = std::max(1, (n + constraintCount - 1) / std::max(1, constraintCount));
  } else if (cellSize.x + spacing.x > 0.0f) {
    columns = std::max(1, static_cast<int>(std::floor((size.x - static_cast<float>(padding.horizontal()) +
                                                       spacing.x + 0.001f) /
                                                      (cellSize.x + spacing.x))));
  }
  // Only occupied columns count towards the block being aligned, so two children in a five-column
  // grid are centred as two columns. An empty grid counts as one cell.
  const int usedColumns = std::clamp(columns, 1, std::max(1, n));
  const int usedRows = std::max(1, (n + columns - 1) / columns);
  const glm::vec2 required(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                           static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
  const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < n; ++i) {
    // Cells fill row by row from the top left: with 3 columns, child 4 goes to column 1 of row 1.
    const int column = i % columns;
    const int row = i / columns;
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0,
                      start.x + (cellSize.x + spacing.x) * static_cast<float>(column), cellSize.x);
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1,
                      start.y + (cellSize.y + spacing.y) * static_cast<float>(row), cellSize.y);
  }
}

// ---- ContentSizeFitter

void ContentSizeFitter::Fit(int axis, FitMode mode) {
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rt = EnsureRectTransform(gameObject());
  // Measures the components on the fitter's own object, so these must have their input for this
  // axis before the fitter runs.
  const float length = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                 : LayoutUtility::GetPreferredSize(rt, axis);
  if (rt.size()[axis] != length) rt.SetSizeWithCurrentAnchors(static_cast<Axis>(axis), length);
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0, horizontalFit); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1, verticalFit); }

// ---- LayoutRebuilder

namespace LayoutRebuilder {
namespace {

// The layout components of one object, at most one of each kind. Either pointer can be null, but
// Gather stores no entry with both null.
struct Controller {
  LayoutGroup* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
};

// One list is shared by all runs and keeps its storage. Run must therefore not be started from
// inside a layout pass, as it would clear the list being walked, nor from two threads at once.
std::vector<Controller>& Controllers() {
  static std::vector<Controller> list;
  return list;
}

// Lists a parent before its children, which is the order the passes in Run build on. An inactive
// object leaves out its whole subtree, while an active one without layout components is passed
// through to its children.
void Gather(Transform& t, std::vector<Controller>& out) {
  GameObject& o = t.gameObject();
  if (!o.activeInHierarchy() || o.IsDestroyRequested()) return;
  Controller c;
  for (const auto& comp : o.components()) {
    if (comp->IsDestroyRequested() || !comp->enabled()) continue;
    const std::uint16_t kinds = KindsOf(*comp);
    // The static_cast depends on the kind bit being set only for real layout groups. The first
    // enabled one on the object wins.
    if ((kinds & KindLayoutGroup) != 0 && c.group == nullptr) c.group = static_cast<LayoutGroup*>(comp.get());
    if ((kinds & KindContentSizeFitter) != 0 && c.fitter == nullptr) c.fitter = static_cast<ContentSizeFitter*>(comp.get());
  }
  if (c.group != nullptr || c.fitter != nullptr) out.push_back(c);
  for (Transform* child : t.children()) Gather(*child, out);
}

}  // namespace

void Run(Transform& root) {
  auto& list = Controllers();
  list.clear();
  Gather(root, list);
  if (list.empty()) return;
  // Walking backwards reaches children before their parents, so a parent measures nested groups
  // whose totals are already up to date.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->group != nullptr) it->group->CalculateLayoutInputHorizontal();
  }
  for (const Controller& c : list) {
    // The fitter goes before the group on the same object, so that the group spreads its children
    // over the fitted width. Parents come first, as a nested group needs the width its parent
    // gives it.
    if (c.fitter != nullptr) c.fitter->SetLayoutHorizontal();
    if (c.group != nullptr) c.group->SetLayoutHorizontal();
  }
  // Starts only now that all widths are final, again from the deepest objects up.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->group != nullptr) it->group->CalculateLayoutInputVertical();
  }
  for (const Controller& c : list) {
    if (c.fitter != nullptr) c.fitter->SetLayoutVertical();
    if (c.group != nullptr) c.group->SetLayoutVertical();
  }
}

void ForceRebuildLayoutImmediate(RectTransform& rect) {
  // Comes before the placement calls, so the size and pivot handed to PlaceChildren are read after
  // the layout has changed them.
  Run(rect.transform());
  rect.UpdatePlacementUpwards();
  PlaceChildren(rect.transform(), rect.size(), rect.pivot());
}

}  // namespace LayoutRebuilder

}  // namespace platform::ui
