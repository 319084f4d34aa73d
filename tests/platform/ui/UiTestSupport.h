#pragma once
// A fresh world on a 720 x 1280 screen with a canvas at scale 1, and the null renderer to read
// what the UI draws.

#include <string>

#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "support/WorldFixture.h"

namespace platform::ui::testing {

class UiTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::Set(720, 1280);
  }

  static Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    RectTransform& rt = CreateUiObject(name);
    auto* canvas = rt.gameObject().AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return *canvas;
  }

  // A child rect: anchors and pivot at the centre, `size` canvas units, at `position`.
  static RectTransform& MakeRect(const std::string& name, RectTransform& parent, glm::vec2 size,
                                 glm::vec2 position = glm::vec2(0.0f)) {
    RectTransform& rt = CreateUiObject(name, &parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }

  static Image& MakeImage(const std::string& name, RectTransform& parent, glm::vec2 size,
                          glm::vec2 position = glm::vec2(0.0f), Color color = Colors::White) {
    RectTransform& rt = MakeRect(name, parent, size, position);
    auto* image = rt.gameObject().AddComponent<Image>();
    image->SetColor(color);
    return *image;
  }

  // One frame as the runner steps it: input, the world, drawing.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Input::BeginFrame();
      World::Frame([this] { RenderSystem::Render(renderer_); });
    }
  }

  NullRenderer renderer_;
};

}  // namespace platform::ui::testing
