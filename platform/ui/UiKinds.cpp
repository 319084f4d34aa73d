#include "platform/ui/UiKinds.h"

#include <array>
#include <cstddef>
#include <functional>
#include <typeinfo>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {

std::uint16_t Classify(const Component& c) {
  std::uint16_t kinds = 0;
  if (dynamic_cast<const RectTransform*>(&c) != nullptr) kinds |= KindRectTransform;
  if (dynamic_cast<const Graphic*>(&c) != nullptr) kinds |= KindGraphic;
  if (dynamic_cast<const CanvasGroup*>(&c) != nullptr) kinds |= KindCanvasGroup;
  if (dynamic_cast<const Mask*>(&c) != nullptr) kinds |= KindMask;
  if (dynamic_cast<const RectMask2D*>(&c) != nullptr) kinds |= KindRectMask2D;
  if (dynamic_cast<const Canvas*>(&c) != nullptr) kinds |= KindCanvas;
  if (dynamic_cast<const CanvasScaler*>(&c) != nullptr) kinds |= KindCanvasScaler;
  if (dynamic_cast<const LayoutGroup*>(&c) != nullptr) kinds |= KindLayoutGroup;
  if (dynamic_cast<const ContentSizeFitter*>(&c) != nullptr) kinds |= KindContentSizeFitter;
  if (dynamic_cast<const ILayoutElement*>(&c) != nullptr) kinds |= KindLayoutElement;
  if (dynamic_cast<const GraphicRaycaster*>(&c) != nullptr) kinds |= KindGraphicRaycaster;
  return kinds;
}

// Open addressing over the type_info's address; a type seen once is never cast again. A type
// with two type_info objects (one per shared object) only takes two slots.
struct Slot {
  const std::type_info* type = nullptr;
  std::uint16_t kinds = 0;
};
constexpr std::size_t TableSize = 1024;  // a power of two, far above the number of component types
std::array<Slot, TableSize> g_table{};

}  // namespace

std::uint16_t ClassifyAndKeep(const Component& component) {
  static_assert(KindGraphicRaycaster < KindsKnown, "the kinds and their mark share one word");
  const std::type_info* type = &typeid(component);
  std::size_t i = std::hash<const void*>{}(type) >> 4;
  std::uint16_t kinds = 0;
  bool found = false;
  for (std::size_t probe = 0; probe < TableSize && !found; ++probe, ++i) {
    Slot& slot = g_table[i & (TableSize - 1)];
    if (slot.type == type) {
      kinds = slot.kinds;
      found = true;
    } else if (slot.type == nullptr) {
      slot.kinds = kinds = Classify(component);
      slot.type = type;
      found = true;
    }
  }
  if (!found) kinds = Classify(component);  // the table is full: answer without keeping it there
  component.SetTypeTag(static_cast<std::uint16_t>(kinds | KindsKnown));
  return kinds;
}

}  // namespace platform::ui
