// The hooks widgets build on: the canvases' will-render event, a selectable's own transition and
// a graphic's material.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/Shader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "UiTestSupport.h"

namespace platform::ui::testing {
namespace {

using UiHooks = UiTest;

TEST_F(UiHooks, WillRenderCallsEveryListenerOnceAFrameAndTakesChangesDuringTheCall) {
  MakeCanvas();
  UiEvent<>& willRender = Canvas::willRenderCanvases();
  std::vector<int> calls(50, 0);
  std::vector<ListenerId> ids;
  for (int i = 0; i < 50; ++i) ids.push_back(willRender.AddListener([&calls, i] { ++calls[i]; }));
  // The first listener takes the last one out and adds one more while the event runs.
  int added = 0;
  bool changed = false;
  willRender.AddListener([&] {
    if (changed) return;
    changed = true;
    willRender.RemoveListener(ids.back());
    willRender.AddListener([&] { ++added; });
  });
  Step();
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(calls[48], 1);
  EXPECT_EQ(calls[49], 1);  // it ran before the change listener took it out
  EXPECT_EQ(added, 0);      // waits for the next frame
  Step();
  EXPECT_EQ(calls[0], 2);
  EXPECT_EQ(calls[49], 1);
  EXPECT_EQ(added, 1);

  // A listener taking out one that comes after it in the same call: that one is not called.
  int late = 0;
  ListenerId lateId = 0;
  willRender.AddListener([&] { willRender.RemoveListener(lateId); });
  lateId = willRender.AddListener([&] { ++late; });
  Step();
  EXPECT_EQ(late, 0);
  EXPECT_EQ(willRender.ListenerCount(), 49 + 1 + 1 + 1);
  World::Reset();
  EXPECT_EQ(Canvas::willRenderCanvases().ListenerCount(), 0);
}

// A selectable that shows its states itself.
class StateLog final : public Selectable {
 public:
  std::vector<SelectionState> states;

 protected:
  void DoStateTransition(SelectionState state, bool /*instant*/) override { states.push_back(state); }
};

TEST_F(UiHooks, ASelectableMayDrawItsStatesItsOwnWay) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Canvas& canvas = MakeCanvas();
  canvas.gameObject().AddComponent<GraphicRaycaster>();
  Image& image = MakeImage("Button", canvas.rectTransform(), {100, 100});  // centred at (360, 640)
  auto* widget = image.gameObject().AddComponent<StateLog>();
  Step();
  Input::QueuePointerDown({360, 640});
  Step();
  Input::QueuePointerUp({360, 640});
  Step();
  widget->SetInteractable(false);
  EXPECT_EQ(widget->states,
            (std::vector<SelectionState>{SelectionState::Normal, SelectionState::Highlighted, SelectionState::Pressed,
                                         SelectionState::Highlighted, SelectionState::Disabled}));
  EXPECT_EQ(image.tintColor(), Colors::White);  // the colour tint never ran
}

TEST_F(UiHooks, AGraphicsMaterialReachesTheRendererAndCanBeTakenOff) {
  Canvas& canvas = MakeCanvas();
  Image& image = MakeImage("Icon", canvas.rectTransform(), {100, 100});
  auto* label = MakeRect("Label", canvas.rectTransform(), {100, 40}).gameObject().AddComponent<Text>();
  label->SetText("Buy");
  auto grey = std::make_shared<Material>("UI/Greyscale");
  image.SetMaterial(grey);
  label->SetMaterial(grey);
  Step();
  ASSERT_EQ(renderer_.Frame().quads.size(), 1u);
  EXPECT_EQ(renderer_.Frame().quads[0].material, grey.get());
  EXPECT_EQ(renderer_.Frame().texts[0].material, grey.get());
  image.SetMaterial(nullptr);
  Step();
  EXPECT_EQ(renderer_.Frame().quads[0].material, nullptr);
  EXPECT_NE(Shaders::Find("UI/Greyscale"), nullptr);
}

}  // namespace
}  // namespace platform::ui::testing
