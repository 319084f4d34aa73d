#pragma once
// The pressed-in look of a game button: while the pointer holds the button down, its content
// (the label and icon) sits 16 units lower.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace platform::ui {
class RectTransform;
}

namespace Cobaltfern {

class CButtonVariableGraphics : public platform::Component,
                                public platform::ui::IPointerDownHandler,
                                public platform::ui::IPointerUpHandler {
 public:
  static constexpr float PressOffset = 16.0f;

  // Set by the template builder: the rectangle that moves.
  platform::Ref<platform::ui::RectTransform> content;

  // Takes the content's anchored position as the rest position (done before the first press
  // when nobody called it).
  void Init();

  void OnPointerDown(platform::ui::PointerEventData& eventData) override;
  void OnPointerUp(platform::ui::PointerEventData& eventData) override;

  glm::vec2 OriginPosition() const { return originPosition; }
  glm::vec2 TargetPosition() const { return targetPosition; }
  bool IsPressed() const { return pressed; }

 protected:
  void OnStart() override;
  // A button switched off while held gets no release: the content goes back at once, so the
  // button does not show up pressed the next time.
  void OnDisabled() override;

 private:
  void MoveContent(glm::vec2 position);

  glm::vec2 originPosition{0.0f};
  glm::vec2 targetPosition{0.0f};
  bool inited = false;
  bool pressed = false;
};

}  // namespace Cobaltfern
