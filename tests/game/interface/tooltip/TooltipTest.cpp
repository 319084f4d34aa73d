// The toast: its timing in unscaled time, a restart by a second toast, localised texts, the
// focus hook and the panel's size following its text.
#include <gtest/gtest.h>

#include "engine/core/CTranslation.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/UiWorldFixture.h"

namespace Cobaltfern {
namespace {

class TooltipTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    ZuvoEngine::CTranslation::Instance()->SetLanguage("en");
    platform::GameObject* root = platform::GameObject::Create("GameRoot");
    CUiSimpleTooltip::Build(*root);
    tooltip = root->GetComponentInChildren<CUiSimpleTooltip>();
    ASSERT_NE(tooltip, nullptr);
    tooltip->Init();
  }
  void TearDown() override {
    platform::Time::SetTimeScale(1.0f);
    UiWorldTest::TearDown();
  }

  float Alpha() const { return tooltip->holderCanvasGroup->alpha; }
  float Height() const { return tooltip->holder->transform().localPosition().y; }
  bool CanvasOn() const { return tooltip->TooltipCanvas()->enabled(); }
  // Frames of 1/60 s up to `seconds` after the toast began (counting from `done`).
  void Until(float seconds, int& done) {
    const int target = static_cast<int>(seconds * 60.0f + 0.5f);
    Frames(target - done);
    done = target;
  }

  CUiSimpleTooltip* tooltip = nullptr;
};

TEST_F(TooltipTest, StartsHiddenAndAddsUpItsDurations) {
  EXPECT_FALSE(CanvasOn());
  EXPECT_FALSE(tooltip->IsShowing());
  EXPECT_FLOAT_EQ(tooltip->totalDuration, 2.8f);
  tooltip->stayDuration = 1.0f;
  tooltip->fadeInOutDuration = 0.25f;
  tooltip->SetTotalDuration();
  EXPECT_FLOAT_EQ(tooltip->totalDuration, 1.5f);
}

TEST_F(TooltipTest, FadesInStaysFadesOutAndRisesWhileTheGameIsPaused) {
  platform::Time::SetTimeScale(0.0f);
  tooltip->Show("Hello");
  EXPECT_TRUE(CanvasOn());
  EXPECT_EQ(tooltip->Text(), "Hello");
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(Height(), 0.0f);

  struct Sample {
    float seconds;
    float minAlpha, maxAlpha;
    float minHeight, maxHeight;
    bool shown;
  };
  // Fade in over 0.4 s, stay until 2.4 s, fade out until 2.8 s; the rise takes all 2.8 s.
  const Sample samples[] = {
      {0.2f, 0.05f, 0.95f, 1.0f, 49.0f, true},  {0.5f, 1.0f, 1.0f, 1.0f, 49.0f, true},
      {1.4f, 1.0f, 1.0f, 10.0f, 49.5f, true},   {2.3f, 1.0f, 1.0f, 40.0f, 50.0f, true},
      {2.6f, 0.05f, 0.95f, 45.0f, 50.0f, true}, {2.9f, 0.0f, 0.0f, 50.0f, 50.0f, false},
  };
  int done = 0;
  for (const Sample& s : samples) {
    Until(s.seconds, done);
    SCOPED_TRACE(::testing::Message() << "at " << s.seconds << " s");
    EXPECT_GE(Alpha(), s.minAlpha);
    EXPECT_LE(Alpha(), s.maxAlpha);
    EXPECT_GE(Height(), s.minHeight);
    EXPECT_LE(Height(), s.maxHeight);
    EXPECT_EQ(tooltip->IsShowing(), s.shown);
    EXPECT_EQ(CanvasOn(), s.shown);
  }
}

TEST_F(TooltipTest, ASecondToastRestartsTheFirstWithItsText) {
  tooltip->Show("First");
  Frames(120);  // 2 s: the first is staying, high up
  ASSERT_GT(Height(), 30.0f);
  tooltip->Show("Second");
  EXPECT_EQ(tooltip->Text(), "Second");
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(Height(), 0.0f);
  // The first toast's fade-out would have ended at 2.8 s: the second one still shows then.
  Frames(60);
  EXPECT_TRUE(tooltip->IsShowing());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Frames(120);  // 3 s after the second began
  EXPECT_FALSE(tooltip->IsShowing());
  EXPECT_FALSE(CanvasOn());
}

TEST_F(TooltipTest, LocalisedTextsAndAMissingKey) {
  tooltip->ShowLocalized("Generic.NotEnoughSpace");
  EXPECT_EQ(tooltip->Text(), "Not enough space!");
  tooltip->ShowLocalized("Generic.Connecting");
  EXPECT_EQ(tooltip->Text(), "Connecting…");
  // A key the tables do not hold shows as it stands rather than as an empty toast.
  tooltip->ShowLocalized("No.Such.Key");
  EXPECT_EQ(tooltip->Text(), "No.Such.Key");
  EXPECT_TRUE(tooltip->IsShowing());
}

TEST_F(TooltipTest, RegainingFocusEndsTheRunningToast) {
  tooltip->Show("Back");
  Frames(6);
  ASSERT_GT(Alpha(), 0.0f);
  platform::World::SendFocus(false);
  EXPECT_TRUE(tooltip->IsShowing());  // losing focus changes nothing
  platform::World::SendFocus(true);
  EXPECT_FALSE(tooltip->IsShowing());
  EXPECT_FALSE(CanvasOn());
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(Height(), CUiSimpleTooltip::RiseHeight);
  // The next toast runs its whole course again.
  tooltip->Show("Again");
  Frames(60);
  EXPECT_TRUE(tooltip->IsShowing());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(TooltipTest, ThePanelFollowsItsTextAndNeverTakesPresses) {
  tooltip->Show("Short");
  Frames(3);  // the layout is rebuilt two frames after the text changed
  const float shortHeight = tooltip->holder->size().y;
  tooltip->ShowLocalized("Ads.Closed");  // two lines at the panel's width
  Frames(3);
  const float longHeight = tooltip->holder->size().y;
  EXPECT_GT(shortHeight, 30.0f);
  EXPECT_GT(longHeight, shortHeight + 20.0f);
  EXPECT_LE(tooltip->holder->size().x, 720.0f);
  EXPECT_FALSE(tooltip->holderCanvasGroup->blocksRaycasts);
}

}  // namespace
}  // namespace Cobaltfern
