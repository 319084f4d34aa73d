/*
 * Moves a content rectangle behind a viewport by drag, by glide or by a normalized position. Edges
 * are compared in screen pixels, and the resulting offsets are converted by UnitsPerPixel before
 * SetContentPosition applies them to the anchored position. Drag handlers place the content while
 * the pointer moves; OnLateUpdate then measures speed during a drag, or glides and clamps after
 * it. Each of these paths ends in NotifyIfMoved, which reports a change once.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Time.h"

namespace platform::ui {

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::OnCreated() { EnsureRectTransform(gameObject()); }

void ScrollRect::OnDisabled() {
  // Both are cleared so that enabling the view again resumes neither the old drag nor its glide.
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

bool ScrollRect::GetBounds(Bounds& out) const {
  RectTransform* c = content_.Get();
  RectTransform* v = viewport();
  if (c == nullptr || v == nullptr) return false;
  // ScreenRect updates the placement on the way, so the bounds reflect anchored positions and
  // sizes changed earlier in the same frame.
  const Rect view = v->ScreenRect();
  const Rect content = c->ScreenRect();
  out.viewMin = {view.x, view.y};
  out.viewMax = {view.XMax(), view.YMax()};
  out.contentMin = {content.x, content.y};
  out.contentMax = {content.XMax(), content.YMax()};
  // Content smaller than the view counts as view-sized about its pivot, so it rests at its pivot's side.
  for (int a = 0; a < 2; ++a) {
    const float shortfall = (out.viewMax[a] - out.viewMin[a]) - (out.contentMax[a] - out.contentMin[a]);
    if (shortfall > 0.0f) {
      // With a view of 0..300 and content at 200..300 with pivot 1, the shortfall of 200 all goes
      // below, giving 0..300. With pivot 0 it would all go above.
      out.contentMin[a] -= shortfall * c->pivot()[a];
      out.contentMax[a] += shortfall * (1.0f - c->pivot()[a]);
    }
  }
  return true;
}

glm::vec2 ScrollRect::ClampOffset(const Bounds& b) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    // GetBounds makes the content at least as long as the view, so closing a gap at one edge
    // cannot open one at the other. For a view of 0..300 and content at -250..250 the offset is
    // 50, moving it to -200..300.
    if (b.contentMax[a] < b.viewMax[a]) {
      offset[a] = b.viewMax[a] - b.contentMax[a];
    } else if (b.contentMin[a] > b.viewMin[a]) {
      offset[a] = b.viewMin[a] - b.contentMin[a];
    }
  }
  return offset;
}

glm::vec2 ScrollRect::UnitsPerPixel() const {
  RectTransform* c = content_.Get();
  const Transform* parent = c != nullptr ? c->transform().parent() : nullptr;
  if (parent == nullptr) return glm::vec2(1.0f);
  // The anchored position is measured in the space of the content's parent, so the parent's scale
  // counts and not the content's own. At scale 2, 10 pixels are 5 units; a zero scale falls back
  // to 1 to avoid the division.
  const glm::vec3 s = parent->lossyScale();
  return {s.x != 0.0f ? 1.0f / s.x : 1.0f, s.y != 0.0f ? 1.0f / s.y : 1.0f};
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  const glm::vec2 now = c->anchoredPosition();
  // An axis that is switched off keeps its present value, whichever path asked for the move.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::normalizedPosition() {
  Bounds b;
  if (!GetBounds(b)) return glm::vec2(0.0f);
  glm::vec2 result(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float range = (b.contentMax[a] - b.contentMin[a]) - (b.viewMax[a] - b.viewMin[a]);
    if (range <= 0.0f) {
      // There is nothing to scroll here, so the answer is one end or the other: 1 when the content
      // starts below the view's lower edge, otherwise 0.
      result[a] = b.viewMin[a] > b.contentMin[a] ? 1.0f : 0.0f;
    } else {
      // For a view of 0..300 and content at -50..450 the range is 200 and the result 50 / 200 =
      // 0.25. Unrestricted content can give values outside 0..1.
      result[a] = (b.viewMin[a] - b.contentMin[a]) / range;
    }
  }
  return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  Bounds b;
  RectTransform* c = content_.Get();
  if (!GetBounds(b) || c == nullptr) return;
  glm::vec2 offset(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float range = (b.contentMax[a] - b.contentMin[a]) - (b.viewMax[a] - b.viewMin[a]);
    if (range <= 0.0f) continue;
    // The reverse of normalizedPosition: 0.25 with a range of 200 and a view starting at 0 wants
    // the content to start at -50. The value is not limited here; in Clamped mode the next
    // OnLateUpdate outside a drag pulls an overshoot back.
    const float wantedMin = b.viewMin[a] - position[a] * range;
    offset[a] = wantedMin - b.contentMin[a];
  }
  SetContentPosition(c->anchoredPosition() + offset * UnitsPerPixel());
  velocity_ = glm::vec2(0.0f);
  NotifyIfMoved();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // Clearing the speed here stops a running glide even if no drag follows.
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* c = content_.Get();
  if (eventData.button != PointerButton::Left || c == nullptr || !isActiveAndEnabled()) return;
  pointerStart_ = eventData.position;
  contentStart_ = c->anchoredPosition();
  // Speed is measured from this point on, so a move made before the drag does not count as a
  // flick.
  previousPosition_ = contentStart_;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* c = content_.Get();
  if (!dragging_ || eventData.button != PointerButton::Left || c == nullptr || !isActiveAndEnabled()) return;
  // The position is worked out from the start of the drag rather than step by step, so clamping
  // loses nothing: after pulling 100 pixels past an edge, the pointer must come back those 100
  // before the content leaves it.
  SetContentPosition(contentStart_ + (eventData.position - pointerStart_) * UnitsPerPixel());
  Bounds b;
  if (GetBounds(b)) {
    const glm::vec2 offset = ClampOffset(b);
    if (offset != glm::vec2(0.0f)) SetContentPosition(c->anchoredPosition() + offset * UnitsPerPixel());
  }
  NotifyIfMoved();
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // The velocity is left alone, as OnLateUpdate turns it into the glide.
  dragging_ = false;
}

void ScrollRect::OnLateUpdate() {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  const float dt = Time::unscaledDeltaTime();
  const glm::vec2 position = c->anchoredPosition();
  if (dragging_) {
    if (inertia && dt > 0.0f) {
      const glm::vec2 measured = (position - previousPosition_) / dt;
      // Blending smooths out uneven pointer steps. A frame of 0.02 s moves the velocity 20% of the
      // way to the measured one, and from 0.1 s on it is taken over whole.
      velocity_ += (measured - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
  } else if (velocity_ != glm::vec2(0.0f) && dt > 0.0f) {
    if (!inertia) {
      velocity_ = glm::vec2(0.0f);
    } else {
      // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, two
      // half-second steps leave the same share as one of a second.
      velocity_ *= std::pow(decelerationRate, dt);
      for (int a = 0; a < 2; ++a) {
        // The decay alone would only creep towards zero, so speeds below one unit per second are
        // cut off.
        if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
      }
      SetContentPosition(position + velocity_ * dt);
    }
  }
  if (!dragging_) {
    // Content that changed size or glided past an edge comes back inside.
    Bounds b;
    if (GetBounds(b)) {
      const glm::vec2 offset = ClampOffset(b);
      for (int a = 0; a < 2; ++a) {
        // An axis that hit an edge loses its speed, while the other may glide on.
        if (offset[a] != 0.0f) velocity_[a] = 0.0f;
      }
      if (offset != glm::vec2(0.0f)) SetContentPosition(c->anchoredPosition() + offset * UnitsPerPixel());
    }
  }
  previousPosition_ = c->anchoredPosition();
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  const glm::vec2 now = normalizedPosition();
  if (now == lastNormalized_) return;
  // The starting value of -1 on both axes marks that nothing has been recorded yet, so the first
  // position is stored without an event. Later, a change of content or view size can raise the
  // event too, since it shifts the normalized position.
  const bool first = lastNormalized_ == glm::vec2(-1.0f);
  lastNormalized_ = now;
  if (!first) onValueChanged.Invoke(now);
}

}  // namespace platform::ui
