// The window's default size: the largest portrait 9:16 size that fits the display's usable area.
#include <gtest/gtest.h>

#include "platform/window/Window.h"

namespace platform {
namespace {

TEST(WindowSizeTest, FitsTheLargestPortraitSizeIntoTheArea) {
  struct Case {
    int width, height;
    WindowSize fit;
  };
  const Case cases[] = {
      {1366, 768, {432, 768}},     // a laptop: the height decides
      {1366, 738, {415, 738}},     // ... under a 30-pixel panel (whole pixels, rounded down)
      {1920, 1080, {607, 1080}},
      {720, 1280, {720, 1280}},    // exactly 9:16
      {1280, 1400, {787, 1400}},
      {400, 1400, {400, 711}},     // a narrow area: the width decides
      {1, 1, {1, 1}},              // too small for 9:16 still opens a window
      {0, 1080, {1, 1}},           // no area at all
      {1920, -5, {1, 1}},
  };
  for (const Case& c : cases) {
    const WindowSize fit = FitPortrait(c.width, c.height);
    EXPECT_EQ(fit, c.fit) << c.width << " x " << c.height << " gave " << fit.width << " x " << fit.height;
    EXPECT_LE(fit.width, std::max(c.width, 1));
    EXPECT_LE(fit.height, std::max(c.height, 1));
  }
}

}  // namespace
}  // namespace platform
