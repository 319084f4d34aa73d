#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "UiTestSupport.h"

namespace platform::ui::testing {
namespace {

using UiCanvasUpdate = UiTest;

const CanvasItem* ItemOf(const Canvas& canvas, const Graphic& graphic) {
  for (const CanvasItem& item : canvas.items()) {
    if (item.graphic == &graphic) return &item;
  }
  return nullptr;
}

void ExpectSameRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// Each change made between two updates shows in the list collected by the second one, and every
// collected rectangle is the one its rect transform works out on demand.
TEST_F(UiCanvasUpdate, ChangesShowInTheNextCollectedList) {
  // The canvas is a root under a plain object whose group fades it.
  GameObject* holder = GameObject::Create("Holder");
  auto* holderFade = holder->AddComponent<CanvasGroup>();
  Canvas& canvas = MakeCanvas();
  canvas.transform().SetParent(&holder->transform(), false);
  RectTransform& root = canvas.rectTransform();
  Image& backdrop = MakeImage("Backdrop", root, {0, 0});
  backdrop.rectTransform().SetAnchors({0, 0}, {1, 1});  // the whole screen
  // A row laid out by its group: a label whose width follows its text, then an icon.
  RectTransform& row = MakeRect("Row", root, {600, 60}, {0, 300});
  auto* group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  group->childControlWidth = true;
  group->childControlHeight = true;
  group->childForceExpandWidth = false;
  RectTransform& labelRect = MakeRect("Label", row, {10, 10});
  auto* label = labelRect.gameObject().AddComponent<Text>();
  ASSERT_NE(label->font(), nullptr) << "DejaVu Sans is missing (fonts-dejavu-core)";
  label->SetFontSize(20);
  label->SetWordWrap(false);
  label->SetText("Win");
  Image& icon = MakeImage("Icon", row, {40, 40});
  // A panel with a stretched child two levels down, and a faded group.
  RectTransform& panel = MakeRect("Panel", root, {300, 200}, {0, -200});
  RectTransform& inner = MakeRect("Inner", panel, {0, 0});
  inner.SetAnchors({0, 0}, {1, 1});
  Image& fill = MakeImage("Fill", inner, {-20, -20});
  fill.rectTransform().SetAnchors({0, 0}, {1, 1});
  auto* fade = panel.gameObject().AddComponent<CanvasGroup>();
  Image& badge = MakeImage("Badge", root, {50, 50}, {-200, 0});

  Canvas::ForceUpdateCanvases();
  ASSERT_EQ(canvas.items().size(), 5u);
  const float iconX = ItemOf(canvas, icon)->screenRect.x;

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> check;
  } cases[] = {
      {"a child moved by its anchored position", [&] { badge.rectTransform().SetAnchoredPosition({-150, 10}); },
       [&] { ExpectSameRect(ItemOf(canvas, badge)->screenRect, {185, 625, 50, 50}, "badge"); }},
      {"a child moved through its transform", [&] { badge.transform().SetLocalPosition({100, -40, 0}); },
       [&] { ExpectSameRect(ItemOf(canvas, badge)->screenRect, {435, 575, 50, 50}, "badge"); }},
      {"a graphic disabled", [&] { badge.SetEnabled(false); },
       [&] { EXPECT_EQ(ItemOf(canvas, badge), nullptr); }},
      {"the graphic enabled again", [&] { badge.SetEnabled(true); },
       [&] { EXPECT_NE(ItemOf(canvas, badge), nullptr); }},
      {"an object deactivated", [&] { panel.gameObject().SetActive(false); },
       [&] { EXPECT_EQ(ItemOf(canvas, fill), nullptr); }},
      {"the object active again", [&] { panel.gameObject().SetActive(true); },
       [&] { EXPECT_NE(ItemOf(canvas, fill), nullptr); }},
      {"a longer text pushes its neighbour", [&] { label->SetText("Victory for the tanks"); },
       [&] { EXPECT_GT(ItemOf(canvas, icon)->screenRect.x, iconX + 50.0f); }},
      {"a parent resized", [&] { panel.SetSizeDelta({400, 100}); },
       [&] { ExpectSameRect(ItemOf(canvas, fill)->screenRect, {170, 400, 380, 80}, "fill"); }},
      {"a group faded", [&] { fade->alpha = 0.25f; },
       [&] { EXPECT_FLOAT_EQ(ItemOf(canvas, fill)->alpha, 0.25f); }},
      {"a group above the canvas faded", [&] { holderFade->alpha = 0.5f; },
       [&] {
         EXPECT_FLOAT_EQ(ItemOf(canvas, backdrop)->alpha, 0.5f);
         EXPECT_FLOAT_EQ(ItemOf(canvas, fill)->alpha, 0.125f);
       }},
      {"a sibling reordered", [&] { backdrop.transform().SetAsLastSibling(); },
       [&] { EXPECT_EQ(canvas.items().back().graphic, &backdrop); }},
      {"the screen resized", [&] { Screen::Set(1080, 1920); },
       [&] { ExpectSameRect(ItemOf(canvas, backdrop)->screenRect, {0, 0, 1080, 1920}, "backdrop"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    Canvas::ForceUpdateCanvases();
    c.check();
    for (const CanvasItem& item : canvas.items()) {
      ExpectSameRect(item.screenRect, item.graphic->rectTransform().ScreenRect(), item.graphic->gameObject().name());
    }
  }
}

// In a tree of many objects a move shows wherever it is made (the first, a middle and the last
// object), and so does a move back to where the object was two updates ago.
TEST_F(UiCanvasUpdate, MovesShowAnywhereInALongTree) {
  Canvas& canvas = MakeCanvas();
  RectTransform& root = canvas.rectTransform();
  std::vector<Image*> images;
  for (int i = 0; i < 120; ++i) {
    RectTransform& holder = MakeRect("Holder" + std::to_string(i), root, {10, 10});
    images.push_back(&MakeImage("Image" + std::to_string(i), holder, {10, 10}, {0, 0}));
  }
  Canvas::ForceUpdateCanvases();
  const float startX = ItemOf(canvas, *images[60])->screenRect.x;
  const struct {
    const char* name;
    int image;
    float x;
  } cases[] = {{"the first", 0, 30}, {"a middle one", 60, 40}, {"the last", 119, -50}, {"a middle one back", 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Image& image = *images[static_cast<std::size_t>(c.image)];
    const float before = ItemOf(canvas, image)->screenRect.x;
    images[static_cast<std::size_t>(c.image)]->rectTransform().SetAnchoredPosition({c.x, 0});
    Canvas::ForceUpdateCanvases();
    const float after = ItemOf(canvas, image)->screenRect.x;
    EXPECT_NE(after, before);
    EXPECT_NEAR(after, images[static_cast<std::size_t>(c.image)]->rectTransform().ScreenRect().x, 1e-3f);
  }
  EXPECT_NEAR(ItemOf(canvas, *images[60])->screenRect.x, startX, 1e-3f);
}

// The event system's update lays out the canvases ray casts read (a raycaster on the root or on
// a canvas nested in it) and leaves the others for the draw, which then catches up with them.
TEST_F(UiCanvasUpdate, RaycastUpdateLeavesCanvasesWithoutRaycastersForTheDraw) {
  Canvas& plain = MakeCanvas("Plain");
  Image& plainImage = MakeImage("PlainImage", plain.rectTransform(), {10, 10});
  Canvas& cast = MakeCanvas("Cast", 1);
  cast.gameObject().AddComponent<GraphicRaycaster>();
  Image& castImage = MakeImage("CastImage", cast.rectTransform(), {10, 10});
  Canvas& outer = MakeCanvas("Outer", 2);
  Image& outerImage = MakeImage("OuterImage", outer.rectTransform(), {10, 10});
  RectTransform& nestedRect = MakeRect("Nested", outer.rectTransform(), {100, 100});
  nestedRect.gameObject().AddComponent<Canvas>();
  nestedRect.gameObject().AddComponent<GraphicRaycaster>();
  Canvas::ForceUpdateCanvases();

  Image* images[] = {&plainImage, &castImage, &outerImage};
  const Canvas* canvases[] = {&plain, &cast, &outer};
  float before[3];
  for (int i = 0; i < 3; ++i) {
    before[i] = ItemOf(*canvases[i], *images[i])->screenRect.x;
    images[i]->rectTransform().SetAnchoredPosition({25, 0});
  }
  Canvas::UpdateRaycastCanvases();
  EXPECT_EQ(ItemOf(plain, plainImage)->screenRect.x, before[0]) << "a canvas no ray cast reads waits";
  EXPECT_NE(ItemOf(cast, castImage)->screenRect.x, before[1]) << "a root with a raycaster";
  EXPECT_NE(ItemOf(outer, outerImage)->screenRect.x, before[2]) << "a root with a raycaster nested in it";
  Canvas::ForceUpdateCanvases();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(ItemOf(*canvases[i], *images[i])->screenRect.x, images[i]->rectTransform().ScreenRect().x, 1e-3f);
  }
}

}  // namespace
}  // namespace platform::ui::testing
