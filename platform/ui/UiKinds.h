#pragma once
// What a component is to the interface (a rect transform, a graphic, a canvas group, a mask, a
// canvas, a layout controller...), known from its dynamic type. The answer is worked out once
// per type with dynamic_cast and kept in a fixed table, and then on each component, so the
// canvases' per-frame walks over every UI object read a word instead of casting each component
// against each kind. Main thread.

#include <cstdint>

#include "platform/core/Object.h"

namespace platform::ui {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class GraphicRaycaster;
class LayoutGroup;
class Mask;
class RectMask2D;
class RectTransform;

enum UiKind : std::uint16_t {
  KindRectTransform = 1u << 0,
  KindGraphic = 1u << 1,
  KindCanvasGroup = 1u << 2,
  KindMask = 1u << 3,
  KindRectMask2D = 1u << 4,
  KindCanvas = 1u << 5,
  KindCanvasScaler = 1u << 6,
  KindLayoutGroup = 1u << 7,
  KindContentSizeFitter = 1u << 8,
  KindLayoutElement = 1u << 9,  // implements ILayoutElement
  KindGraphicRaycaster = 1u << 10,
};

// Marks a component's type tag as holding its kinds.
constexpr std::uint16_t KindsKnown = 1u << 15;

// Works out the kinds of `component`'s dynamic type and keeps them in its type tag.
std::uint16_t ClassifyAndKeep(const Component& component);

// The kinds of `component`'s dynamic type (several for a type that is more than one): the type
// table is asked once per component, and the answer kept on the component.
inline std::uint16_t KindsOf(const Component& component) {
  const std::uint16_t tag = component.typeTag();
  if ((tag & KindsKnown) != 0) return static_cast<std::uint16_t>(tag & ~KindsKnown);
  return ClassifyAndKeep(component);
}

template <class T>
constexpr std::uint16_t KindOfType();
template <> constexpr std::uint16_t KindOfType<RectTransform>() { return KindRectTransform; }
template <> constexpr std::uint16_t KindOfType<Graphic>() { return KindGraphic; }
template <> constexpr std::uint16_t KindOfType<CanvasGroup>() { return KindCanvasGroup; }
template <> constexpr std::uint16_t KindOfType<Mask>() { return KindMask; }
template <> constexpr std::uint16_t KindOfType<RectMask2D>() { return KindRectMask2D; }
template <> constexpr std::uint16_t KindOfType<Canvas>() { return KindCanvas; }
template <> constexpr std::uint16_t KindOfType<CanvasScaler>() { return KindCanvasScaler; }
template <> constexpr std::uint16_t KindOfType<LayoutGroup>() { return KindLayoutGroup; }
template <> constexpr std::uint16_t KindOfType<ContentSizeFitter>() { return KindContentSizeFitter; }
template <> constexpr std::uint16_t KindOfType<GraphicRaycaster>() { return KindGraphicRaycaster; }

// What GameObject::GetComponent<T> gives (the first component not being destroyed that is a T),
// for the kinds above, without a cast per component. T must be complete where this is used.
template <class T>
T* FindUi(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (c->IsDestroyRequested()) continue;
    if ((KindsOf(*c) & KindOfType<T>()) != 0) return static_cast<T*>(c.get());
  }
  return nullptr;
}

}  // namespace platform::ui
