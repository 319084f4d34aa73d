#pragma once
// Rect transforms: the placement of a UI element inside its parent's rectangle.
//
// Anchors (0..1 of the parent's rectangle) pick a reference area; the element's size is the
// anchors' span plus sizeDelta, and its pivot sits at the anchors' reference point plus
// anchoredPosition. The element's rectangle is in its own local space, relative to the pivot.
// The object's Transform carries the result (localPosition), so local moves, scales and tweens on
// the Transform move what is drawn. Units are canvas units: the root canvas maps them to screen
// pixels by its scale factor.

#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace platform::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
 public:
  const glm::vec2& anchorMin() const { return anchorMin_; }
  const glm::vec2& anchorMax() const { return anchorMax_; }
  const glm::vec2& pivot() const { return pivot_; }
  const glm::vec2& sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  // Makes the element `size` long on `axis`, keeping the anchors (sizeDelta changes).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space: x, y are the lower-left corner relative to the pivot.
  Rect rect() const;
  glm::vec2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  glm::vec2 rectMin() const;
  glm::vec2 rectMax() const;

  // World corners (screen pixels for an overlay canvas): bottom-left, top-left, top-right,
  // bottom-right. Brings the placement of this element and its parents up to date first.
  void GetWorldCorners(std::array<glm::vec3, 4>& corners);
  // The axis-aligned rectangle covered on screen, in pixels.
  Rect ScreenRect();
  // The same from the placement as it stands (the canvas's per-frame walk, already placed).
  Rect CurrentScreenRect() const;
  // The same for an element whose size is `size` (a walk down the tree that already knows it).
  Rect CurrentScreenRectOfSize(glm::vec2 size) const;
  // The size this element has inside a parent rectangle of `parentSize`.
  glm::vec2 SizeIn(glm::vec2 parentSize) const { return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_; }
  // The pivot's world position (screen pixels for an overlay canvas).
  glm::vec3 position();

  // The rect transform of the parent object, if it has one.
  RectTransform* parentRect() const;

  // Writes the placement into the Transform's local position, given the parent's size and pivot.
  // The canvas does this for the whole tree once a frame; the world-space getters do it on demand.
  void ApplyPlacement(glm::vec2 parentSize, glm::vec2 parentPivot);
  // Brings this element's and its parents' placement up to date.
  void UpdatePlacementUpwards();

 private:
  void AdoptExternalMove() const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  // The local position last written, to notice moves made through the Transform (tweens).
  mutable glm::vec2 writtenLocal_{0.0f};
  mutable bool written_ = true;
  mutable const Transform* parentKey_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
};

// The rect transform of `object`, added when it has none.
RectTransform& EnsureRectTransform(GameObject& object);
// A new UI object under `parent` (null: a root) with a rect transform.
RectTransform& CreateUiObject(const std::string& name, RectTransform* parent = nullptr);
// Writes the placement of every active rect transform under `parent` (parents first), given the
// size and pivot of `parent`'s rectangle.
void PlaceChildren(Transform& parent, glm::vec2 size, glm::vec2 pivot);
// Does the element's screen rectangle hold `screenPoint`?
bool RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screenPoint);

}  // namespace platform::ui
