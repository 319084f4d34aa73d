/*
 * Tests thin wrappers and components over UI labels and images, mostly for when they write and
 * when they leave the widget alone. The text and image wrappers remember what they last set and
 * compare new values with that. To reveal a write, the tests change the widget directly or count
 * change events, then call the wrapper again. The multi-image tests check parallel lists chosen by
 * one index. The layout tests need a Step where a size is applied on the next frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/presentation/ui/CMultiImageBase.h"
#include "engine/presentation/ui/CUiHorizontalLayoutFitter.h"
#include "engine/presentation/ui/CUiImage.h"
#include "engine/presentation/ui/CUiResizableTextBg.h"
#include "engine/presentation/ui/CUiText.h"
#include "platform/core/Log.h"
#include "UiWidgetTestSupport.h"

namespace ZuvoEngine {
namespace {

using platform::Color;
using platform::LogCapture;
using platform::LogLevel;

// Makes a sprite whose size serves as its identity: the tests tell sprites apart by rect width, so
// sprites compared with each other need different widths.
platform::Sprite SpriteOf(float w, float h, float x = 0.0f) {
  platform::Sprite s;
  s.texture = 1;
  s.rect = {x, 0.0f, w, h};
  return s;
}

// Fixture that records each label reported by the text-changed event. The event is shared by all
// labels, so Writes has to filter the list for the one under test.
class UiWrappers : public uitest::UiWidgetTest {
 protected:
  // Counts the writes that reach a text-mesh label.
  int Writes(platform::ui::Text* label) const {
    int n = 0;
    for (platform::ui::Text* t : changed) n += t == label ? 1 : 0;
    return n;
  }
  void SetUp() override {
    UiWidgetTest::SetUp();
    platform::ui::Text::textChanged().AddListener([this](platform::ui::Text* t) { changed.push_back(t); });
  }
  std::vector<platform::ui::Text*> changed;
};

// ---------------------------------------------------------------- CUiText

TEST_F(UiWrappers, TextValuesWriteOnlyOnChangeAndMixingWithSetTextNeverLeavesAStaleLabel) {
  struct Call {
    const char* call;  // "value" or "text"
    const char* text;
    bool returned;     // SetValue's answer
    const char* shown;
  };
  struct Case {
    const char* name;
    const char* initial;
    std::vector<Call> steps;
  };
  // In the first mixed case the label shows 5, then Loading, then gets 5 again. A wrapper that
  // remembered only its last SetValue would take the second 5 for a repeat and leave Loading on
  // screen. An initial empty label is special: its first empty value still counts as a change,
  // while the initial text Ready does not.
  const std::vector<Case> cases = {
      {"the same value twice",
       "",
       {{"value", "5", true, "5"}, {"value", "5", false, "5"}, {"value", "6", true, "6"}}},
      {"an empty label takes even an empty first value", "", {{"value", "", true, ""}, {"value", "", false, ""}}},
      {"a label's own text counts as the last value", "Ready", {{"value", "Ready", false, "Ready"}}},
      {"SetText then SetValue with the value before it",
       "",
       {{"value", "5", true, "5"}, {"text", "Loading", true, "Loading"}, {"value", "5", true, "5"}}},
      {"SetText then SetValue with the same text",
       "",
       {{"text", "7", true, "7"}, {"value", "7", false, "7"}}},
  };
  for (const Case& c : cases) {
    auto* label = Rect(c.name).gameObject().AddComponent<platform::ui::Text>();
    // Set before the wrapper is built, so that the wrapper finds this text as the label's starting
    // value.
    label->SetText(c.initial);
    CUiText ui(label);
    ui.Init();
    for (const Call& s : c.steps) {
      const int before = Writes(label);
      if (std::string(s.call) == "value") {
        EXPECT_EQ(ui.SetValue(s.text), s.returned) << c.name << ": SetValue " << s.text;
        // The shown text would be the same after a needless write, so the number of change events
        // is compared too.
        if (!s.returned) {
          EXPECT_EQ(Writes(label), before) << c.name << ": nothing written";
        }
      } else {
        ui.SetText(s.text);
      }
      EXPECT_EQ(label->text(), s.shown) << c.name << " after " << s.call << " " << s.text;
      EXPECT_EQ(ui.Text(), s.shown) << c.name;
    }
  }
}

// ---------------------------------------------------------------- CUiImage

TEST_F(UiWrappers, ImageColoursAndSpritesAreWrittenOnlyWhenTheyChange) {
  platform::ui::Image* image = Image("Icon", nullptr, {0.2f, 0.4f, 0.6f, 0.5f});
  const platform::Sprite a = SpriteOf(10, 10);
  const platform::Sprite b = SpriteOf(20, 20);
  image->SetSprite(a);
  // The wrapper is built after the colour and sprite are in place and takes both as its starting
  // state, with the colour also kept as the default.
  CUiImage ui(image);
  EXPECT_EQ(ui.DefaultColor(), (Color{0.2f, 0.4f, 0.6f, 0.5f}));

  // Another alpha alone is no change without setAlpha.
  image->SetColor({0, 0, 0, 1});  // written behind the wrapper's back: shows what it writes
  ui.SetColor({0.2f, 0.4f, 0.6f, 1.0f}, false);
  EXPECT_EQ(image->color(), (Color{0, 0, 0, 1}));
  // A new red: the new red, green and blue with the last alpha.
  ui.SetColor({0.9f, 0.4f, 0.6f, 1.0f}, false);
  // The alpha of 0.5 comes from the wrapper's memory. The image itself had an alpha of 1 from the
  // direct write, and the 1 passed in is ignored.
  EXPECT_EQ(image->color(), (Color{0.9f, 0.4f, 0.6f, 0.5f}));
  // With setAlpha the alpha counts.
  ui.SetColor({0.9f, 0.4f, 0.6f, 1.0f}, true);
  EXPECT_EQ(image->color(), (Color{0.9f, 0.4f, 0.6f, 1.0f}));
  image->SetColor({0, 0, 0, 1});
  // The alpha differs by only 0.000001, so the black written directly must stay.
  ui.SetColor({0.9f, 0.4f, 0.6f, 1.000001f}, true);  // within the tolerance
  EXPECT_EQ(image->color(), (Color{0, 0, 0, 1}));

  image->SetSprite(b);
  ui.SetSprite(a);  // the wrapper still holds a: nothing written
  EXPECT_EQ(image->sprite().rect.width, 20.0f);
  // Setting b first changes what the wrapper holds, so the following a is a real change and gets
  // written.
  ui.SetSprite(b);
  ui.SetSprite(a);
  EXPECT_EQ(image->sprite().rect.width, 10.0f);
  ui.SetSprite(nullptr);
  EXPECT_FALSE(image->hasSprite());

  ui.SetActive(false);
  // The image component is what gets switched off here.
  EXPECT_FALSE(image->enabled());
  ui.SetActive(true);
  EXPECT_TRUE(image->enabled());
}

// ---------------------------------------------------------------- CMultiImageBase

TEST_F(UiWrappers, MultiImageChecksItsListsAtInit) {
  auto* multi = Image("Multi")->gameObject().AddComponent<CMultiImageBase>();
  multi->sprites = {SpriteOf(10, 10), SpriteOf(20, 20)};
  multi->switchTints = true;
  multi->tints = {platform::Colors::White};
  // A try block is used because the message is checked as well; ADD_FAILURE covers the case where
  // nothing is thrown.
  try {
    multi->Init();
    ADD_FAILURE() << "two sprites and one tint must throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "There must be one color for each sprite");
  }
  multi->switchTints = false;
  // The tint list still has one entry for two sprites but is ignored with its switch off. The
  // throw now comes from the empty material list.
  multi->switchMaterials = true;
  EXPECT_THROW(multi->Init(), std::invalid_argument);
  multi->switchMaterials = false;
  EXPECT_NO_THROW(multi->Init());
  EXPECT_EQ(multi->Size(), 2);
}

TEST_F(UiWrappers, MultiImageShowsItsIndexAndRefusesOneOutsideItsSprites) {
  platform::ui::Image* image = Image("Multi");
  auto* multi = image->gameObject().AddComponent<CMultiImageBase>();
  auto grey = std::make_shared<platform::Material>("UI/Greyscale");
  multi->sprites = {SpriteOf(10, 30), SpriteOf(40, 20, 10)};
  multi->switchMaterials = true;
  multi->materials = {nullptr, grey};
  multi->switchTints = true;
  multi->tints = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  multi->setNativeSize = true;
  multi->setNativeDimensions = CMultiImageBase::EDimensions::Width;
  multi->Init();

  // Index 1 picks the second entry of all three lists at once, so sprite, material and tint have
  // to change together.
  multi->SetImage(1);
  EXPECT_EQ(image->sprite().rect.width, 40.0f);
  EXPECT_EQ(image->material(), grey);
  EXPECT_EQ(image->color(), (Color{0, 1, 0, 1}));
  // Only the width takes the sprite's native 40; the height stays at 100 and not the sprite's 20.
  EXPECT_EQ(image->rectTransform().sizeDelta(), (glm::vec2{40, 100}));  // width only

  LogCapture log;
  // With two sprites, 2 is the first index past the end and -1 lies before the start. Each is
  // logged once and leaves index 1 showing.
  for (int bad : {2, -1}) {
    multi->SetImage(bad);
    EXPECT_EQ(log.Count(LogLevel::Error, "image index " + std::to_string(bad) + " is outside its 2 sprites"), 1);
  }
  EXPECT_EQ(multi->ActiveIndex(), 1);
  EXPECT_EQ(image->sprite().rect.width, 40.0f);

  // Without tints, visibility is opaque white or transparent black.
  multi->switchTints = false;
  multi->SetVisible(false);
  EXPECT_EQ(image->color(), platform::Colors::Clear);
  multi->SetVisible(true);
  EXPECT_EQ(image->color(), platform::Colors::White);
  multi->switchTints = true;
  // Going back to index 0 restores its red tint after the plain white. Its null material is
  // applied too and replaces the grey one, so null here means none and not unchanged.
  multi->SetImage(0);
  EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(image->material(), nullptr);
}

TEST_F(UiWrappers, MultiImageWithoutAnImageSaysSo) {
  auto* multi = Rect("Bare").gameObject().AddComponent<CMultiImageBase>();
  // One sprite makes index 0 valid, so the missing Image is the reason for the error.
  multi->sprites = {SpriteOf(10, 10)};
  LogCapture log;
  multi->SetImage(0);
  EXPECT_EQ(log.Count(LogLevel::Error, "Missing component: Image"), 1);
}

// ---------------------------------------------------------------- layout

TEST_F(UiWrappers, HorizontalFitterCapsTheWidthAtTheRootCanvas) {
  platform::Screen::Set(1500, 1000);
  platform::ui::RectTransform& bar = Rect("Bar", nullptr, {100, 80});
  auto* fitter = bar.gameObject().AddComponent<CUiHorizontalLayoutFitter>();
  Step();
  // The bar starts 100 wide and grows to the canvas width of 1500, while its height is not
  // touched.
  EXPECT_FLOAT_EQ(bar.width(), 1500.0f);
  EXPECT_FLOAT_EQ(bar.height(), 80.0f);
  fitter->preferredWidth = 900.0f;
  // A preferred width of 900 is below the cap and is taken as it is. UpdateSize applies it at
  // once, without a Step.
  fitter->UpdateSize();
  EXPECT_FLOAT_EQ(bar.width(), 900.0f);
}

TEST_F(UiWrappers, ResizableBackgroundFollowsItsLabelOneFrameLaterWhileItsMenuIsOpen) {
  platform::ui::RectTransform& bg = Rect("Bubble", nullptr, {10, 10});
  platform::ui::RectTransform& labelRect = Rect("Label", &bg, {300, 50});
  auto* label = labelRect.gameObject().AddComponent<platform::ui::Text>();
  label->SetWordWrap(false);
  label->SetText("Hi");
  auto* other = Rect("Other").gameObject().AddComponent<platform::ui::Text>();
  auto* part = bg.gameObject().AddComponent<CUiResizableTextBg>();
  part->targetText = label;
  part->padding = {20, 10};
  part->useMaxSize = true;
  part->maxSize = {200, 400};

  part->InitMenuPart();
  part->OnMenuOpenStart();
  // Opening the menu only marks the resize as pending; the background keeps its 10 by 10 until the
  // next frame.
  EXPECT_TRUE(part->IsResizePending());
  EXPECT_FLOAT_EQ(bg.width(), 10.0f);  // not yet: one frame later
  Step();
  // The component enables itself when its label changes and disables itself once the size is
  // applied, so an idle bubble costs no update.
  EXPECT_FALSE(part->enabled());  // at rest it has no per-frame step
  EXPECT_NEAR(bg.width(), label->preferredWidth() + 20.0f, 1e-3f);
  // The height is asked for at the width the text will get, then the vertical padding of 10 is
  // added.
  EXPECT_NEAR(bg.height(), label->PreferredHeightFor(label->preferredWidth()) + 10.0f, 1e-3f);

  // A long text: the width stops at maxSize.x + padding.x.
  label->SetText("A much longer line of text than the bubble may hold");
  EXPECT_TRUE(part->enabled());
  Step();
  // The text is capped at 200 and the padding of 20 is added after the cap, which gives 220.
  EXPECT_FLOAT_EQ(bg.width(), 220.0f);
  // The change event comes from every label, so the component must compare the sender with its
  // target before it wakes up.
  other->SetText("another label's change does nothing");
  EXPECT_FALSE(part->enabled());

  // Closed, it no longer listens.
  part->OnMenuCloseEnd();
  // After closing, even the target's own change must not enable the component, and the width stays
  // at 220 although the new text is short.
  label->SetText("Bye");
  EXPECT_FALSE(part->enabled());
  Step();
  EXPECT_FLOAT_EQ(bg.width(), 220.0f);
}

}  // namespace
}  // namespace ZuvoEngine
