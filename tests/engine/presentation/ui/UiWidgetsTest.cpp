/*
 * Drives the engine's buttons, switch and checkbox on a live canvas and checks what they do to
 * colours, materials, sprites and events. Each test builds its objects and fills the widget's
 * fields first; where start or pointer input matters, a Step then runs the frame that delivers it.
 * Input is queued and takes effect in the next Step, while direct calls such as SetInteractable
 * are checked straight after the call. The fixture supplies the canvas and renderer that the tests
 * share by inheritance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CTranslation.h"
#include "engine/presentation/ui/CButton.h"
#include "engine/presentation/ui/CMultiGraphicButton.h"
#include "engine/presentation/ui/CSwitchButtonBase.h"
#include "engine/presentation/ui/CUiButtonInteractable.h"
#include "engine/presentation/ui/CUiCheckbox.h"
#include "platform/core/Log.h"
#include "UiWidgetTestSupport.h"

namespace ZuvoEngine {
namespace {

using platform::Color;
using platform::LogCapture;
using platform::LogLevel;

class UiEngineWidgets : public uitest::UiWidgetTest {};

// ---------------------------------------------------------------- CButton

TEST_F(UiEngineWidgets, GreyedOutButtonRestoresEveryCapturedLookAndSparesIgnoredObjects) {
  // Two separate materials let the test tell restoring from clearing: the icon must get its own
  // one back, while the background, which had none, must return to null.
  auto grey = std::make_shared<platform::Material>("UI/Greyscale");
  auto own = std::make_shared<platform::Material>("UI");
  CButton* button = nullptr;
  platform::ui::Image* background = nullptr;
  platform::ui::Image* icon = nullptr;
  platform::ui::Image* badge = nullptr;
  platform::ui::PlainText* caption = nullptr;
  platform::ui::Text* label = nullptr;
  {
    // The tree and the button's fields are completed together before the first Step, because the
    // look is captured at start and later changes to colours would not be part of it.
    platform::World::ConstructionScope scope;
    background = Image("ButtonBuy", nullptr, {1.0f, 0.54f, 0.12f, 1.0f});
    icon = Image("Icon", &background->rectTransform(), {0.2f, 0.3f, 0.4f, 0.9f});
    icon->SetMaterial(own);
    badge = Image("Badge", &background->rectTransform(), {0, 1, 0, 1});
    caption = Rect("Caption", &background->rectTransform()).gameObject().AddComponent<platform::ui::PlainText>();
    caption->SetColor({1, 1, 1, 0.8f});
    label = Rect("Price", &background->rectTransform()).gameObject().AddComponent<platform::ui::Text>();
    label->SetColor({1, 1, 0, 1});
    button = background->gameObject().AddComponent<CButton>();
    button->disabledMaterial = grey;
    button->ignoreObjOnDisable = {&badge->gameObject()};
  }
  Step();  // start captures the look
  // Being on the ignore list does not keep the badge out of the capture: background, icon and
  // badge make the three.
  ASSERT_EQ(button->ImageDatas().size(), 3u);  // its own image once, then the two below
  ASSERT_EQ(button->TextDatas().size(), 1u);   // plain texts only

  // Read from the button instead of written as a literal, so the check holds whatever the default
  // colour block contains.
  const Color disabled = button->colors().disabledColor;
  button->SetInteractable(false);
  EXPECT_FALSE(button->interactable());
  // Images and plain texts are different types, so they are walked through their common Graphic
  // base.
  for (platform::ui::Graphic* g : std::vector<platform::ui::Graphic*>{background, icon, caption}) {
    EXPECT_EQ(g->color(), disabled) << g->gameObject().name();
    EXPECT_EQ(g->material(), grey) << g->gameObject().name();
  }
  EXPECT_EQ(badge->color(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(badge->material(), nullptr);
  EXPECT_EQ(label->color(), (Color{1, 1, 0, 1}));  // a text-mesh label is not the button's to grey

  // Every look differs in colour or alpha, such as 0.9 on the icon and 0.8 on the caption, so a
  // restore that mixed up entries or reset them to white would show.
  button->SetInteractable(true);
  EXPECT_EQ(background->color(), (Color{1.0f, 0.54f, 0.12f, 1.0f}));
  EXPECT_EQ(background->material(), nullptr);
  EXPECT_EQ(icon->color(), (Color{0.2f, 0.3f, 0.4f, 0.9f}));
  EXPECT_EQ(icon->material(), own);
  EXPECT_EQ(caption->color(), (Color{1, 1, 1, 0.8f}));
  EXPECT_EQ(caption->material(), nullptr);

  // Disabling the component reaches the graphics below it too, unlike SetInteractable, which
  // changes their look and leaves them enabled.
  button->SetEnabled(false);
  EXPECT_FALSE(button->enabled());
  EXPECT_FALSE(icon->enabled());
  EXPECT_FALSE(caption->enabled());
  button->SetEnabled(true);
  EXPECT_TRUE(icon->enabled());
}

TEST_F(UiEngineWidgets, ButtonReportsAHeldPrimaryPress) {
  platform::ui::Image* image = Image("Button");  // centred at (360, 640)
  auto* button = image->gameObject().AddComponent<CButton>();
  int downs = 0;
  button->OnPointerDownAction = [&] { ++downs; };
  Step();
  // Queuing alone changes nothing on the button; the Step after it delivers the event, so press
  // and release each need their own frame.
  platform::Input::QueuePointerDown({360, 640});
  Step();
  EXPECT_TRUE(button->IsPointerDown());
  EXPECT_EQ(downs, 1);
  platform::Input::QueuePointerUp({360, 640});
  Step();
  EXPECT_FALSE(button->IsPointerDown());
}

// ---------------------------------------------------------------- CMultiGraphicButton

TEST_F(UiEngineWidgets, MultiGraphicButtonFadesEveryGraphicUnderItsTarget) {
  platform::ui::Image* back = nullptr;
  platform::ui::Image* icon = nullptr;
  CMultiGraphicButton* button = nullptr;
  {
    platform::World::ConstructionScope scope;
    back = Image("Button");
    icon = Image("Icon", &back->rectTransform());
    button = back->gameObject().AddComponent<CMultiGraphicButton>();
    platform::ui::ColorBlock block;
    // Half in each channel makes the multiplier visible: if it were applied, 0.5 * 2 would give
    // 1.0 instead of the 0.5 expected below.
    block.pressedColor = {0.5f, 0.5f, 0.5f, 0.5f};
    block.colorMultiplier = 2.0f;  // not applied by this button
    // Without a fade the tint reaches its target within the same Step; a longer one would leave a
    // value part of the way there.
    block.fadeDuration = 0.0f;
    button->SetColors(block);
  }
  Step();
  ASSERT_EQ(button->GraphicTargets().size(), 2u);
  platform::Input::QueuePointerDown({360, 640});
  Step();
  // The state shows in tintColor, which is separate from the graphic's own color.
  EXPECT_EQ(back->tintColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(icon->tintColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  // The pointer is still down here, so the disabled colour has to win over the pressed one, and it
  // does so in the call itself, with no Step in between.
  button->SetInteractable(false);
  EXPECT_EQ(icon->tintColor(), button->colors().disabledColor);
}

// ---------------------------------------------------------------- CSwitchButtonBase

TEST_F(UiEngineWidgets, SwitchButtonWrapsAroundItsOptionsAndShowsTheirNames) {
  platform::ui::Image* previous = Image("ButtonPrevious");
  // An x offset of -200 from the centre at 360 gives 160, and +200 gives 560: the two points
  // tapped below. The 100 wide buttons stay clear of the objects left in the middle.
  previous->rectTransform().SetAnchoredPosition({-200, 0});
  platform::ui::Image* next = Image("ButtonNext");
  next->rectTransform().SetAnchoredPosition({200, 0});
  auto* prevButton = previous->gameObject().AddComponent<platform::ui::Button>();
  auto* nextButton = next->gameObject().AddComponent<platform::ui::Button>();
  auto* name = Rect("Name").gameObject().AddComponent<platform::ui::PlainText>();
  platform::ui::Image* picture = Image("Picture");
  CSwitchButtonImage* sw = nullptr;
  {
    platform::World::ConstructionScope scope;
    sw = Rect("Switch").gameObject().AddComponent<CSwitchButtonImage>();
    sw->previousButton = prevButton;
    sw->nextButton = nextButton;
    sw->currentComponentText = name;
    sw->componentTextKeys = {"Unit.1.Name", "Unit.2.Name", "Unit.3.Name"};
    sw->currentImage = picture;
    // Widths 10, 20 and 30 identify the sprite by its index, so a width of 30 means option 2.
    for (int i = 0; i < 3; ++i) {
      platform::Sprite s;
      s.rect = {0, 0, static_cast<float>(10 * (i + 1)), 10};
      sw->sprites.push_back(s);
    }
  }
  CTranslation* translation = CTranslation::Instance();
  ASSERT_EQ(sw->OptionsCount(), 3);
  Step();
  Tap({160, 640});  // previous from 0
  EXPECT_EQ(sw->CurrentComponentIndex(), 2);
  // The optional has to be checked before it is dereferenced. Comparing with the translation, not
  // a fixed word, keeps the test independent of the wording.
  ASSERT_TRUE(translation->GetText("Unit.3.Name").has_value());
  EXPECT_EQ(name->text(), *translation->GetText("Unit.3.Name"));
  EXPECT_EQ(picture->sprite().rect.width, 30.0f);
  Tap({560, 640});  // next from the last
  EXPECT_EQ(sw->CurrentComponentIndex(), 0);
  // The wrap is a true modulo, not the C++ remainder: -4 + 2 * 3 = 2, whereas -4 % 3 would be -1
  // and no valid index.
  sw->UpdateComponent(-4);
  EXPECT_EQ(sw->CurrentComponentIndex(), 2);

  // Both buttons outlive the switch, so its listeners must go with it; one left behind would call
  // into a destroyed component.
  platform::World::Destroy(&sw->gameObject());
  Step();
  EXPECT_EQ(prevButton->onClick.ListenerCount(), 0);
  EXPECT_EQ(nextButton->onClick.ListenerCount(), 0);
}

// With no options there is no range to wrap into, so Next, Previous and UpdateComponent each log
// one error, three in all, and the index stays 0. The message carries the object's name.
TEST_F(UiEngineWidgets, SwitchButtonWithoutOptionsSaysSoAndStays) {
  CSwitchButtonImage* sw = nullptr;
  {
    platform::World::ConstructionScope scope;
    sw = Rect("Switch").gameObject().AddComponent<CSwitchButtonImage>();
    sw->currentImage = Image("Picture");
  }
  LogCapture log;
  sw->Next();
  sw->Previous();
  sw->UpdateComponent(3);
  EXPECT_EQ(log.Count(LogLevel::Error, "Switch button Switch has no options"), 3);
  EXPECT_EQ(sw->CurrentComponentIndex(), 0);
}

// ---------------------------------------------------------------- CUiButtonInteractable

TEST_F(UiEngineWidgets, InteractableDimmerScalesColoursAndBringsThemBack) {
  platform::ui::Image* back = Image("Button", nullptr, {0.8f, 0.6f, 0.4f, 1.0f});
  platform::ui::Image* icon = Image("Icon", &back->rectTransform(), {0.5f, 0.5f, 0.5f, 0.5f});
  auto* button = back->gameObject().AddComponent<platform::ui::Button>();
  auto* dimmer = back->gameObject().AddComponent<CUiButtonInteractable>();
  Step();
  dimmer->SetInteractable(true);  // the current state: nothing
  EXPECT_EQ(back->color(), (Color{0.8f, 0.6f, 0.4f, 1.0f}));
  dimmer->SetInteractable(false);
  EXPECT_FALSE(button->interactable());
  // Red, green and blue are halved and alpha is kept: 0.8 becomes 0.4, and the icon's 0.5 becomes
  // 0.25 with its alpha still 0.5.
  EXPECT_EQ(back->color(), (Color{0.4f, 0.3f, 0.2f, 1.0f}));
  EXPECT_EQ(icon->color(), (Color{0.25f, 0.25f, 0.25f, 0.5f}));
  // Repeating the state must not scale again, or the icon would drop from 0.25 to 0.125 and could
  // not be brought back correctly.
  dimmer->SetInteractable(false);
  EXPECT_EQ(icon->color(), (Color{0.25f, 0.25f, 0.25f, 0.5f}));
  dimmer->TestToggle();
  EXPECT_TRUE(button->interactable());
  EXPECT_EQ(back->color(), (Color{0.8f, 0.6f, 0.4f, 1.0f}));
  EXPECT_EQ(icon->color(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

// ---------------------------------------------------------------- CUiCheckbox

TEST_F(UiEngineWidgets, CheckboxTogglesAndSetStateAlwaysReports) {
  platform::ui::Image* indicator = Image("Indicator");
  auto* box = indicator->gameObject().AddComponent<CUiCheckbox>();
  box->indicatorImage = indicator;
  // The icons differ in width, 1 for selected and 2 for not selected, so the indicator's sprite
  // tells which one is shown.
  box->selectedIcon.rect = {0, 0, 1, 1};
  box->nonSelectedIcon.rect = {0, 0, 2, 2};
  std::vector<bool> toggled;
  box->OnCheckboxToggled.AddListener([&](bool v) { toggled.push_back(v); });
  box->button_CheckBoxToogle();
  EXPECT_TRUE(box->IsSelected());
  EXPECT_EQ(indicator->sprite().rect.width, 1.0f);
  box->SetState(true);  // the state it has: icon again and the event fires
  box->SetState(false);
  EXPECT_EQ(indicator->sprite().rect.width, 2.0f);
  // Three calls give three reports, the repeated true included, so listeners must cope with a
  // value they already have.
  EXPECT_EQ(toggled, (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace ZuvoEngine
