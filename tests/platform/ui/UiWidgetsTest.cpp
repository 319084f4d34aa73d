/*
 * Checks layout groups, content fitters, sliders and scroll views by the rectangles and values
 * they end up with. The layout tests build a tree, force an update without stepping a frame, and
 * compare against positions worked out by hand on the 720 x 1280 screen, where y grows upwards.
 * The widget tests queue one pointer event per frame through the real input path and then read the
 * widget and its change events. Parents are centred on (360, 640), from which the expected numbers
 * follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "UiTestSupport.h"

namespace platform::ui::testing {
namespace {

// A rectangle's x and y are its lower left corner. The tolerance of 0.01 absorbs rounding in the
// layout sums.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-2f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-2f) << what;
}

using UiLayoutGroups = UiTest;

TEST_F(UiLayoutGroups, VerticalGroupsStackFromTheTopWithPaddingSpacingAndAlignment) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = MakeRect("Panel", canvas.rectTransform(), {200, 300});  // x 260..460, y 490..790
  auto* group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom.
  group->padding = {10, 10, 20, 20};
  group->spacing = 5;
  group->childControlWidth = true;
  // Together with childControlWidth this overrides the children's width of 30: each gets the
  // panel's 200 less 10 on both sides, 180.
  group->childForceExpandWidth = true;
  group->childForceExpandHeight = false;
  RectTransform& a = MakeRect("A", panel, {30, 50});
  RectTransform& b = MakeRect("B", panel, {30, 60});
  MakeRect("Hidden", panel, {30, 500}).gameObject().SetActive(false);  // inactive children take no room
  Canvas::ForceUpdateCanvases();
  // The panel's top is 790, so A's lower edge is 790 - 20 - 50 = 720, and B's is 720 - 5 - 60 =
  // 655.
  ExpectRect(a.CurrentScreenRect(), {270, 720, 180, 50}, "A");
  ExpectRect(b.CurrentScreenRect(), {270, 655, 180, 60}, "B");
  // 20 + 50 + 5 + 60 + 20; the hidden child's 500 is not in it.
  EXPECT_FLOAT_EQ(group->preferredHeight(), 155);

  group->childAlignment = TextAnchor::MiddleCenter;
  Canvas::ForceUpdateCanvases();
  // The padding leaves 260 and the children with their gap need 115. Half of the remaining 145
  // moves A down by 72.5 from 720.
  ExpectRect(a.CurrentScreenRect(), {270, 647.5f, 180, 50}, "A centred");

  // Expanded heights share the surplus.
  group->childControlHeight = true;
  group->childForceExpandHeight = true;
  Canvas::ForceUpdateCanvases();
  // Only the sum is checked, not how the 255 units are split between the two.
  EXPECT_NEAR(a.rect().height + b.rect().height, 300 - 40 - 5, 1e-3f);
}

TEST_F(UiLayoutGroups, HorizontalAndGridGroupsPlaceCells) {
  Canvas& canvas = MakeCanvas();
  RectTransform& row = MakeRect("Row", canvas.rectTransform(), {300, 50});  // x 210..510, y 615..665
  auto* h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->childControlWidth = true;
  h->childControlHeight = true;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(&MakeRect("Cell" + std::to_string(i), row, {10, 10}));
  Canvas::ForceUpdateCanvases();
  // The row's 300 less two gaps of 10, shared by three cells, whose own size of 10 is overridden.
  const float w = 280.0f / 3.0f;
  for (int i = 0; i < 3; ++i) {
    ExpectRect(cells[static_cast<std::size_t>(i)]->CurrentScreenRect(),
               {210 + static_cast<float>(i) * (w + 10), 615, w, 50}, "cell " + std::to_string(i));
  }

  RectTransform& grid = MakeRect("Grid", canvas.rectTransform(), {300, 300});  // x 210..510, y 490..790
  auto* g = grid.gameObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  g->padding = {5, 0, 5, 0};
  std::vector<RectTransform*> items;
  for (int i = 0; i < 3; ++i) items.push_back(&MakeRect("Item" + std::to_string(i), grid, {1, 1}));
  Canvas::ForceUpdateCanvases();
  // The first cell starts 5 in from the left at 215 and 5 below the top: 790 - 5 - 50 = 735.
  ExpectRect(items[0]->CurrentScreenRect(), {215, 735, 100, 50}, "item 0");
  ExpectRect(items[1]->CurrentScreenRect(), {325, 735, 100, 50}, "item 1");
  // Two columns are full, so the third item wraps to a new row: 735 - 10 - 50 = 675.
  ExpectRect(items[2]->CurrentScreenRect(), {215, 675, 100, 50}, "item 2");
  EXPECT_FLOAT_EQ(g->preferredHeight(), 5 + 50 + 10 + 50);
}

TEST_F(UiLayoutGroups, FittersSizeLabelsAndListsToTheirContent) {
  Canvas& canvas = MakeCanvas();
  RectTransform& label = MakeRect("Label", canvas.rectTransform(), {10, 10});
  auto* text = label.gameObject().AddComponent<Text>();
  // With wrapping on, the preferred size could depend on the width that the fitter is about to
  // set.
  text->SetWordWrap(false);
  text->SetText("Collect");
  auto* fitter = label.gameObject().AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(label.rect().width, text->preferredWidth());
  EXPECT_FLOAT_EQ(label.rect().height, text->preferredHeight());
  // The fitter has to follow a later change of text as well, not just the first layout.
  text->SetText("Collect the reward");
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(label.rect().width, text->preferredWidth());

  // A list that grows with its rows; the rebuild can be asked for at once.
  RectTransform& list = MakeRect("List", canvas.rectTransform(), {200, 10});
  auto* v = list.gameObject().AddComponent<VerticalLayoutGroup>();
  v->spacing = 4;
  // Keeps the rows at their own height of 30, so the list's height is 4 * 30 plus three gaps of 4,
  // 132.
  v->childForceExpandHeight = false;
  list.gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) MakeRect("Row", list, {200, 30});
  // Rebuilds just this list at once, with no canvas update and no frame.
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  EXPECT_FLOAT_EQ(list.rect().height, 4 * 30 + 3 * 4);
}

class UiWidgets : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas_ = &MakeCanvas();
    canvas_->gameObject().AddComponent<GraphicRaycaster>();
  }
  // Queues one event and steps one frame, so consecutive calls are seen as separate frames. It
  // takes a plain function pointer, so the move lambdas below must not capture anything; they
  // accept the second argument only to fit.
  void Pointer(void (*queue)(glm::vec2, int), glm::vec2 p) {
    queue(p, 0);
    Step();
  }
  Canvas* canvas_ = nullptr;
};

TEST_F(UiWidgets, SlidersFollowThePointerAndReportChanges) {
  Image& track = MakeImage("Slider", canvas_->rectTransform(), {200, 20});  // x 260..460
  RectTransform& fillArea = CreateUiObject("Fill Area", &track.rectTransform());
  // Anchored to all four corners with no extra size, the area matches the track exactly, so
  // anchors inside it are fractions of the track.
  fillArea.SetAnchors({0, 0}, {1, 1});
  fillArea.SetSizeDelta({0, 0});
  RectTransform& fill = CreateUiObject("Fill", &fillArea);
  fill.SetSizeDelta({0, 0});
  RectTransform& handle = CreateUiObject("Handle", &fillArea);
  handle.SetSizeDelta({20, 0});
  auto* slider = track.gameObject().AddComponent<Slider>();
  // The slider shows its value by moving anchors: the fill's right anchor and the handle's anchors
  // sit at the value's fraction of the area.
  slider->SetFillRect(&fill);
  slider->SetHandleRect(&handle);
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  slider->SetValue(0.5f);
  EXPECT_EQ(fill.anchorMax(), glm::vec2(0.5f, 1.0f));
  slider->SetValue(0.5f);  // no change, no call
  slider->SetValueWithoutNotify(0.2f);
  // Setting 0.2 without notifying adds no entry, yet the handle still has to move there.
  EXPECT_EQ(changes, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.2f);

  Pointer(Input::QueuePointerDown, {310, 640});  // a press jumps to the point
  // The track runs from x 260 to 460, so 310 is 50 / 200 = 0.25. In the same way 412 gives 0.76
  // below, and 900 lies past the end and is clamped to 1.
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  auto move = [](glm::vec2 p, int) { Input::QueuePointerMove(p); };
  Pointer(move, {412, 640});  // drags follow at once, no threshold
  EXPECT_NEAR(slider->value(), 0.76f, 1e-4f);
  Pointer(move, {900, 640});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  Pointer(Input::QueuePointerUp, {900, 640});
  // The calls are for 0.5, 0.25, 0.76 and 1; releasing at the same point adds none.
  EXPECT_EQ(changes.size(), 4u);

  slider->SetWholeNumbers(true);
  slider->SetMaxValue(10.0f);
  // In whole number mode 3.4 is rounded to 3 before it is stored.
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
}

TEST_F(UiWidgets, ScrollViewsDragTheirContentInsideTheViewport) {
  Image& view = MakeImage("Scroll View", canvas_->rectTransform(), {200, 200});  // y 540..740
  view.gameObject().AddComponent<RectMask2D>();
  RectTransform& content = CreateUiObject("Content", &view.rectTransform());
  // Stretched across the view's width and hung from its top edge. With the pivot at the top too,
  // anchoredPosition.y is how far the content has been scrolled: 0 at the top, 600 - 200 = 400 at
  // the bottom.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 600});
  auto* scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll->SetContent(&content);
  scroll->horizontal = false;
  // Without inertia the content stays exactly where the drag leaves it, so the positions below can
  // be compared directly.
  scroll->inertia = false;
  std::vector<glm::vec2> changes;
  scroll->onValueChanged.AddListener([&](glm::vec2 v) { changes.push_back(v); });
  Step();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top

  auto move = [](glm::vec2 p, int) { Input::QueuePointerMove(p); };
  Pointer(Input::QueuePointerDown, {360, 600});
  Pointer(move, {365, 650});  // past the threshold: the drag begins here
  Pointer(move, {365, 750});  // the content follows from where the drag began
  // The drag counts from y 650, where it passed the threshold, not from the press at 600: 750 -
  // 650 = 100.
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 100.0f);
  EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0.0f);  // horizontal is off
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 100.0f / 400.0f, 1e-4f);
  Pointer(move, {365, 2000});  // clamped at the bottom of the content
  // The pointer has gone 1350 past the start of the drag, but the content may move only 400.
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 400.0f);
  Pointer(Input::QueuePointerUp, {365, 2000});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  ASSERT_FALSE(changes.empty());
  EXPECT_FLOAT_EQ(changes.back().y, 0.0f);

  scroll->SetVerticalNormalizedPosition(0.5f);
  // The normalized position runs from 1 at the top to 0 at the bottom, so 0.5 is half of the 400
  // units.
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 200.0f);
  // Content shrunk below the view rests at the top.
  content.SetSizeDelta({0, 100});
  // The new size is taken into account during a frame; the offset of 200 must then fall back to 0.
  Step();
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f);
}

}  // namespace
}  // namespace platform::ui::testing
