#pragma once
// Scroll views: content moved by dragging inside a viewport, kept inside it (Clamped) or not,
// gliding on after a flick (inertia), with its position as 0..1 on each axis (0 = left or bottom).
// The drag handlers are public so a child that takes presses (a button in a list) can forward
// drags to the scroll view.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of speed kept after a second
  UiEvent<glm::vec2> onValueChanged;

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // The visible area (this object when none is set).
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }

  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 position);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnLateUpdate() override;

 private:
  struct Bounds {
    glm::vec2 viewMin, viewMax, contentMin, contentMax;
  };
  bool GetBounds(Bounds& out) const;
  // Screen pixels that would bring the content back inside the viewport.
  glm::vec2 ClampOffset(const Bounds& b) const;
  glm::vec2 UnitsPerPixel() const;
  void SetContentPosition(glm::vec2 position);
  void NotifyIfMoved();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  glm::vec2 velocity_{0.0f};
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  glm::vec2 lastNormalized_{-1.0f};
  bool dragging_ = false;
};

}  // namespace platform::ui
