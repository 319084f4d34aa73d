/*
 * Turns the mouse position and left button into pointer events for UI objects. OnUpdate refreshes
 * the canvases ray casts read, gathers hits through the raycasters, and takes the front result as
 * the object under the pointer. That hit then drives enter and exit, press, drag and release, in
 * that order, so a button that goes down and up within one frame still gets a full press. The
 * steps share one PointerEventData, which carries the pressed, dragged and hovered objects between
 * frames, while pressed_ marks a press in progress.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiKinds.h"

namespace platform::ui {
namespace {

// Returns a reference so that OnEnabled and OnDisabled can assign through it; it is null until an
// event system is enabled.
EventSystem*& Current() {
  static EventSystem* current = nullptr;
  return current;
}

// Sends an event to the handlers of type H on `object` itself.
template <class H, class Fn>
void ExecuteOn(GameObject* object, Fn&& call) {
  // Callers pass handles' Get() results unchecked, so null is accepted here and simply sends
  // nothing.
  if (object == nullptr || !object->activeInHierarchy() || object->IsDestroyRequested()) return;
  ExecuteHierarchy<H>(object, [&](H& h) {
    // Drops a handler found on another object, such as a parent. The cast is to a reference, so a
    // handler that is not also a Component would throw std::bad_cast.
    if (&dynamic_cast<Component&>(h).gameObject() == object) call(h);
  });
}

// True when `filter` components from the graphic's object up to its canvas accept the point.
bool FiltersAccept(const Graphic& graphic, const Canvas& canvas, glm::vec2 point) {
  for (const Transform* t = &graphic.transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (c->IsDestroyRequested() || !c->enabled()) continue;
      if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get()); filter != nullptr) {
        if (!filter->IsRaycastLocationValid(point)) return false;
      }
    }
    // The test comes after the filters have run, so filters on the canvas's own object count and
    // those above it do not.
    if (&t->gameObject() == &canvas.gameObject()) break;
  }
  return true;
}

constexpr float kDoubleClickSeconds = 0.3f;

}  // namespace

// ---- GraphicRaycaster

Canvas* GraphicRaycaster::canvas() const { return gameObject().GetComponent<Canvas>(); }

// Appends without clearing, so RaycastAll can gather several canvases into one list. Items are in
// draw order, which makes the index usable as depth: a higher one is drawn later, on top.
void GraphicRaycaster::Raycast(glm::vec2 position, std::vector<RaycastResult>& results) {
  Canvas* c = canvas();
  if (c == nullptr || !c->isActiveAndEnabled()) return;
  const auto& items = c->items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CanvasItem& item = items[i];
    if (!item.graphic->raycastTarget || !item.blocksRaycasts) continue;
    if (!item.screenRect.Contains(position)) continue;
    if (item.clipped && !item.clip.Contains(position)) continue;
    if (!FiltersAccept(*item.graphic, *c, position)) continue;
    RaycastResult r;
    r.gameObject = &item.graphic->gameObject();
    r.graphic = item.graphic;
    r.module = this;
    r.canvasRank = c->drawRank();
    r.depth = static_cast<int>(i);
    r.screenPosition = position;
    results.push_back(r);
  }
}

// ---- EventSystem

EventSystem* EventSystem::current() { return Current(); }

void EventSystem::OnEnabled() { Current() = this; }

// The press is cancelled first, so the pressed object still gets its pointer-up. Current is
// cleared only if it is this one, because another event system may have taken over since.
void EventSystem::OnDisabled() {
  CancelPress();
  if (Current() == this) Current() = nullptr;
}

void EventSystem::RaycastAll(glm::vec2 position, std::vector<RaycastResult>& results) {
  results.clear();
  for (Canvas* canvas : Canvas::AllCanvases()) {
    auto* caster = FindUi<GraphicRaycaster>(canvas->gameObject());
    if (caster != nullptr && caster->isActiveAndEnabled()) caster->Raycast(position, results);
  }
  // Topmost first, with canvas rank outweighing depth: rank 2, depth 0 comes before rank 1, depth
  // 9. OnUpdate relies on this when it takes front().
  std::sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
    return a.depth > b.depth;
  });
}

bool EventSystem::IsPointerOverGameObject() {
  // One cast serves the whole frame, and OnUpdate fills the same cache. A call made before
  // OnUpdate casts against the items the canvases collected last.
  if (pointerOverFrame_ != Time::frameCount()) {
    RaycastAll(Input::mousePosition(), results_);
    pointerOver_ = !results_.empty();
    pointerOverFrame_ = Time::frameCount();
  }
  return pointerOver_;
}

void EventSystem::OnUpdate() {
  if (Current() != this) return;  // one event system speaks for the pointer
  // Ray casts see the layout as this frame's earlier changes left it.
  Canvas::UpdateRaycastCanvases();
  const glm::vec2 position = Input::mousePosition();
  // Must be taken before position is overwritten, or the movement would be zero.
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  RaycastAll(position, results_);
  pointerOver_ = !results_.empty();
  pointerOverFrame_ = Time::frameCount();
  pointer_.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
  GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.Get();

  ProcessEnterExit(hit);
  if (Input::GetMouseButtonDown(0)) ProcessPress(hit);
  if (pressed_) ProcessDrag();
  if (Input::GetMouseButtonUp(0) && pressed_) ProcessRelease(hit);
}

void EventSystem::ProcessPress(GameObject* hit) {
  PointerEventData& p = pointer_;
  p.eligibleForClick = true;
  p.delta = glm::vec2(0.0f);
  p.dragging = false;
  // Reset ahead of the potential-drag event below, so a handler's change to it holds for this
  // press.
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  pressed_ = true;

  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
  // With no pointer-down handler, the click handler becomes the pressed object, so ProcessRelease
  // has something to compare with.
  if (press == nullptr) press = GetEventHandler<IPointerClickHandler>(hit);
  const float now = Time::unscaledTime();
  if (press != nullptr && press == p.pointerPress.Get() && now - p.clickTime < kDoubleClickSeconds) {
    ++p.clickCount;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.pointerPress = press;
  p.rawPointerPress = hit;
  GameObject* drag = GetEventHandler<IDragHandler>(hit);
  p.pointerDrag = drag;
  ExecuteOn<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
    h.OnInitializePotentialDrag(p);
  });
}

void EventSystem::ProcessDrag() {
  PointerEventData& p = pointer_;
  GameObject* drag = p.pointerDrag.Get();
  if (drag == nullptr) return;
  if (!p.dragging) {
    const glm::vec2 moved = p.position - p.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Squares are compared to spare a root. With a threshold of 10, a move of (6, 7) gives 85 and
    // waits, while (6, 8) gives 100 and starts the drag.
    if (p.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
    ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    p.dragging = true;
    p.eligibleForClick = false;  // a drag is not a click
    // A drag taken by another object than the press ends the press.
    if (GameObject* press = p.pointerPress.Get(); press != drag) {
      ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
      // Once cleared, ProcessRelease finds no pressed object and sends no second pointer-up.
      p.pointerPress = nullptr;
      p.rawPointerPress = nullptr;
    }
  }
  // The handle is read again because the handlers just run may have changed it.
  if (p.IsPointerMoving()) ExecuteOn<IDragHandler>(p.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::ProcessRelease(GameObject* hit) {
  PointerEventData& p = pointer_;
  GameObject* press = p.pointerPress.Get();
  ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  // Comparing click handlers rather than hit objects lets a press on one child of a button and a
  // release on another still click.
  if (press != nullptr && p.eligibleForClick && GetEventHandler<IPointerClickHandler>(hit) == press) {
    ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  }
  if (p.dragging) ExecuteOn<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  p.eligibleForClick = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.dragging = false;
  pressed_ = false;
}

// Ends a press without a click: the pressed object gets pointer-up and a running drag gets its
// end. pointerEnter is left as it was.
void EventSystem::CancelPress() {
  if (!pressed_) return;
  PointerEventData& p = pointer_;
  ExecuteOn<IPointerUpHandler>(p.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  if (p.dragging) ExecuteOn<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  p.eligibleForClick = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.dragging = false;
  pressed_ = false;
}

void EventSystem::ProcessEnterExit(GameObject* hit) {
  PointerEventData& p = pointer_;
  GameObject* old = p.pointerEnter.Get();
  if (old == hit) return;
  // The deepest object both are under gets neither exit nor enter.
  const Transform* common = nullptr;
  if (old != nullptr && hit != nullptr) {
    // Climbing from the old object makes the first match the deepest. Moving from A to B under one
    // panel stops at the panel, so A exits and B enters. If the old object is itself above the new
    // one, nothing exits.
    for (const Transform* t = &old->transform(); t != nullptr && common == nullptr; t = t->parent()) {
      if (hit->transform().IsChildOf(t) || &hit->transform() == t) common = t;
    }
  }
  for (Transform* t = old != nullptr ? &old->transform() : nullptr; t != nullptr && t != common; t = t->parent()) {
    ExecuteOn<IPointerExitHandler>(&t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
  }
  // Changed between the two loops, so exit handlers still see the old object and enter handlers
  // see the new one.
  p.pointerEnter = hit;
  for (Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr && t != common; t = t->parent()) {
    ExecuteOn<IPointerEnterHandler>(&t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
  }
}

}  // namespace platform::ui
