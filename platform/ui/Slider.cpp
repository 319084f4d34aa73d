/*
 * Keeps a number within two bounds and mirrors it into the anchors of a fill and a handle
 * rectangle. Values from setters and from the pointer both end in Set, which clamps, rounds,
 * stores, redraws and notifies in that order. Pointer input first becomes a fraction of the
 * track's length, flipped for reversed directions, and is then scaled to the bounds.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void Slider::SetDirection(Direction direction) {
  if (direction == direction_) return;
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetMinValue(float v) {
  if (v == min_) return;
  min_ = v;
  // Brings the old value inside the new bounds, which may notify listeners.
  Set(value_, true);
  // Needed even when the value stood still, because Set then returns early: value 5 in 0..10 sits
  // at 0.5, but at about 0.17 once the minimum is 4.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (v == max_) return;
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero below.
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(min_ + (max_ - min_) * v); }

void Slider::Set(float v, bool notify) {
  // Ordering the bounds first lets minimum exceed maximum; std::clamp requires low <= high.
  float next = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (wholeNumbers_) next = std::round(next);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFillRect(RectTransform* rect) {
  fill_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_ = rect;
  UpdateVisuals();
}

void Slider::OnEnabled() {
  Selectable::OnEnabled();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float nv = normalizedValue();
  if (RectTransform* fill = fill_.Get()) {
    glm::vec2 anchorMin(0.0f);
    glm::vec2 anchorMax(1.0f);
    // At 0.25 a reversed fill spans 0.75 to 1, a forward one 0 to 0.25.
    if (reversed()) {
      anchorMin[a] = 1.0f - nv;
    } else {
      anchorMax[a] = nv;
    }
    if (fill->anchorMin() != anchorMin || fill->anchorMax() != anchorMax) fill->SetAnchors(anchorMin, anchorMax);
  }
  if (RectTransform* handle = handle_.Get()) {
    glm::vec2 anchorMin(0.0f);
    glm::vec2 anchorMax(1.0f);
    anchorMin[a] = anchorMax[a] = reversed() ? 1.0f - nv : nv;
    if (handle->anchorMin() != anchorMin || handle->anchorMax() != anchorMax) handle->SetAnchors(anchorMin, anchorMax);
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* part = handle_ ? handle_.Get() : fill_.Get();
  RectTransform* track = part != nullptr ? part->parentRect() : nullptr;
  if (track == nullptr) return;
  const Rect r = track->ScreenRect();
  const int a = axis();
  const float length = a == 0 ? r.width : r.height;
  // A track without extent gives no fraction, so the value stays.
  if (length <= 0.0f) return;
  float t = ((a == 0 ? eventData.position.x - r.x : eventData.position.y - r.y)) / length;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace platform::ui
