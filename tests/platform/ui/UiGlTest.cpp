// Draws a small menu into a real window and reads the pixels back. Runs only with a display
// (under Xvfb in the test scripts); skipped otherwise. The picture is left in the test's temporary
// folder as ui-menu.png.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/GlRenderer.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"
#include "UiTestSupport.h"

namespace platform::ui::testing {
namespace {

struct Rgb {
  int r, g, b;
};

// Pixel (x, y) with the origin bottom-left, as the UI counts.
Rgb At(const platform::Image& image, int x, int y) {
  const std::uint32_t p = image.Rgba(x, image.height - 1 - y);
  return {static_cast<int>(p & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p >> 16 & 0xFF)};
}

class UiGl : public UiTest {
 protected:
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return;
    WindowOptions options;
    options.vsync = false;
    options.hidden = true;
    std::string error;
    window_ = Window::Open(options, error).release();
    if (window_ == nullptr) {
      ADD_FAILURE() << "a display is set but the window does not open: " << error;
      return;
    }
    gl_ = GlRenderer::Create().release();
  }
  static void TearDownTestSuite() {
    delete gl_;
    delete window_;
    gl_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (window_ == nullptr) GTEST_SKIP() << "no display (DISPLAY is not set)";
    UiTest::SetUp();
    Screen::Set(window_->Width(), window_->Height());
  }
  static inline Window* window_ = nullptr;
  static inline GlRenderer* gl_ = nullptr;
};

TEST_F(UiGl, DrawsSlicedButtonsTextFillsAndMasks) {
  Canvas& canvas = MakeCanvas();
  canvas.gameObject().AddComponent<CanvasScaler>();
  const float s = canvas.scaleFactor();
  Image& background = MakeImage("Background", canvas.rectTransform(), {0, 0}, {0, 0}, {0.1f, 0.1f, 0.2f, 1});
  background.rectTransform().SetAnchors({0, 0}, {1, 1});

  Image& button = MakeImage("Button", canvas.rectTransform(), {400, 120}, {0, 200}, {0.9f, 0.5f, 0.1f, 1});
  button.SetSprite(Sprites::RoundedRect(24));
  button.type = ImageType::Sliced;
  RectTransform& labelRect = CreateUiObject("Label", &button.rectTransform());
  labelRect.SetAnchors({0, 0}, {1, 1});
  labelRect.SetSizeDelta({0, 0});
  auto* label = labelRect.gameObject().AddComponent<Text>();
  label->SetText("Play");
  label->SetUpperCase(true);
  label->SetFontSize(56);
  label->alignment = TextAlignment::MiddleCenter;

  Image& timer = MakeImage("Timer", canvas.rectTransform(), {200, 200}, {0, -100}, {0.2f, 0.8f, 0.3f, 1});
  timer.SetSprite(Sprites::Circle(128));
  timer.type = ImageType::Filled;
  timer.fillMethod = FillMethod::Radial360;
  timer.fillOrigin = FillOrigin::Top;
  timer.SetFillAmount(0.75f);

  Image& view = MakeImage("View", canvas.rectTransform(), {300, 100}, {0, -400}, {0.3f, 0.3f, 0.3f, 1});
  view.gameObject().AddComponent<RectMask2D>();
  MakeImage("Row", view.rectTransform(), {600, 60}, {0, 0}, {1, 1, 1, 1});

  RenderSystem::Render(*gl_);
  platform::Image image;
  ASSERT_TRUE(gl_->ReadScreen(image));
  window_->SwapBuffers();
  WritePng(::testing::TempDir() + "ui-menu.png", image);

  const int cx = window_->Width() / 2;
  const int cy = window_->Height() / 2;
  auto px = [&](float x, float y) { return At(image, cx + static_cast<int>(x * s), cy + static_cast<int>(y * s)); };
  // The button's fill, left of its label; its rounded corner shows the background.
  const Rgb fill = px(-170, 200);
  EXPECT_GT(fill.r, 200);
  EXPECT_LT(fill.b, 60);
  const Rgb corner = px(-199, 259);
  EXPECT_LT(corner.r, 60);
  // The label is drawn in white over the button's middle: some pixel of the word is bright blue too.
  int lit = 0;
  for (int x = -60; x <= 60; x += 2) lit += px(static_cast<float>(x), 200).b > 200 ? 1 : 0;
  EXPECT_GT(lit, 0);
  // Three quarters of the timer, from the top clockwise: the upper-left quarter stays empty.
  EXPECT_GT(px(40, -60).g, 150);
  EXPECT_GT(px(-40, -140).g, 150);
  EXPECT_LT(px(-40, -60).g, 60);
  // The row is cut at the view's sides.
  EXPECT_GT(px(140, -400).r, 200);
  EXPECT_LT(px(200, -400).r, 60);
}

TEST_F(UiGl, DrawsRichTextColoursAndAGreyMaterial) {
  Canvas& canvas = MakeCanvas();
  MakeImage("Background", canvas.rectTransform(), {2000, 2000}, {0, 0}, {0, 0, 0, 1});
  // Left: a red square drawn through the greyscale material; right: the same square as it is.
  auto grey = std::make_shared<Material>("UI/Greyscale");
  Image& greyed = MakeImage("Greyed", canvas.rectTransform(), {100, 100}, {-150, 150}, {1, 0, 0, 1});
  greyed.SetMaterial(grey);
  MakeImage("Red", canvas.rectTransform(), {100, 100}, {150, 150}, {1, 0, 0, 1});
  RectTransform& rt = MakeRect("Label", canvas.rectTransform(), {600, 200}, {0, -150});
  auto* label = rt.gameObject().AddComponent<Text>();
  label->SetFontSize(160);
  label->SetWordWrap(false);
  label->alignment = TextAlignment::MiddleCenter;
  label->SetText("<color=#FF0000>MM</color><color=#0000FF>MM</color>");

  RenderSystem::Render(*gl_);
  platform::Image image;
  ASSERT_TRUE(gl_->ReadScreen(image));
  window_->SwapBuffers();
  WritePng(::testing::TempDir() + "ui-rich.png", image);

  const int cx = window_->Width() / 2;
  const int cy = window_->Height() / 2;
  const float s = canvas.scaleFactor();
  auto px = [&](float x, float y) { return At(image, cx + static_cast<int>(x * s), cy + static_cast<int>(y * s)); };
  const Rgb g = px(-150, 150);
  EXPECT_NEAR(g.r, g.g, 2);
  EXPECT_NEAR(g.g, g.b, 2);
  EXPECT_GT(g.r, 30);  // the red's luminance, not black
  EXPECT_GT(px(150, 150).r, 200);
  EXPECT_LT(px(150, 150).g, 30);
  // Along the label's middle: red glyph pixels on the left half, blue ones on the right, and no
  // tag text anywhere (the label would be far wider than 600 units with it).
  int red = 0, blue = 0, redRight = 0, blueLeft = 0;
  for (int x = -300; x <= 300; ++x) {
    for (int y = -190; y <= -110; y += 8) {
      const Rgb p = px(static_cast<float>(x), static_cast<float>(y));
      const bool isRed = p.r > 150 && p.b < 60;
      const bool isBlue = p.b > 150 && p.r < 60;
      if (x < 0) {
        red += isRed;
        blueLeft += isBlue;
      } else {
        blue += isBlue;
        redRight += isRed;
      }
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
  EXPECT_EQ(redRight, 0);
  EXPECT_EQ(blueLeft, 0);
  EXPECT_LT(label->preferredWidth(), 600.0f);
}

}  // namespace
}  // namespace platform::ui::testing
