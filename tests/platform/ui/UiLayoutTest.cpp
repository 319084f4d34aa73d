/*
 * Checks where UI elements end up on the screen and what the renderer is then told to draw. The
 * layout tests set anchors, pivots and sizes, run the canvas pass and compare screen rectangles;
 * the drawing tests render into a recording renderer and inspect the quads, texts and scissors of
 * that frame. Both suites are aliases of one fixture, so they share its set-up and differ in name
 * only. Expected numbers are in pixels with the origin at the bottom-left, and equal canvas units
 * as long as the canvas scale is 1.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "UiTestSupport.h"

namespace platform::ui::testing {
namespace {

// Compares with a small tolerance, since the values come out of float arithmetic. A failure is
// reported at these lines and not at the caller's, so the label is what tells which case broke.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

using UiLayout = UiTest;

TEST_F(UiLayout, AnchorsAndPivotsPlaceChildrenInTheParentsRect) {
  Canvas& canvas = MakeCanvas();
  // The parent covers x 160..560, y 540..740 of the 720 x 1280 screen.
  RectTransform& parent = MakeRect("Parent", canvas.rectTransform(), {400, 200});
  // The size is the span between the anchors plus sizeDelta, and the pivot is the point that
  // position moves. For "stretched with insets" the span is 400 x 200 and the delta (-20, -40),
  // giving 380 x 160 centred in the parent, from (170, 560). For "top strip" the anchors meet at y
  // 740 and the pivot is the top edge, so a height of 30 hangs down to 710.
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect screen;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {310, 615, 100, 50}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {170, 560, 100, 50}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {450, 670, 100, 50}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {170, 560, 380, 160}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {160, 710, 400, 30}},
      {"top-left pivot at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}, {0, 0}, {360, 590, 100, 50}},
      {"stretched across, offset up", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40}, {0, 30}, {160, 650, 400, 40}},
  };
  for (const Case& c : cases) {
    RectTransform& rt = CreateUiObject(c.name, &parent);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.position);
    // Asked for before any canvas pass, so ScreenRect has to work the place out from the values
    // just set.
    ExpectRect(rt.ScreenRect(), c.screen, c.name);
    // The local rectangle is measured from the pivot: a pivot at 0.5 and a width of 100 give x
    // -50.
    EXPECT_NEAR(rt.rect().x, -c.pivot.x * c.screen.width, 1e-3f) << c.name;
    // The canvas's per-frame pass lands on the same place.
    Canvas::ForceUpdateCanvases();
    ExpectRect(rt.CurrentScreenRect(), c.screen, c.name);
    std::array<glm::vec3, 4> corners;
    rt.GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, c.screen.YMax(), 1e-3f) << c.name;  // top-left
    EXPECT_NEAR(corners[3].x, c.screen.XMax(), 1e-3f) << c.name;  // bottom-right
  }
}

TEST_F(UiLayout, StretchedChildrenFollowTheirParentsSize) {
  Canvas& canvas = MakeCanvas();
  RectTransform& parent = MakeRect("Parent", canvas.rectTransform(), {400, 200});
  RectTransform& right = CreateUiObject("Right", &parent);
  right.SetAnchors({1, 0}, {1, 1});
  right.SetPivot({1, 0.5f});
  right.SetSizeDelta({50, 0});
  // Resized after the child was set up, so the child must follow. The parent now covers x 60..660
  // and y 490..790; the child's right edge sticks to 660, its width stays 50 and its height
  // becomes the full 300.
  parent.SetSizeDelta({600, 300});
  Canvas::ForceUpdateCanvases();
  ExpectRect(right.CurrentScreenRect(), {610, 490, 50, 300}, "after the parent grew");

  // A fixed width on a stretched axis comes out of sizeDelta; the anchors stay.
  RectTransform& bar = CreateUiObject("Bar", &parent);
  bar.SetAnchors({0, 0}, {1, 1});
  bar.SetSizeDelta({0, 0});
  // The anchors span 600, so a width of 100 needs a sizeDelta of 100 - 600 = -500.
  bar.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(bar.rect().width, 100);
  EXPECT_FLOAT_EQ(bar.sizeDelta().x, -500);
  EXPECT_EQ(bar.anchorMax(), glm::vec2(1, 1));
}

TEST_F(UiLayout, MovesThroughTheTransformShowInTheAnchoredPosition) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rt = MakeRect("Moved", canvas.rectTransform(), {100, 100}, {10, 0});
  Canvas::ForceUpdateCanvases();
  // A tween moves the Transform directly.
  const glm::vec3 local = rt.transform().localPosition();
  rt.transform().SetLocalPosition(local + glm::vec3(5, 7, 0));
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(15, 7));
  Canvas::ForceUpdateCanvases();
  // The anchored position (15, 7) puts the centre at (375, 647), and half of 100 less gives (325,
  // 597). Doubling the scale keeps that centre and moves the corner to (275, 547).
  ExpectRect(rt.CurrentScreenRect(), {325, 597, 100, 100}, "moved");
  // A scale on the Transform scales what is drawn about the pivot.
  rt.transform().SetLocalScale({2, 2, 1});
  Canvas::ForceUpdateCanvases();
  ExpectRect(rt.CurrentScreenRect(), {275, 547, 200, 200}, "scaled");
}

TEST_F(UiLayout, ScalerMatchesTheReferenceResolution) {
  struct Case {
    int width, height;
    float match;
    float scale;
  } cases[] = {
      {720, 1280, 0.0f, 1.0f},   {1440, 2560, 0.0f, 2.0f}, {720, 1440, 0.0f, 1.0f},
      {720, 1440, 1.0f, 1.125f}, {1080, 1280, 0.5f, 1.2247449f},
  };
  for (const Case& c : cases) {
    Screen::Set(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = c.match;
    RectTransform& corner = CreateUiObject("Corner", &canvas.rectTransform());
    corner.SetAnchors({0, 0}, {0, 0});
    corner.SetPivot({0, 0});
    corner.SetSizeDelta({100, 100});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height;
    // The canvas measures itself in its own units, so its width times the scale must give the
    // screen's width again.
    EXPECT_NEAR(canvas.rectTransform().rect().width * c.scale, static_cast<float>(c.width), 1e-2f);
    ExpectRect(corner.CurrentScreenRect(), {0, 0, 100 * c.scale, 100 * c.scale}, "corner");
    // Removed at once, so the next case starts without this canvas, which was laid out for another
    // screen size.
    World::DestroyImmediate(&canvas.gameObject());
  }
}

using UiDrawing = UiTest;

TEST_F(UiDrawing, CanvasesDrawInSortingOrderAndHierarchyOrder) {
  // The canvas with the higher order is made first, so creation order alone could not give the
  // expected result.
  Canvas& top = MakeCanvas("Top", 5);
  Canvas& bottom = MakeCanvas("Bottom", 0);
  MakeImage("TopImage", top.rectTransform(), {10, 10}, {0, 0}, {0, 0, 1, 1});
  Image& back = MakeImage("Back", bottom.rectTransform(), {100, 100}, {0, 0}, {1, 0, 0, 1});
  MakeImage("Front", back.rectTransform(), {50, 50}, {0, 0}, {0, 1, 0, 1});
  RenderSystem::Render(renderer_);
  const FrameRecord& f = renderer_.Frame();
  ASSERT_EQ(f.quads.size(), 3u);
  EXPECT_EQ(f.quads[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(f.quads[1].color, Color(0, 1, 0, 1));
  EXPECT_EQ(f.quads[2].color, Color(0, 0, 1, 1));
  ExpectRect(f.quads[0].rect, {310, 590, 100, 100}, "back");
  // Turned off: nothing of it draws.
  bottom.SetEnabled(false);
  RenderSystem::Render(renderer_);
  EXPECT_EQ(renderer_.Frame().quads.size(), 1u);
}

// Panel lies outside the mask, Clipped sticks out of it and Outside misses it altogether. After
// belongs to neither group, so it shows that alpha and scissor are back to normal.
TEST_F(UiDrawing, GroupsMultiplyAlphaAndMasksSetTheScissor) {
  Canvas& canvas = MakeCanvas();
  Image& panel = MakeImage("Panel", canvas.rectTransform(), {200, 200});
  auto* outer = panel.gameObject().AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  RectTransform& inner = MakeRect("Inner", panel.rectTransform(), {100, 100});
  inner.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  inner.gameObject().AddComponent<RectMask2D>();
  MakeImage("Clipped", inner, {300, 20}, {0, 0}, {1, 1, 1, 0.8f});
  MakeImage("Outside", inner, {20, 20}, {500, 0});  // wholly masked away
  Image& after = MakeImage("After", canvas.rectTransform(), {10, 10});
  after.SetColor({0, 0, 0, 1});

  RenderSystem::Render(renderer_);
  const FrameRecord& f = renderer_.Frame();
  // Four images are made but three quads expected: the wholly masked one is dropped, not sent to
  // be cut by the scissor.
  ASSERT_EQ(f.quads.size(), 3u);
  EXPECT_FLOAT_EQ(f.quads[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(f.quads[1].color.a, 0.2f);  // 0.8 x 0.5 x 0.5
  EXPECT_FLOAT_EQ(f.quads[2].color.a, 1.0f);
  ASSERT_EQ(f.scissors.size(), 2u);
  EXPECT_TRUE(f.scissors[0].enabled);
  ExpectRect(f.scissors[0].rect, {310, 590, 100, 100}, "mask");
  EXPECT_FALSE(f.scissors[1].enabled);
  // The scissor brackets only the clipped quad.
  std::vector<FrameRecord::Kind> kinds;
  // The frame's command list can hold other kinds too; only the order of quads and scissors
  // matters here.
  for (const auto& c : f.commands) {
    if (c.kind == FrameRecord::Kind::Quad || c.kind == FrameRecord::Kind::Scissor) kinds.push_back(c.kind);
  }
  using K = FrameRecord::Kind;
  EXPECT_EQ(kinds, (std::vector<K>{K::Quad, K::Scissor, K::Quad, K::Scissor, K::Quad}));

  outer->alpha = 0.0f;
  RenderSystem::Render(renderer_);
  // A group at alpha 0 draws nothing at all, instead of sending invisible quads, so After is the
  // one left.
  EXPECT_EQ(renderer_.Frame().quads.size(), 1u);
}

TEST_F(UiDrawing, FilledImagesDrawTheirFilledPart) {
  Canvas& canvas = MakeCanvas();
  Image& bar = MakeImage("Bar", canvas.rectTransform(), {200, 20});
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.SetFillAmount(0.25f);
  RenderSystem::Render(renderer_);
  ASSERT_EQ(renderer_.Frame().quads.size(), 1u);
  // The bar covers x 260..460, and a quarter of 200 is 50. The texture is cut by the same share,
  // so the picture is uncovered and not squeezed.
  ExpectRect(renderer_.Frame().quads[0].rect, {260, 630, 50, 20}, "a quarter from the left");
  ExpectRect(renderer_.Frame().quads[0].uv, {0, 0, 0.25f, 1}, "its texture part");

  bar.fillMethod = FillMethod::Vertical;
  // The bar's top edge is at y 650, and a quarter of 20 is 5, so the part starts at 645.
  bar.fillOrigin = FillOrigin::Top;
  RenderSystem::Render(renderer_);
  ExpectRect(renderer_.Frame().quads[0].rect, {260, 645, 200, 5}, "a quarter from the top");

  // A radial timer a quarter full, from the top clockwise: only the upper-right quadrant.
  bar.rectTransform().SetSizeDelta({100, 100});
  bar.fillMethod = FillMethod::Radial360;
  RenderSystem::Render(renderer_);
  const auto& quads = renderer_.Frame().quads;
  ASSERT_FALSE(quads.empty());
  float area = 0.0f;
  // The radial shape may be built from several quads, so their areas are added up. A quarter of
  // 100 x 100 is 2500, and the lower bounds keep each piece right of and above the centre.
  for (const UiQuad& q : quads) {
    EXPECT_GE(q.rect.x, 360.0f - 1e-3f);
    EXPECT_GE(q.rect.y, 640.0f - 1e-3f);
    area += q.rect.width * q.rect.height;
  }
  EXPECT_NEAR(area, 2500.0f, 1.0f);
  bar.SetFillAmount(0.0f);
  RenderSystem::Render(renderer_);
  EXPECT_TRUE(renderer_.Frame().quads.empty());
}

TEST_F(UiDrawing, SlicedSpritesScaleTheirBordersWithTheCanvas) {
  Screen::Set(1440, 2560);
  Canvas& canvas = MakeCanvas();
  canvas.gameObject().AddComponent<CanvasScaler>();
  Image& button = MakeImage("Button", canvas.rectTransform(), {200, 80});
  Sprite sprite;
  sprite.texture = Textures::White();
  sprite.rect = {0, 0, 1, 1};
  sprite.border = {12, 12, 12, 12};
  button.SetSprite(sprite);
  button.type = ImageType::Sliced;
  RenderSystem::Render(renderer_);
  ASSERT_EQ(renderer_.Frame().quads.size(), 1u);
  // The scaler gives a scale of 2 on this screen, so a border of 12 units becomes 24 pixels.
  EXPECT_EQ(renderer_.Frame().quads[0].border, glm::vec4(24.0f));
  button.SetNativeSize();
  // The native size is in canvas units, so it is not doubled by the canvas scale.
  EXPECT_EQ(button.rectTransform().sizeDelta(), glm::vec2(1, 1));
}

TEST_F(UiDrawing, TextMeasuresGrowWithTheTextAndWrapTaller) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rt = MakeRect("Label", canvas.rectTransform(), {160, 40});
  auto* label = rt.gameObject().AddComponent<Text>();
  // Stops the test here, because the font is dereferenced further down.
  ASSERT_NE(label->font(), nullptr) << "DejaVu Sans is missing (fonts-dejavu-core)";
  label->SetFontSize(20);
  label->SetWordWrap(false);
  label->SetText("Merge");
  const float shortWidth = label->preferredWidth();
  label->SetText("Merge the tanks to win");
  const float longWidth = label->preferredWidth();
  EXPECT_GT(shortWidth, 0.0f);
  EXPECT_GT(longWidth, shortWidth);
  // Measured at size 20, the size set on the label, so both widths are in the same units.
  EXPECT_FLOAT_EQ(longWidth, label->font()->Measure("Merge the tanks to win", {20}).width);
  const float oneLine = label->preferredHeight();
  label->SetWordWrap(true);
  EXPECT_GT(label->preferredHeight(), oneLine);
  EXPECT_GE(label->lines().size(), 2u);
  EXPECT_FLOAT_EQ(label->preferredWidth(), longWidth);  // preferred width stays unwrapped

  label->SetUpperCase(true);
  label->SetText("Vítězství straße");
  // The ß stays as it is, and the source text keeps its own case: upper-casing affects only what
  // is shown.
  EXPECT_EQ(label->displayedText(), "VÍTĚZSTVÍ STRAßE");
  EXPECT_EQ(label->text(), "Vítězství straße");

  // Drawn at the canvas's scale, wrapping at the rectangle's width in pixels.
  Screen::Set(1440, 2560);
  // Set by hand, as this canvas has no scaler. At a scale of 2 the size 20 becomes 40 and the 160
  // x 40 rectangle becomes 320 x 80 around the screen's centre (720, 1280), which puts its corner
  // at (560, 1240).
  canvas.referenceScaleFactor = 2.0f;
  label->SetColor({1, 1, 0, 1});
  RenderSystem::Render(renderer_);
  const FrameRecord& f = renderer_.Frame();
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.Text(f.texts[0]), "VÍTĚZSTVÍ STRAßE");
  EXPECT_FLOAT_EQ(f.texts[0].settings.size, 40.0f);
  EXPECT_NEAR(f.texts[0].settings.maxWidth, 320.0f, 0.1f);
  ExpectRect(f.texts[0].rect, {560, 1240, 320, 80}, "label");
}

}  // namespace
}  // namespace platform::ui::testing
