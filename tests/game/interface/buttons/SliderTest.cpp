// The on/off switch: taps flip it, drags snap to the nearer end, the labels, the picture and the
// click area follow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonsTestSupport.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/buttons/CSliderSelectable.h"
#include "game/interface/buttons/CUiSlider.h"
#include "game/interface/buttons/CUiSliderClickArea.h"
#include "game/interface/buttons/CUiSliderUpdateVisual.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Cobaltfern::buttontest {
namespace {

// The track runs from x 260 (value 0) to x 460 (value 1) at y 640.
glm::vec2 At(float value) { return {260.0f + 200.0f * value, 640.0f}; }

// Builds a switch with everything that follows it: two labels, a click area on a separate caption
// button, and a two-sprite picture. SetUp only connects the pieces; Start sets them up, so each
// test picks its own starting value.
class Switch : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    platform::ui::Image& track = MakeImage("SliderSound", Root(), {200, 20});
    platform::ui::RectTransform& area = platform::ui::CreateUiObject("Fill Area", &track.rectTransform());
    // Anchors at opposite corners with a zero size delta make the area exactly as large as the
    // track, so the handle travels the full 200 pixels that At assumes.
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    platform::ui::RectTransform& handle = platform::ui::CreateUiObject("Handle", &area);
    handle.SetSizeDelta({20, 0});
    selectable = track.gameObject().AddComponent<CSliderSelectable>();
    selectable->SetHandleRect(&handle);

    slider = track.gameObject().AddComponent<CUiSlider>();
    enabledLabel = Label("On", track.rectTransform());
    disabledLabel = Label("Off", track.rectTransform());
    slider->enabledText.SetTextElement(enabledLabel);
    slider->disabledText.SetTextElement(disabledLabel);

    // Offset by 200 from the centre, the caption sits at (360, 840), well away from the track, so
    // a tap there reaches the click area and not the slider.
    platform::ui::Image& caption = MakeImage("ButtonSound", Root(), {200, 60}, {0, 200});
    caption.gameObject().AddComponent<platform::ui::Button>();
    caption.gameObject().AddComponent<CButtonOnClickAction>();
    clickArea = caption.gameObject().AddComponent<CUiSliderClickArea>();
    slider->clickArea = clickArea;

    platform::ui::Image& picture = MakeImage("Picture", Root(), {60, 60}, {0, -200});
    multiImage = picture.gameObject().AddComponent<ZuvoEngine::CMultiImageBase>();
    multiImage->sprites.resize(2);
    multiImage->sprites[1].rect = {0, 0, 8, 8};
    multiImage->Init();
    visual = picture.gameObject().AddComponent<CUiSliderUpdateVisual>();
    visual->slider = slider;
    visual->multiImage = multiImage;
  }

  platform::ui::Text* Label(const std::string& name, platform::ui::RectTransform& parent) {
    return Rect(name, parent, {80, 20}).gameObject().AddComponent<platform::ui::Text>();
  }

  // The switch at `value`, its menu's parts set up, the sounds so far forgotten.
  void Start(float value) {
    slider->Init(value);
    visual->InitMenuPart();
    // Cleared after Init so that changes caused by setting the starting value do not count.
    values.clear();
    slider->OnValueChanged.AddListener({this, [this](float v) { values.push_back(v); }});
    log.Clear();
  }

  // Checks the value, the flag, both labels and the picture together, so a follower that missed a
  // change fails the test even when the slider itself is right.
  void ExpectState(bool on) {
    EXPECT_FLOAT_EQ(slider->Value(), on ? 1.0f : 0.0f);
    EXPECT_EQ(slider->IsEnabled(), on);
    EXPECT_EQ(enabledLabel->gameObject().activeSelf(), on);
    EXPECT_EQ(disabledLabel->gameObject().activeSelf(), !on);
    EXPECT_EQ(multiImage->ActiveIndex(), on ? 1 : 0);
  }

  CSliderSelectable* selectable = nullptr;
  CUiSlider* slider = nullptr;
  CUiSliderClickArea* clickArea = nullptr;
  ZuvoEngine::CMultiImageBase* multiImage = nullptr;
  CUiSliderUpdateVisual* visual = nullptr;
  platform::ui::Text* enabledLabel = nullptr;
  platform::ui::Text* disabledLabel = nullptr;
  std::vector<float> values;
};

