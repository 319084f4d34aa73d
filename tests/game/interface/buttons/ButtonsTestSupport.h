#pragma once
// A screen of 720 x 1280 with an event system and one ray-cast canvas at scale 1 (its centre is
// (360, 640)), pointer presses stepped frame by frame, and the sounds asked for read from the log.

#include <string>
#include <vector>

#include "game/interface/menus/CMenuCobaltfern.h"
#include "platform/device/Screen.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/SoundLog.h"
#include "support/UiWorldFixture.h"

namespace Cobaltfern::buttontest {

inline const glm::vec2 kCentre{360.0f, 640.0f};

// The sounds the interface asked for ("Sound Click" lines), in order.
inline std::vector<std::string> SoundsIn(const platform::LogCapture& log) { return testsupport::SoundsAsked(log); }

// A game menu for the parts under test.
class TestMenu final : public CMenuCobaltfern {
 public:
  int id = 99;
  int GetMenuId() const override { return id; }
};

class ButtonsTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    log.Clear();
  }

  platform::ui::RectTransform& Rect(const std::string& name, platform::ui::RectTransform& parent, glm::vec2 size,
                                    glm::vec2 position = glm::vec2(0.0f)) {
    platform::ui::RectTransform& rt = platform::ui::CreateUiObject(name, &parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  platform::ui::Image& MakeImage(const std::string& name, platform::ui::RectTransform& parent, glm::vec2 size,
                                 glm::vec2 position = glm::vec2(0.0f)) {
    return *Rect(name, parent, size, position).gameObject().AddComponent<platform::ui::Image>();
  }
  platform::ui::RectTransform& Root() { return canvas->rectTransform(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      platform::Input::BeginFrame();
      platform::World::Frame();
    }
  }
  void Down(glm::vec2 p) {
    platform::Input::QueuePointerDown(p);
    Step();
  }
  void Move(glm::vec2 p) {
    platform::Input::QueuePointerMove(p);
    Step();
  }
  void Up(glm::vec2 p) {
    platform::Input::QueuePointerUp(p);
    Step();
  }
  void Tap(glm::vec2 p) {
    Down(p);
    Up(p);
  }
  std::vector<std::string> Sounds() const { return SoundsIn(log); }
  int Sounds(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : Sounds()) n += e == entry ? 1 : 0;
    return n;
  }

  platform::LogCapture log;

};

}  // namespace Cobaltfern::buttontest
