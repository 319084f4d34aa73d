// The game's buttons: the click dispatcher, the click sound, the unusable look and the pressed-in
// content.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ButtonsTestSupport.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/buttons/CButtonSound.h"
#include "game/interface/buttons/CButtonUnusableVisual.h"
#include "game/interface/buttons/CButtonVariableGraphics.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Cobaltfern::buttontest {
namespace {

class GameButtons : public ButtonsTest {
 protected:
  // A 200 x 100 button in the middle of the screen with the dispatcher on it.
  platform::ui::Button* MakeButton(const std::string& name = "ButtonTest") {
    platform::ui::Image& image = MakeImage(name, Root(), {200, 100});
    button = image.gameObject().AddComponent<platform::ui::Button>();
    action = image.gameObject().AddComponent<CButtonOnClickAction>();
    return button;
  }
  platform::ui::Button* button = nullptr;
  CButtonOnClickAction* action = nullptr;
};

TEST_F(GameButtons, ClickRunsEveryCallbackInOrderAndIgnoresANestedClick) {
  MakeButton();
  std::vector<std::string> log;
  action->AddAction([&] {
    log.push_back("first");
    button->onClick.Invoke();  // the same button clicked again from inside its own callback
    action->DoAction();
  });
  action->AddAction([&] {
    log.push_back("second");
    // Added while the callbacks run: first called by the next click.
    if (log.size() == 2) action->AddAction([&] { log.push_back("late"); });
  });
  EXPECT_EQ(button->onClick.ListenerCount(), 1);  // wired once for both

  Tap(kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(action->ActionInProgress());
  Tap(kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "second", "late"}));

  // Destroyed, the dispatcher leaves the button.
  platform::World::Destroy(action);
  Step();
  EXPECT_EQ(button->onClick.ListenerCount(), 0);
}

TEST_F(GameButtons, ACallbackThatThrowsDoesNotLeaveTheButtonDead) {
  MakeButton();
  int calls = 0;
  action->AddAction([&] {
    ++calls;
    if (calls == 1) throw std::runtime_error("offer gone");
  });
  EXPECT_THROW(action->DoAction(), std::runtime_error);
  EXPECT_FALSE(action->ActionInProgress());
  action->DoAction();
  EXPECT_EQ(calls, 2);
}

TEST_F(GameButtons, ButtonSoundPlaysItsAudioOnEveryClickOnce) {
  MakeButton();
  auto* sound = button->gameObject().AddComponent<CButtonSound>();
  EXPECT_EQ(sound->audioToPlay, EAudio::Click);
  sound->InitMenuPart();
  sound->InitMenuPart();  // found by two menus: still one sound a click
  Tap(kCentre);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sound Click"}));
  sound->audioToPlay = EAudio::LuckyWheelClick;
  Tap(kCentre);
  EXPECT_EQ(Sounds("Sound LuckyWheelClick"), 1);

  // Without a dispatcher on its object the part says so and plays nothing.
  platform::LogCapture logs;
  MakeImage("Plain", Root(), {10, 10}).gameObject().AddComponent<CButtonSound>()->InitMenuPart();
  EXPECT_TRUE(logs.Contains("has no CButtonOnClickAction"));
}

TEST_F(GameButtons, UnusableLookGreysEveryGraphicAndRestoresItIdempotently) {
  platform::ui::Image& face = MakeImage("ButtonBuy", Root(), {200, 100});
  auto material = std::make_shared<platform::Material>("UI/Shine");
  face.SetMaterial(material);
  platform::ui::Image& icon = MakeImage("Icon", face.rectTransform(), {40, 40});
  const platform::Color iconColor{1.0f, 0.2f, 0.0f, 0.8f};
  icon.SetColor(iconColor);
  auto* label = Rect("Label", face.rectTransform(), {100, 40}).gameObject().AddComponent<platform::ui::Text>();
  platform::ui::Image& hidden = MakeImage("Hidden", face.rectTransform(), {10, 10});
  hidden.gameObject().SetActive(false);  // inactive graphics are not part of the look
  auto* owner = face.gameObject().AddComponent<platform::ui::Button>();

  CButtonUnusableVisual look(*owner);
  EXPECT_TRUE(look.HasButtonGraphic());
  EXPECT_EQ(look.GraphicCount(), 3u);

  const platform::Color grey = CButtonUnusableVisual::inactiveColor;
  for (int i = 0; i < 2; ++i) {
    look.Repaint(true);
    EXPECT_EQ(face.color(), grey);
    EXPECT_EQ(label->color(), grey);
    EXPECT_EQ(icon.color(), iconColor * grey);
    EXPECT_EQ(face.material(), nullptr);
  }
  look.Repaint(false);
  EXPECT_EQ(face.color(), platform::Color(1.0f));
  EXPECT_EQ(label->color(), platform::Color(1.0f));
  EXPECT_EQ(icon.color(), iconColor);
  EXPECT_EQ(face.material(), material);
  EXPECT_EQ(hidden.color(), platform::Color(1.0f));

  // The predicate decides at every refresh; without one the button counts as usable.
  bool poor = true;
  look.Activate([&] { return poor; });
  EXPECT_EQ(face.color(), grey);
  poor = false;
  look.Refresh();
  EXPECT_EQ(icon.color(), iconColor);
  look.Activate(nullptr);
  EXPECT_EQ(face.material(), material);
}

TEST_F(GameButtons, PressedContentSitsSixteenLowerUntilReleased) {
  MakeButton();
  platform::ui::RectTransform& content = Rect("Content", *button->gameObject().GetComponent<platform::ui::RectTransform>(), {150, 60}, {0, 10});
  auto* graphics = button->gameObject().AddComponent<CButtonVariableGraphics>();
  graphics->content = &content;
  Step();  // set up at start

  Down(kCentre);
  EXPECT_EQ(content.anchoredPosition(), glm::vec2(0.0f, -6.0f));
  Step(10);  // held
  EXPECT_EQ(content.anchoredPosition(), glm::vec2(0.0f, -6.0f));
  Up(kCentre);
  EXPECT_EQ(content.anchoredPosition(), glm::vec2(0.0f, 10.0f));

  // A button hidden while held (its menu closed) gets no release: it comes back unpressed.
  Down(kCentre);
  button->gameObject().SetActive(false);
  Up(kCentre);
  button->gameObject().SetActive(true);
  EXPECT_EQ(content.anchoredPosition(), glm::vec2(0.0f, 10.0f));
  EXPECT_FALSE(graphics->IsPressed());
}

}  // namespace
}  // namespace Cobaltfern::buttontest
