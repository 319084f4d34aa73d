// The pointing hand: the canvas's sorting order per command (0 keeps the first one), the turn
// towards a screen-space target, the tap animation, following a UI target, the swipe between two
// points, and the rest state a hand goes back to.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "game/arena/camera/CCameraController.h"
#include "game/interface/floating/CUiFloatingHandManager.h"
#include "platform/core/Resources.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/UiWorldFixture.h"

namespace Cobaltfern {
namespace {

class FloatingHandTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    CUiFloatingHandManager::RegisterTemplates();
    root = platform::GameObject::Create("GameplayRoot");
    CUiFloatingHandManager::Build(*root);
    hands = root->GetComponentInChildren<CUiFloatingHandManager>();
    ASSERT_NE(hands, nullptr);
    hands->Init(nullptr);
    button = &platform::ui::CreateUiObject("ButtonFight", &canvas->rectTransform());
    button->SetSizeDelta(glm::vec2(200.0f, 120.0f));
    button->SetAnchoredPosition(glm::vec2(0.0f, -400.0f));  // 360, 240 on the screen
  }

  CUiFloatingHand* Point(const platform::Transform& target, int sortingOrder = 0) {
    SFloatingHandCommand command(EFloatingHandSpace::Screen, &target);
    command.SortingOrder = sortingOrder;
    return hands->Spawn(EFloatingHandType::Point, command);
  }
  // The hand's turn about the view axis, 0 to 360 degrees counter-clockwise.
  static float TurnOf(const CUiFloatingHand& hand) {
    const glm::vec3 right = hand.transform().right();
    const float degrees = glm::degrees(std::atan2(right.y, right.x));
    return std::fmod(degrees + 360.0f + 0.001f, 360.0f) - 0.001f;
  }

  platform::GameObject* root = nullptr;
  CUiFloatingHandManager* hands = nullptr;
  platform::ui::RectTransform* button = nullptr;
};

TEST_F(FloatingHandTest, ASortingOrderOfZeroKeepsTheOrderTheManagerStartedWith) {
  ASSERT_NE(hands->Canvas(), nullptr);
  EXPECT_EQ(hands->DefaultSortingOrder(), CUiFloatingHandManager::SortingOrder);
  Point(button->transform(), 4200);
  EXPECT_EQ(hands->Canvas()->sortingOrder, 4200);
  EXPECT_TRUE(hands->Canvas()->overrideSorting);
  // The latest command sets the order for every hand shown.
  Point(button->transform(), 0);
  EXPECT_EQ(hands->Canvas()->sortingOrder, CUiFloatingHandManager::SortingOrder);
}

TEST_F(FloatingHandTest, TheHandTurnsTowardsScreenTargetsNearTheEdges) {
  const glm::vec2 screen(720.0f, 1280.0f);
  struct Case {
    glm::vec2 p;
    float turn;
  };
  const Case cases[] = {
      {{100.0f, 100.0f}, 270.0f},   // lower-left fifth
      {{143.0f, 255.0f}, 270.0f},   // just inside it
      {{144.0f, 100.0f}, -1.0f},    // right of it, low: as it was
      {{360.0f, 384.0f}, -1.0f},    // at 0.3 of the height: not above it
      {{360.0f, 385.0f}, 180.0f},   // above 0.3 of the height
      {{-217.0f, 300.0f}, 180.0f},  // left of -0.3 of the width
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CUiFloatingHand::Orientation(c.p, screen), c.turn) << c.p.x << ", " << c.p.y;
  }

  // Through a real target: a button in the lower-left corner, then one high on the screen.
  platform::ui::RectTransform& corner = platform::ui::CreateUiObject("Corner", &canvas->rectTransform());
  corner.SetAnchoredPosition(glm::vec2(-300.0f, -580.0f));  // 60, 60
  CUiFloatingHand* hand = Point(corner.transform());
  EXPECT_NEAR(TurnOf(*hand), 270.0f, 0.01f);
  hands->Release();
  EXPECT_NEAR(TurnOf(*hand), 0.0f, 0.01f);  // a hand at rest is upright

  platform::ui::RectTransform& high = platform::ui::CreateUiObject("High", &canvas->rectTransform());
  high.SetAnchoredPosition(glm::vec2(0.0f, 300.0f));  // 360, 940
  hand = Point(high.transform());
  EXPECT_NEAR(TurnOf(*hand), 180.0f, 0.01f);
}

