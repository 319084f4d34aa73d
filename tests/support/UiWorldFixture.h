#pragma once
// A fresh world on a 720 x 1280 screen with an event system and one ray-cast canvas at scale 1,
// for tests that press UI widgets through the event system.

#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace testsupport {

class UiWorldTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Screen::Set(720, 1280);
    platform::GameObject::Create("EventSystem")->AddComponent<platform::ui::EventSystem>();
    platform::ui::RectTransform& rt = platform::ui::CreateUiObject("Canvas");
    canvas = rt.gameObject().AddComponent<platform::ui::Canvas>();
    rt.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  }

  platform::ui::Canvas* canvas = nullptr;
};

}  // namespace testsupport
