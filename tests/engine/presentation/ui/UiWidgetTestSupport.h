#pragma once
// A fresh world on a 720 x 1280 screen with one canvas at scale 1, for the UI wrappers and widgets.

#include <string>

#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "support/UiWorldFixture.h"

namespace uitest {

class UiWidgetTest : public testsupport::UiWorldTest {
 protected:

  platform::ui::RectTransform& Rect(const std::string& name, platform::ui::RectTransform* parent = nullptr,
                                    glm::vec2 size = {100, 100}) {
    platform::ui::RectTransform& rt = platform::ui::CreateUiObject(name, parent != nullptr ? parent : &canvas->rectTransform());
    rt.SetSizeDelta(size);
    return rt;
  }
  platform::ui::Image* Image(const std::string& name, platform::ui::RectTransform* parent = nullptr,
                             platform::Color color = platform::Colors::White) {
    auto* image = Rect(name, parent).gameObject().AddComponent<platform::ui::Image>();
    image->SetColor(color);
    return image;
  }

  // One frame as the runner steps it: input, the world, drawing.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      platform::Input::BeginFrame();
      platform::World::Frame([this] { platform::RenderSystem::Render(renderer); });
    }
  }
  void Tap(glm::vec2 p) {
    platform::Input::QueuePointerDown(p);
    Step();
    platform::Input::QueuePointerUp(p);
    Step();
  }

  platform::NullRenderer renderer;
};

}  // namespace uitest