TEST_F(FloatingHandTest, APointingHandFollowsItsTargetAndTaps) {
  CUiFloatingHand* hand = Point(button->transform());
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(hand->content, nullptr);
  EXPECT_EQ(hand->PositionOrigin(), glm::vec2(0.0f));
  const float size = static_cast<float>(hand->content->size().x);
  EXPECT_EQ(hand->PositionOffset(), glm::vec2(size * 0.25f, size * 0.5f));

  Frames(1);
  EXPECT_NEAR(hand->transform().position().x, 360.0f, 0.01f);
  EXPECT_NEAR(hand->transform().position().y, 240.0f, 0.01f);
  // It fades in over 0.3 s.
  Frames(20);
  EXPECT_FLOAT_EQ(hand->Alpha(), 1.0f);

  // The tap: out to the offset in 0.6 s and back in the next 0.6 s.
  Frames(15);  // 0.6 s after the spawn
  EXPECT_NEAR(hand->content->anchoredPosition().x, hand->PositionOffset().x, 1.0f);
  Frames(36);
  EXPECT_NEAR(hand->content->anchoredPosition().x, 0.0f, 1.0f);

  // The target moves: the hand follows in the same frame.
  button->SetAnchoredPosition(glm::vec2(100.0f, -400.0f));
  Frames(1);
  EXPECT_NEAR(hand->transform().position().x, 460.0f, 0.01f);
}

TEST_F(FloatingHandTest, AReturnedHandFadesAndComesToRest) {
  CUiFloatingHand* hand = Point(button->transform());
  Frames(30);
  hands->Return(hand);
  Frames(1);
  EXPECT_FALSE(hand->IsShowing());
  EXPECT_TRUE(hand->IsAnimating());  // it still taps while it fades
  Frames(20);
  EXPECT_FLOAT_EQ(hand->Alpha(), 0.0f);
  EXPECT_FALSE(hand->IsAnimating());
  EXPECT_EQ(hand->content->anchoredPosition(), glm::vec2(0.0f));
  EXPECT_EQ(hand->Command().TargetTransform, nullptr);
  EXPECT_EQ(hands->ActiveCount(), 0);
}

TEST_F(FloatingHandTest, ATargetDestroyedWhileTheHandShowsIsNotRead) {
  platform::ui::RectTransform& doomed = platform::ui::CreateUiObject("Doomed", &canvas->rectTransform());
  CUiFloatingHand* hand = Point(doomed.transform());
  Frames(1);
  const glm::vec3 before = hand->transform().position();
  platform::World::Destroy(&doomed.gameObject());
  Frames(3);
  EXPECT_EQ(hand->transform().position(), before);
}

TEST_F(FloatingHandTest, ASwipeRunsFromOriginToTargetOverAndOver) {
  CCameraController::RegisterTemplate();
  platform::GameObject* cameraObject = platform::Resources::Instantiate(CCameraController::TemplatePath);
  ASSERT_NE(cameraObject, nullptr);
  auto* camera = cameraObject->GetComponent<CCameraController>();
  camera->Init(nullptr, nullptr);
  camera->GameCamera()->transform().SetPosition(glm::vec3(0.0f, 10.0f, -10.0f));
  camera->GameCamera()->transform().LookAt(glm::vec3(0.0f));
  hands->Init(camera);

  const glm::vec3 from(-2.0f, 0.0f, -1.0f);
  const glm::vec3 to(2.0f, 0.0f, 2.0f);
  const glm::vec3 start = hands->ComputeScreenPosition(from);
  const glm::vec3 end = hands->ComputeScreenPosition(to);
  ASSERT_GT(glm::length(end - start), 100.0f);
  CUiFloatingHand* hand = hands->Spawn(EFloatingHandType::Point, SFloatingHandCommand(EFloatingHandSpace::World, from, to));
  ASSERT_NE(hand, nullptr);
  EXPECT_NEAR(glm::length(hand->transform().position() - start), 0.0f, 0.5f);
  Frames(18 + 120);  // the fade-in and the whole move
  EXPECT_NEAR(glm::length(hand->transform().position() - end), 0.0f, 1.0f);
  Frames(18 + 2);  // faded out and started again
  EXPECT_NEAR(glm::length(hand->transform().position() - start), 0.0f, 5.0f);
  EXPECT_LT(hand->Alpha(), 0.5f);
  // The content does not tap in a swipe.
  EXPECT_EQ(hand->content->anchoredPosition(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace Cobaltfern
