/*
 * Checks the helpers that switch objects, behaviours and canvas groups on and off, plus the int
 * comparer, the float conversion and the stored screen size. A component that counts its enable
 * and disable hooks reveals whether a switch reached the platform. The tests that need objects or
 * a screen run in the fixture's world, and resetting that world is what makes the screen size be
 * read again.
 */
#include "engine/core/CExtension.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/core/CScreen.h"
#include "engine/core/CUtils.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;

// Counts the enable and disable hooks, to show that a switch to the current state writes nothing.
struct Counting : platform::Component {
  int enables = 0;
  int disables = 0;
  void OnEnabled() override { ++enables; }
  void OnDisabled() override { ++disables; }
};

class ExtensionTest : public testsupport::WorldTest {};

TEST_F(ExtensionTest, SwitchesWriteOnlyOnChange) {
  GameObject* object = GameObject::Create("o");
  auto* c = object->AddComponent<Counting>();
  // Adding the component to an active object already fires the enable hook, so 1 is the baseline
  // the three repeated switches must not raise.
  ASSERT_EQ(c->enables, 1);

  CExtension::SetActiveBehaviour(c, true);
  CExtension::SetActiveObject(object, true);
  CUtils::SetActive(object, true);
  EXPECT_EQ(c->enables, 1);
  EXPECT_EQ(c->disables, 0);

  CExtension::SetActiveBehaviour(c, false);
  EXPECT_FALSE(c->enabled());
  // Turned on again so that switching off the whole object below produces a second disable.
  CExtension::SetActiveBehaviour(c, true);
  CUtils::SetActive(object, false);
  EXPECT_FALSE(object->activeSelf());
  CExtension::SetActiveObject(object, false);
  // One disable from the behaviour and one from the object. The last SetActiveObject call repeats
  // the current state and adds none.
  EXPECT_EQ(c->disables, 2);
}

TEST_F(ExtensionTest, NullTargetsAreLoggedAndIgnored) {
  platform::LogCapture capture;
  CExtension::SetActiveBehaviour(nullptr, true);
  CExtension::SetActiveObject(nullptr, false);
  // One error for each null call; neither may crash.
  EXPECT_EQ(capture.Count(platform::LogLevel::Error, "SetActive"), 2);
}

TEST(Extension, ToFloatAndTheSharedHelpers) {
  EXPECT_EQ(CExtension::ToFloat(true), 1.0f);
  EXPECT_EQ(CExtension::ToFloat(false), 0.0f);
  EXPECT_GE(CExtension::tempComponents.capacity(), 1u);

  // The same object is passed twice, as hash and as equality. The keys -7 and 7 must stay apart,
  // so the sign may not be lost.
  std::unordered_map<int, int, IntDictionaryComparer, IntDictionaryComparer> map(4, CUtils::IntDictionaryComparer,
                                                                                 CUtils::IntDictionaryComparer);
  map[-7] = 1;
  map[7] = 2;
  EXPECT_EQ(map.at(-7), 1);
  EXPECT_EQ(CUtils::IntDictionaryComparer(42), 42u);
}

TEST_F(ExtensionTest, ScreenSizeIsReadOnceAndAgainInANewWorld) {
  platform::Screen::Set(1080, 1920);
  // Drops any size read earlier, so the next read takes 1080 x 1920.
  platform::World::Reset();
  EXPECT_EQ(CScreen::width(), 1080);
  platform::Screen::Set(720, 1280);
  // The device now reports 720, but the stored width holds until the next reset.
  EXPECT_EQ(CScreen::width(), 1080);
  EXPECT_EQ(CScreen::Size(), glm::vec2(1080.0f, 1920.0f));
  EXPECT_EQ(CScreen::lastSafeAreaRecalculationFrame, -1);
  platform::World::Reset();
  EXPECT_EQ(CScreen::height(), 1280);
}

TEST_F(ExtensionTest, CanvasSwitchesAndTheRootCanvas) {
  using namespace platform::ui;
  RectTransform& root = CreateUiObject("Root");
  auto* rootCanvas = root.gameObject().AddComponent<Canvas>();
  RectTransform& panel = CreateUiObject("Panel", &root);
  panel.gameObject().AddComponent<Canvas>();
  RectTransform& button = CreateUiObject("Button", &panel);
  auto* group = button.gameObject().AddComponent<CanvasGroup>();
  CExtension::SetEnableCanvas(group, false);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  CExtension::SetEnableCanvas(group, true);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);
  // Panel has a canvas too and is nearer to the button, yet the topmost one must be returned. A
  // canvas that is itself the root gives itself back.
  EXPECT_EQ(CExtension::GetRootCanvas(group), rootCanvas);
  EXPECT_EQ(CExtension::GetRootCanvas(rootCanvas), rootCanvas);
}

}  // namespace
}  // namespace ZuvoEngine
