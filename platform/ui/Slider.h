#pragma once
// Sliders: a value between minValue and maxValue, shown by a fill stretched to it and a handle
// placed at it, and set by pressing or dragging along the slider's track.

#include "platform/ui/Selectable.h"

namespace platform::ui {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UiEvent<float> onValueChanged;

  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  // Clamped (and rounded for whole numbers); onValueChanged fires when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  // The fill is stretched from the track's start to the value; the handle sits at the value. The
  // track is the handle's parent (or the fill's).
  RectTransform* fillRect() const { return fill_.Get(); }
  RectTransform* handleRect() const { return handle_.Get(); }
  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

 protected:
  void OnEnabled() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

  Direction direction_ = Direction::LeftToRight;
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace platform::ui
