/*
 * Plays pointer input into small canvases and checks which objects get the events, in what order,
 * and what that does to selection states, tints and clicks. A test builds canvases and images,
 * queues a pointer event and steps a frame; the event system then casts a ray at the pointer and
 * sends the result to a handler on the object hit or on one of its parents. Handlers either write
 * to the fixture's shared log or bump a local counter. Expectations must therefore come after the
 * step that delivers the input, and the log must be cleared between the phases of a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runner/Script.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiScript.h"
#include "UiTestSupport.h"

namespace platform::ui::testing {
namespace {

// Records every pointer event it gets, by name, into a shared log.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPointerDown(PointerEventData&) override { log_.push_back(name_ + " down"); }
  void OnPointerUp(PointerEventData&) override { log_.push_back(name_ + " up"); }
  void OnPointerClick(PointerEventData&) override { log_.push_back(name_ + " click"); }
  void OnBeginDrag(PointerEventData&) override { log_.push_back(name_ + " begin"); }
  void OnDrag(PointerEventData&) override { log_.push_back(name_ + " drag"); }
  void OnEndDrag(PointerEventData&) override { log_.push_back(name_ + " end"); }

 private:
  // Held by reference, so the log has to outlive the component. Several recorders share one log,
  // which is how the tests can compare the order of events across objects.
  std::vector<std::string>& log_;
  std::string name_;
};

// Adds an event system to the base fixture, plus helpers that each deliver one pointer event.
class UiEvents : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Created after the base set-up, and before any test body, because the tests use
    // EventSystem::current() without a null check.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  // The raycaster is what lets the canvas's graphics be hit; a canvas whose raycaster is off is
  // passed through.
  Canvas& CastingCanvas(const std::string& name, int order = 0) {
    Canvas& c = MakeCanvas(name, order);
    c.gameObject().AddComponent<GraphicRaycaster>();
    return c;
  }
  // Returns the names of everything under p, front to back, in the order RaycastAll gives them.
  std::vector<std::string> HitsAt(glm::vec2 p) {
    // Tests call this straight after building, moving or masking elements, with no frame in
    // between, so the layout has to be brought up to date before the ray is cast.
    Canvas::ForceUpdateCanvases();
    std::vector<RaycastResult> results;
    EventSystem::current()->RaycastAll(p, results);
    std::vector<std::string> names;
    for (const auto& r : results) names.push_back(r.gameObject->name());
    return names;
  }
  // Down, Move and Up each use up a whole frame. A test that needs two events in the same frame
  // queues them on Input itself and steps once.
  void Down(glm::vec2 p) {
    Input::QueuePointerDown(p);
    Step();
  }
  void Move(glm::vec2 p) {
    Input::QueuePointerMove(p);
    Step();
  }
  void Up(glm::vec2 p) {
    Input::QueuePointerUp(p);
    Step();
  }
  std::vector<std::string> log_;
};

const glm::vec2 kCentre{360, 640};

// Back covers x 210..510, Child 310..410 and Sibling 350..450, so the centre at x 360 lies in all
// three, while x 250 lies in Back alone.
TEST_F(UiEvents, RaysHitTheTopMostGraphicFirst) {
  Canvas& low = CastingCanvas("Low", 0);
  Canvas& high = CastingCanvas("High", 3);
  Image& back = MakeImage("Back", low.rectTransform(), {300, 300});
  MakeImage("Child", back.rectTransform(), {100, 100});
  MakeImage("Sibling", low.rectTransform(), {100, 100}, {40, 0});
  MakeImage("Overlay", high.rectTransform(), {50, 50});
  // The later canvas by sorting order first, then later siblings over earlier ones and children.
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"Overlay", "Sibling", "Child", "Back"}));
  EXPECT_EQ(HitsAt({250, 640}), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(HitsAt({10, 10}).empty());

  // Graphics that take no ray casts, and canvases whose caster is off, are passed through.
  high.gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
  low.transform().Find("Sibling")->gameObject().GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"Child", "Back"}));
  // A mask cuts what its children take.
  back.gameObject().AddComponent<RectMask2D>();
  // Child now covers x 450..550, but Back's mask ends at 510. A ray at 480 still finds it, and one
  // at 530 finds nothing.
  back.transform().Find("Child")->gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({140, 0});
  EXPECT_EQ(HitsAt({480, 640}), (std::vector<std::string>{"Child", "Back"}));
  EXPECT_TRUE(HitsAt({530, 640}).empty());  // the child's part outside the mask
}

// The two groups are nested, outer on Panel and group on Inner, so each flag can be tried on the
// button's own group and on the one above it.
TEST_F(UiEvents, CanvasGroupsBlockRaysAndInteraction) {
  Canvas& canvas = CastingCanvas("Canvas");
  Image& panel = MakeImage("Panel", canvas.rectTransform(), {400, 400});
  RectTransform& inner = MakeRect("Inner", panel.rectTransform(), {200, 200});
  Image& button = MakeImage("Button", inner, {100, 100});
  auto* b = button.gameObject().AddComponent<Button>();
  auto* outer = panel.gameObject().AddComponent<CanvasGroup>();
  auto* group = inner.gameObject().AddComponent<CanvasGroup>();
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"Button", "Panel"}));

  // Only what lies under Inner lets the ray through; Panel is outside this group and is still hit.
  group->blocksRaycasts = false;
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"Panel"}));
  group->blocksRaycasts = true;
  outer->blocksRaycasts = false;  // nested groups AND
  EXPECT_TRUE(HitsAt(kCentre).empty());
  // The inner group now answers for Button by itself, so Button is hit although the outer group
  // still lets rays through Panel.
  group->ignoreParentGroups = true;
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"Button"}));
  group->ignoreParentGroups = false;
  outer->blocksRaycasts = true;

  EXPECT_TRUE(b->IsInteractable());
  outer->interactable = false;
  EXPECT_FALSE(b->IsInteractable());
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // IsInteractable follows the group's flag at once, but the selection state is read after a frame
  // has run.
  Step();
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Disabled);
  Down(kCentre);
  Up(kCentre);
  EXPECT_EQ(clicks, 0);
  outer->interactable = true;
  Down(kCentre);
  Up(kCentre);
  EXPECT_EQ(clicks, 1);
}

// A covers x 210..310 and B 410..510. The label sits at A's centre, so a press at atA lands on the
// label first and reaches the recorder from there.
TEST_F(UiEvents, ClicksNeedTheReleaseOverThePressedButton) {
  Canvas& canvas = CastingCanvas("Canvas");
  Image& a = MakeImage("A", canvas.rectTransform(), {100, 100}, {-100, 0});
  Image& bImage = MakeImage("B", canvas.rectTransform(), {100, 100}, {100, 0});
  a.gameObject().AddComponent<Recorder>(log_, "A");
  bImage.gameObject().AddComponent<Recorder>(log_, "B");
  // A label inside A passes its events up to A.
  MakeImage("Label", a.rectTransform(), {40, 20});
  const glm::vec2 atA{260, 640};
  const glm::vec2 atB{460, 640};

  Down(atA);
  Up(atA);
  EXPECT_EQ(log_, (std::vector<std::string>{"A down", "A up", "A click"}));
  log_.clear();
  // Pressed on A, released on B: A gets its up, nobody a click.
  Down(atA);
  // Queued directly, with no move from A to B beforehand, so the release itself brings the new
  // position.
  Input::QueuePointerUp(atB);
  Step();
  EXPECT_EQ(log_[0], "A down");
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A click") + std::count(log_.begin(), log_.end(), "B click"), 0);
  EXPECT_NE(std::find(log_.begin(), log_.end(), "A up"), log_.end());
  log_.clear();
  // Released off every graphic.
  Down(atA);
  Up({20, 20});
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A click"), 0);
  log_.clear();
  // A press and a release in one frame (a scripted tap) still click.
  Input::QueuePointerDown(atA);
  Input::QueuePointerUp(atA);
  Step();
  EXPECT_EQ(log_, (std::vector<std::string>{"A down", "A up", "A click"}));
}

TEST_F(UiEvents, DragsStartPastTheThresholdAndCancelTheClick) {
  Canvas& canvas = CastingCanvas("Canvas");
  Image& area = MakeImage("Area", canvas.rectTransform(), {600, 600});
  area.gameObject().AddComponent<Recorder>(log_, "Area");
  EventSystem::current()->pixelDragThreshold = 10;

  // Moving less than the threshold is still a click.
  Down(kCentre);
  // The offset (6, 6) is about 8.5 pixels long, under the threshold of 10, although its two parts
  // add up to 12.
  Move(kCentre + glm::vec2(6, 6));
  Up(kCentre + glm::vec2(6, 6));
  EXPECT_EQ(log_, (std::vector<std::string>{"Area down", "Area up", "Area click"}));
  log_.clear();

  Down(kCentre);
  Move(kCentre + glm::vec2(0, 9));
  EXPECT_EQ(log_, (std::vector<std::string>{"Area down"}));
  // Crossing the threshold gives the begin and the first drag in the same frame. The later move to
  // 50 gives the second drag, which makes two in the expected log.
  Move(kCentre + glm::vec2(0, 30));
  Move(kCentre + glm::vec2(0, 30));  // not moving: no drag event
  Move(kCentre + glm::vec2(0, 50));
  Up(kCentre + glm::vec2(0, 50));
  // The drag target took the press too, so the press lasts until the release; no click after a drag.
  EXPECT_EQ(log_, (std::vector<std::string>{"Area down", "Area begin", "Area drag", "Area drag", "Area up",
                                            "Area end"}));
  EXPECT_FALSE(EventSystem::current()->pointer().dragging);
}

// List has no graphic and is reached only through Item. The button takes the press, so the log
// holds no "List down" or "List up"; it has no drag handler, so the drag goes on to List.
TEST_F(UiEvents, ADragTakenByAParentEndsTheChildsPress) {
  Canvas& canvas = CastingCanvas("Canvas");
  RectTransform& list = MakeRect("List", canvas.rectTransform(), {600, 600});
  list.gameObject().AddComponent<Recorder>(log_, "List");
  Image& item = MakeImage("Item", list, {200, 100});
  auto* button = item.gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Down(kCentre);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  // Item reaches up to y 690 and the pointer stops at 680, still over it. That is why the button
  // falls back to Highlighted and not to Normal.
  Move(kCentre + glm::vec2(0, 40));
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);  // pressed no more
  Up(kCentre + glm::vec2(0, 40));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"List begin", "List drag", "List end"}));
}

TEST_F(UiEvents, ButtonsTintThroughTheirColourBlockAndManageListeners) {
  // The scale is global, so it is set back to 1 at the end of the test.
  Time::SetTimeScale(0.0f);  // transitions run on real time
  Canvas& canvas = CastingCanvas("Canvas");
  Image& image = MakeImage("Button", canvas.rectTransform(), {100, 100});
  auto* b = image.gameObject().AddComponent<Button>();
  ColorBlock colors;
  colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  colors.fadeDuration = 0.1f;
  b->SetColors(colors);
  int first = 0;
  int second = 0;
  const ListenerId id = b->onClick.AddListener([&] { ++first; });
  b->onClick.AddListener([&] { ++second; });

  Down(kCentre);
  EXPECT_LT(image.tintColor().r, 1.0f);
  EXPECT_GT(image.tintColor().r, 0.5f);  // still fading
  // Together with the frame inside Down, these frames outlast the 0.1 second fade.
  Step(6);
  EXPECT_NEAR(image.tintColor().r, 0.5f, 1e-4f);
  Up(kCentre);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(b->onClick.RemoveListener(id));
  // An id works once: removing it again reports false and leaves the other listener in place, so
  // second still rises to 2.
  EXPECT_FALSE(b->onClick.RemoveListener(id));
  Down(kCentre);
  Up(kCentre);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  b->onClick.RemoveAllListeners();
  EXPECT_EQ(b->onClick.ListenerCount(), 0);

  b->SetInteractable(false);
  Step(10);
  EXPECT_NEAR(image.tintColor().a, colors.disabledColor.a, 1e-4f);
  Time::SetTimeScale(1.0f);
}

TEST_F(UiEvents, IsPointerOverTheUiFollowsThePointer) {
  Canvas& canvas = CastingCanvas("Canvas");
  MakeImage("Panel", canvas.rectTransform(), {100, 100});
  Move(kCentre);
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
  // Panel covers x 310..410 and y 590..690, so this point is off it.
  Move({10, 10});
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UiEvents, ScriptsTapElementsByPath) {
  // Registrations are static, so they are cleared at both ends to keep them from passing between
  // tests.
  Script::ClearRegistrations();
  RegisterScriptTargets();
  Canvas& canvas = CastingCanvas("Canvas");
  RectTransform& panel = MakeRect("Panel", canvas.rectTransform(), {400, 400}, {0, -100});
  Image& image = MakeImage("Play", panel, {100, 50}, {50, 0});
  auto* b = image.gameObject().AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });

  std::string error;
  auto events = Script::Parse("at 1 tap ui Canvas/Panel/Play\nat 2 down ui Canvas/Panel/Play\n", error);
  ASSERT_TRUE(events) << error;
  // The path is looked up when the event runs, not when it is parsed: this same parsed event
  // succeeds here and fails below, once the button is inactive.
  ASSERT_TRUE(Script::Run((*events)[0], error)) << error;
  Step();
  EXPECT_EQ(clicks, 1);
  // The canvas centre (360, 640) plus Panel's offset (0, -100) plus Play's offset (50, 0) gives
  // (410, 540).
  EXPECT_EQ(UiElementScreenCentre("Canvas/Panel/Play"), glm::vec2(410, 540));

  EXPECT_FALSE(UiElementScreenCentre("Canvas/Panel/Missing"));
  image.gameObject().SetActive(false);
  EXPECT_FALSE(UiElementScreenCentre("Canvas/Panel/Play"));
  EXPECT_FALSE(Script::Run((*events)[0], error));
  EXPECT_NE(error.find("Canvas/Panel/Play"), std::string::npos);
  EXPECT_FALSE(Script::Run((*events)[1], error));
  Script::ClearRegistrations();
}

}  // namespace
}  // namespace platform::ui::testing
