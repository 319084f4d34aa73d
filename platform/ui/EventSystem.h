#pragma once
// Pointer events for the UI: the graphic ray caster finds the graphics under the pointer, top-most
// first; the event system turns the pointer's state each frame into pointer down, up, click and
// drag (begin, drag, end) events, and enter and exit for hover.
//
// An event goes to the first object, from the hit graphic's object up through its parents, that
// has an active and enabled component handling it. A click goes to the object that took the
// press, and only when the release is over that same object. A drag starts once the pointer has
// moved dragThreshold pixels from where it was pressed (at once for a handler that turns the
// threshold off); once a drag starts the press is no longer a click.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

class Graphic;
class GraphicRaycaster;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Graphic* graphic = nullptr;
  GraphicRaycaster* module = nullptr;
  int canvasRank = 0;  // the canvas's draw rank (higher is on top)
  int depth = 0;       // draw order inside the canvas (higher is on top)
  glm::vec2 screenPosition{0.0f};
  bool isValid() const { return gameObject.Get() != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  PointerButton button = PointerButton::Left;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // what the pointer is over
  Ref<GameObject> pointerPress;     // what took the press (and gets the up and the click)
  Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
  Ref<GameObject> pointerDrag;      // what takes the drag
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;
  bool IsPointerMoving() const { return delta != glm::vec2(0.0f); }
};

// Handlers: a component implements the ones it takes.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// A component on a graphic's object (or above it) that can refuse ray casts at some points.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) = 0;
};

// Sends an event to the handlers of type H on the first object from `target` up that has any;
// returns that object (null when none took it).
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* target, Fn&& call);
// The object that would take an event of type H from `target` (itself or a parent), or null.
template <class H>
GameObject* GetEventHandler(GameObject* target);

// Finds the graphics of its canvas under a screen point.
class GraphicRaycaster final : public Component {
 public:
  // Appends the hits at `position` to `results` (in no particular order).
  void Raycast(glm::vec2 position, std::vector<RaycastResult>& results);
  Canvas* canvas() const;
};

class EventSystem final : public Component {
 public:
  // Pixels the pointer must move from the press before a drag starts.
  int pixelDragThreshold = 10;

  static EventSystem* current();

  // Is the pointer over a UI graphic that takes ray casts? Worked out once a frame.
  bool IsPointerOverGameObject();
  // Every hit under `position`, top-most first, from every enabled ray caster.
  void RaycastAll(glm::vec2 position, std::vector<RaycastResult>& results);
  const PointerEventData& pointer() const { return pointer_; }

  int ExecutionOrder() const override { return -1000; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  void ProcessPress(GameObject* hit);
  void ProcessDrag();
  void ProcessRelease(GameObject* hit);
  void ProcessEnterExit(GameObject* hit);
  void CancelPress();

  PointerEventData pointer_;
  std::vector<RaycastResult> results_;
  bool pointerOver_ = false;
  int pointerOverFrame_ = -1;
  bool pressed_ = false;
};

// ---- templates

template <class H>
H* FirstHandler(GameObject& object) {
  for (const auto& c : object.components()) {
    if (c->IsDestroyRequested() || !c->enabled()) continue;
    if (auto* h = dynamic_cast<H*>(c.get())) return h;
  }
  return nullptr;
}

template <class H>
GameObject* GetEventHandler(GameObject* target) {
  for (Transform* t = target != nullptr ? &target->transform() : nullptr; t != nullptr; t = t->parent()) {
    GameObject& o = t->gameObject();
    if (o.activeInHierarchy() && !o.IsDestroyRequested() && FirstHandler<H>(o) != nullptr) return &o;
  }
  return nullptr;
}

template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* target, Fn&& call) {
  GameObject* handler = GetEventHandler<H>(target);
  if (handler == nullptr) return nullptr;
  // Every handler of that kind on the object, through handles: a handler may destroy the others.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : handler->components()) {
    if (!c->IsDestroyRequested() && c->enabled() && dynamic_cast<H*>(c.get()) != nullptr) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (c != nullptr && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
  }
  return handler;
}

}  // namespace platform::ui
