#pragma once
// The tutorial's overlay: the screen dimmed to about 60 % black with a hole over what the player
// should press, the hole outlined by a soft light rim. While a target is set the overlay takes
// every press outside the target's rectangle and lets the presses inside it through to the UI
// (and the board) below; with no target it takes none.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"

namespace platform::ui {
class CanvasGroup;
class GraphicRaycaster;
class RectTransform;
}  // namespace platform::ui

namespace Cobaltfern {

class CInputController;

class CTutorialHighlight : public platform::Component, public platform::ui::ICanvasRaycastFilter {
 public:
  // Over the menus and the unit icons, under the game screen's coin counter, transitions and
  // the loading screen.
  static constexpr int SortingOrder = 40;
  static constexpr float ReleaseFade = 0.3f;

  // Builds the overlay (its canvas, the dimmed frame around the hole, the rim and the press
  // catcher) under `parent`.
  static CTutorialHighlight* Build(platform::Transform& parent);

  // Set by the template.
  platform::Ref<platform::ui::RectTransform> content;  // frames the hole

  void Init();
  // Puts the hole over `target` (its size grown by `sizeOffset`), fading in over `fade` seconds,
  // or at once when the overlay is already showing. Presses pass inside `pressTarget` when one is
  // given, else inside `target`.
  void Show(platform::ui::RectTransform& target, glm::vec2 sizeOffset, float fade,
            platform::ui::RectTransform* pressTarget = nullptr);
  // Forgets the target; unless the overlay is off or `destroy` is set, fades it out.
  void Release(bool destroy);

  // Presses pass inside the target (and everywhere without one).
  bool IsRaycastLocationValid(glm::vec2 screenPoint) override;

  platform::ui::RectTransform* Target() const { return target.Get(); }
  platform::ui::RectTransform* PressTarget() const { return pressTarget.Get(); }
  bool IsOn() const { return isOn; }
  platform::ui::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }

 protected:
  void OnLateUpdate() override;

 private:
  void SetOn(bool on);
  void FollowTarget();

  platform::Ref<platform::ui::RectTransform> target;
  platform::Ref<platform::ui::RectTransform> pressTarget;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  platform::Ref<platform::ui::GraphicRaycaster> raycaster;
  CInputController* inputControler = nullptr;
  platform::TweenHandle stateTween;
  bool isOn = false;
};

}  // namespace Cobaltfern
