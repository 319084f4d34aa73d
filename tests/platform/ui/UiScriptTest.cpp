/*
 * Checks how input scripts address UI elements by path: finding the element, deciding whether a
 * press at its centre would reach it, and the ui-tree, tap and wait-for commands built on that.
 * The fixture builds a small menu tree with a raycaster and an event system, and each button adds
 * its name to clicks when pressed. Some tests call the lookup functions directly, others parse a
 * script and run single events, and the last one drives a Runner frame by frame. A tap only queues
 * input, so a Step must follow before its click shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/runner/Script.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiScript.h"

namespace platform::ui::testing {
namespace {

// A dialog and two menus on one canvas, as the game's menus are named:
//   Canvas/MenuBasicDialog/Window/ButtonPositive, Canvas/MenuBasicDialog/ButtonNegative,
//   Canvas/MenuSettings/ButtonClose, Canvas/MenuArena/ButtonClose, and the inactive
//   Canvas/MenuShop/ButtonBuy.
class UiScript : public UiTest {
 protected:
  // The world and screen must exist before any object is made. Script registrations and the quit
  // request are static and outlive a test, so both are cleared before the UI targets are
  // registered.
  void SetUp() override {
    UiTest::SetUp();
    Application::ClearQuitRequest();
    Script::ClearRegistrations();
    RegisterScriptTargets();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = &MakeCanvas("Canvas");
    canvas->gameObject().AddComponent<GraphicRaycaster>();
    // Centred on the 720 x 1280 screen, the dialog covers x 60 to 660 and y 340 to 940. The other
    // menus sit above and below that range, so they do not cover its buttons.
    RectTransform& dialog = MakeRect("MenuBasicDialog", canvas->rectTransform(), {600, 600});
    RectTransform& window = MakeRect("Window", dialog, {600, 400}, {0, 100});
    positive = MakeButton("ButtonPositive", window, {0, 0});
    negative = MakeButton("ButtonNegative", dialog, {0, -250});
    MakeButton("ButtonClose", MakeRect("MenuSettings", canvas->rectTransform(), {100, 100}, {-300, 560}), {0, 0});
    MakeButton("ButtonClose", MakeRect("MenuArena", canvas->rectTransform(), {100, 100}, {300, 560}), {0, 0});
    RectTransform& shop = MakeRect("MenuShop", canvas->rectTransform(), {100, 100}, {0, -560});
    MakeButton("ButtonBuy", shop, {0, 0});
    // Only the menu is switched off; its button is inactive through its parent, which is the state
    // the lookups must respect.
    shop.gameObject().SetActive(false);
  }
  // Undoes the static state in the reverse order of SetUp, so a quit requested by a failed script
  // does not reach the next test.
  void TearDown() override {
    Script::ClearRegistrations();
    Application::ClearQuitRequest();
    UiTest::TearDown();
  }

  Button* MakeButton(const std::string& name, RectTransform& parent, glm::vec2 position) {
    Image& image = MakeImage(name, parent, {200, 80}, position);
    auto* button = image.gameObject().AddComponent<Button>();
    // The bare name is recorded, not the path, so the two ButtonClose buttons would look the same
    // in clicks.
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }

  Canvas* canvas = nullptr;
  Button* positive = nullptr;
  Button* negative = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiScript, APathNamesTheOneActiveElementWhosePathEndsWithIt) {
  struct Case {
    const char* path;
    const char* found;  // the full path, or "" for none
    // Empty when the element is found, which also checks that a successful lookup leaves the
    // reason untouched.
    const char* why;
  };
  const Case cases[] = {
      {"MenuBasicDialog/ButtonNegative", "Canvas/MenuBasicDialog/ButtonNegative", ""},
      {"Window/ButtonPositive", "Canvas/MenuBasicDialog/Window/ButtonPositive", ""},
      {"Canvas/MenuSettings/ButtonClose", "Canvas/MenuSettings/ButtonClose", ""},
      {"MenuArena/ButtonClose", "Canvas/MenuArena/ButtonClose", ""},
      // Names match whole, and in a row: ButtonPositive is not a child of MenuBasicDialog.
      {"MenuBasicDialog/ButtonPositive", "", "no active UI element's path ends with 'MenuBasicDialog/ButtonPositive'"},
      {"Settings/ButtonClose", "", "no active UI element's path ends with 'Settings/ButtonClose'"},
      {"MenuShop/ButtonBuy", "", "no active UI element's path ends with 'MenuShop/ButtonBuy'"},
      {"ButtonClose", "",
       "'ButtonClose' names 2 active UI elements: Canvas/MenuSettings/ButtonClose, Canvas/MenuArena/ButtonClose"},
  };
  for (const Case& c : cases) {
    std::string why;
    RectTransform* rt = FindUiElement(c.path, &why);
    // A null result is turned into an empty string so that one comparison covers both found and
    // not found.
    EXPECT_EQ(rt != nullptr ? UiPath(*rt) : std::string(), c.found) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
}

TEST_F(UiScript, AnElementTakesPressesWhenAPressAtItsCentreReachesIt) {
  RectTransform& negativeRect = *negative->gameObject().GetComponent<RectTransform>();
  std::string why;
  EXPECT_TRUE(TakesPresses(negativeRect, &why)) << why;

  // A label inside the button that takes no ray casts: the press lands on the button.
  Image& label = MakeImage("Label", negativeRect, {50, 20});
  // Without this the label would be the topmost hit at the button's centre.
  label.raycastTarget = false;
  EXPECT_TRUE(TakesPresses(label.rectTransform(), &why)) << why;

  negative->SetInteractable(false);
  EXPECT_FALSE(TakesPresses(negativeRect, &why));
  EXPECT_EQ(why, "'Canvas/MenuBasicDialog/ButtonNegative' is not interactable");
  negative->SetInteractable(true);

  // The parent is the dialog, so the group switches off the button from above while the button's
  // own flag stays true.
  auto* group = negative->gameObject().transform().parent()->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(TakesPresses(negativeRect, &why));
  group->interactable = true;

  // A blocker over the whole screen (a transition panel on a canvas above).
  Canvas& top = MakeCanvas("Transition", 5);
  top.gameObject().AddComponent<GraphicRaycaster>();
  Image& blocker = MakeImage("Panel", top.rectTransform(), {720, 1280});
  EXPECT_FALSE(TakesPresses(negativeRect, &why));
  EXPECT_EQ(why, "'Transition/Panel' covers its centre");
  // Has to go before the next check, or the panel would be the reason reported there too.
  blocker.gameObject().SetActive(false);

  // A plain image that nothing handles.
  Image& picture = MakeImage("Picture", canvas->rectTransform(), {10, 10}, {340, -600});
  EXPECT_FALSE(TakesPresses(picture.rectTransform(), &why));
  EXPECT_EQ(why, "nothing there takes a press");
}

TEST_F(UiScript, UiTreeLogsEveryActiveElementWithItsRectangleAndPresses) {
  std::string error;
  auto events = Script::Parse("at 1 ui-tree", error);
  ASSERT_TRUE(events) << error;
  LogCapture log;
  // The event is run directly, without a Runner, so the frame number in the script plays no part.
  ASSERT_TRUE(Script::Run((*events)[0], error)) << error;
  // The canvas, three menus, the window and four buttons; the shop is inactive.
  EXPECT_TRUE(log.Contains("ui-tree: 9 active UI elements"));
  // The rectangle is x, y, width, height from the lower left corner: 360 - 100 = 260 and 640 - 250
  // - 40 = 350.
  EXPECT_TRUE(log.Contains("ui-tree: Canvas/MenuBasicDialog/ButtonNegative [260 350 200 80] takes presses"));
  // The dialog has no graphic, and its centre at y 640 lies below ButtonPositive, which spans 700
  // to 780, so no press lands there.
  EXPECT_TRUE(log.Contains("ui-tree: Canvas/MenuBasicDialog [60 340 600 600] -"));
  EXPECT_FALSE(log.Contains("MenuShop"));
}

TEST_F(UiScript, TapFailsWithTheReasonWhenThePressWouldNotReachTheElement) {
  struct Case {
    const char* script;
    const char* error;  // "" when the tap runs
  };
  const Case cases[] = {
      {"at 1 tap ui MenuBasicDialog/ButtonNegative", ""},
      {"at 1 tap ui ButtonClose", "'ButtonClose' names 2 active UI elements"},
      {"at 1 tap ui MenuShop/ButtonBuy", "no active UI element's path ends with 'MenuShop/ButtonBuy'"},
      {"at 1 tap ui Window/ButtonPositive",
       "'Canvas/MenuBasicDialog/Window/ButtonPositive' does not take presses now: "
       "'Canvas/MenuBasicDialog/Window/ButtonPositive' is not interactable"},
  };
  positive->SetInteractable(false);
  for (const Case& c : cases) {
    std::string error;
    auto events = Script::Parse(c.script, error);
    ASSERT_TRUE(events) << error;
    // All four scripts parse; whether the element can be tapped is decided only when the event
    // runs.
    EXPECT_EQ(Script::Run((*events)[0], error), std::string(c.error).empty()) << c.script;
    if (*c.error != '\0') {
      // Only the start is compared, so the row for ButtonClose can leave out the list of paths
      // that follows.
      EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.script;
    }
    // Gives the queued tap a frame to reach its button, and keeps one case's input out of the
    // next.
    Step();
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"ButtonNegative"}));

  // Paths and tap's target are checked when the script is loaded.
  std::string error;
  EXPECT_FALSE(Script::Parse("at 1 tap cell 0", error));
  EXPECT_EQ(error, "line 1: tap: expects 'ui PATH', not 'cell'");
  EXPECT_FALSE(Script::Parse("at 1 wait-for ui Menu//Button", error));
  EXPECT_EQ(error, "line 1: wait-for ui: 'Menu//Button' is not a path of names (an empty name)");
}

TEST_F(UiScript, WaitForHoldsTheScriptUntilTheElementTakesPresses) {
  positive->SetInteractable(false);
  std::string error;
  // A "+" time counts from the end of the event before it. The first wait starts at frame 2 and
  // ends at 10, the tap comes at 13, and the second wait starts at 14 and gives up at 19.
  auto events = Script::Parse(
      "at 2 wait-for ui Window/ButtonPositive 100\n"
      "at +3 tap ui Window/ButtonPositive\n"
      "at +1 wait-for ui MenuShop/ButtonBuy 5\n",
      error);
  ASSERT_TRUE(events) << error;
  Script::Runner runner(std::move(*events));
  LogCapture log;
  for (int frame = 1; frame <= 30; ++frame) {
    // Set before Apply, so the wait sees the change in this same frame and ends at 10.
    if (frame == 10) positive->SetInteractable(true);  // the game goes on while the script waits
    // Apply comes before Step so that input queued by the script is handled in the same frame; the
    // tap of frame 13 has clicked by the check below.
    runner.Apply(frame);
    Step();
    if (frame == 12) {
      EXPECT_TRUE(clicks.empty());  // the tap runs 3 frames after the wait ended
    }
    if (frame == 13) {
      EXPECT_EQ(clicks, (std::vector<std::string>{"ButtonPositive"}));
    }
  }
  runner.Finish(30);
  EXPECT_TRUE(log.Contains("Script: line 1: wait-for ui Window/ButtonPositive 100 ended at frame 10, after 8 frames"));
  // The shop never opens: the second wait runs out after 5 frames and the run will exit 3.
  EXPECT_EQ(runner.failures(), 1);
  EXPECT_TRUE(log.Contains("Script line 3: wait-for ui MenuShop/ButtonBuy 5: still not so after 5 frames: "
                           "no active UI element's path ends with 'MenuShop/ButtonBuy'"));
  // The timed-out wait leaves this exit code in the application's static state, which TearDown
  // clears.
  EXPECT_EQ(Application::ExitCodeRequested(), Application::ExitScriptFailed);
}

}  // namespace
}  // namespace platform::ui::testing
