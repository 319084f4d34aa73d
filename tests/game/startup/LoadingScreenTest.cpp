/*
 * Runs the loading bar over frames to check that it waits at a partial target, and that a full
 * target hides it and reports completion a single time.
 */
#include <gtest/gtest.h>

#include "game/interface/CUiLoadingScreen.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

class LoadingScreen : public testsupport::WorldTest {};

TEST_F(LoadingScreen, HoldsAtItsTargetThenFillsHidesAndReportsOnce) {
  auto* screen = platform::GameObject::Create("Loading")->AddComponent<CUiLoadingScreen>();
  int done = 0;
  screen->OnLoadingDone.AddListener({this, [&done] { ++done; }});
  screen->targetValue = 0.3f;
  screen->StartLoading();
  screen->StartLoading();  // a running bar is not started twice
  EXPECT_TRUE(screen->IsShown());
  // Forty frames are enough to reach 0.3, and the bar then waits there without reporting.
  Frames(40);
  EXPECT_EQ(screen->Label(), "30%");
  EXPECT_EQ(done, 0);
  screen->targetValue = 1.0f;
  Frames(40);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(screen->IsShown());
  EXPECT_NE(screen->Label(), "100%");  // it hides without ever showing 100%
  Frames(10);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace Cobaltfern