TEST_F(Switch, InitShowsTheStoredValueOnLabelsAndPicture) {
  Start(1.0f);
  ExpectState(true);
  // Nothing in the fixture calls Init on the click area, so the link has to come from setting up
  // the slider, through its clickArea field.
  EXPECT_EQ(clickArea->Slider(), slider);
  slider->SetValueNormalized(-3.0f);  // clamped
  ExpectState(false);
  slider->SetValueNormalized(1.7f);
  ExpectState(true);
  slider->Init(0.0f);  // a second Init only sets the value: one listener each, as before
  ExpectState(false);
  EXPECT_EQ(selectable->OnHandlePointerDown.ListenerCount(), 1u);
}

// The press lands at x = 260 + 200 * 0.98 = 456, close to the "on" end. Snapping to the nearer end
// would leave the switch on, so a press without a drag has to flip it instead.
TEST_F(Switch, ATapOnAnOnSwitchTurnsItOffWithTheClickOnPress) {
  Start(1.0f);
  Down(At(0.98f));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sound Click"}));
  EXPECT_TRUE(slider->IsEnabled());
  Up(At(0.98f));
  ExpectState(false);
  EXPECT_EQ(Sounds().size(), 1u);  // no second sound on release

  Tap(At(0.02f));  // and on again
  ExpectState(true);
  EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(Switch, ADragSnapsToTheNearerEndOnRelease) {
  struct Case {
    float from, to;
    bool on;
  };
  // Going from 1.0 to 0.7 stays on although the pointer was pressed and released, so a drag must
  // not also count as a tap. The cases put the turning point between 0.45 and 0.6.
  const Case cases[] = {{0.0f, 0.6f, true}, {1.0f, 0.7f, true}, {1.0f, 0.3f, false}, {0.0f, 0.45f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    Start(c.from);
    Down(At(c.from * 0.98f + 0.01f));  // on the handle, inside the track
    Move(At((c.from + c.to) / 2.0f));
    Move(At(c.to));
    // The press was 0.01 away from the starting value, far more than this tolerance, so the value
    // has to match the pointer itself with no grab offset kept.
    EXPECT_NEAR(slider->Value(), c.to, 1e-4f);  // follows the pointer while held
    EXPECT_TRUE(slider->Moved());
    Up(At(c.to));
    ExpectState(c.on);
  }
}

TEST_F(Switch, TheClickAreaFlipsTheSwitchAndClicksOnce) {
  Start(0.0f);
  // Wired twice, a tap would flip the switch twice and leave it where it was.
  clickArea->Init(slider);  // handed the switch again: still wired once
  Tap({360.0f, 840.0f});
  ExpectState(true);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sound Click"}));
  Tap({360.0f, 840.0f});
  ExpectState(false);
}

TEST_F(Switch, DestroyedPartsLeaveTheSwitch) {
  Start(1.0f);
  // The visual goes first because its removal is read from the slider's listener count, which
  // needs the slider alive. After the slider is destroyed, only the selectable is examined.
  platform::World::Destroy(visual);
  Step();
  EXPECT_EQ(slider->OnValueChanged.ListenerCount(), 2u);  // the labels and this test's
  platform::World::Destroy(slider);
  Step();
  EXPECT_EQ(selectable->OnHandlePointerDown.ListenerCount(), 0u);
  EXPECT_EQ(selectable->onValueChanged.ListenerCount(), 0);
  Tap(At(0.98f));  // the plain slider still works, nothing else runs
  EXPECT_EQ(Sounds("Sound Click"), 0);
}

}  // namespace
}  // namespace Cobaltfern::buttontest
