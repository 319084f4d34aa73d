/*
 * Turns anchors, pivot, size delta and anchored position into a local position on the Transform,
 * and answers size and screen-space questions from the same values. Sizes are never stored: size()
 * works them out by climbing the parents, so they are current at once, while local positions
 * change only when ApplyPlacement runs. That happens from the walk down in PlaceChildren, from the
 * walk up in UpdatePlacementUpwards, or straight from SetAnchoredPosition. writtenLocal_ links the
 * two sides, letting moves made directly on the Transform flow back into anchoredPosition_.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include <glm/mat4x4.hpp>

#include "platform/core/Object.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiKinds.h"

namespace platform::ui {

// A difference between the Transform and the last written position is taken as a move from outside
// and added to anchoredPosition_. If 50 was written and a tween set 58, the anchored position
// grows by 8, so the next placement keeps the tween's move instead of undoing it.
void RectTransform::AdoptExternalMove() const {
  if (!written_) return;
  const glm::vec3& local = transform().localPosition();
  const glm::vec2 now(local.x, local.y);
  if (now != writtenLocal_) {
    anchoredPosition_ += now - writtenLocal_;
    writtenLocal_ = now;
  }
}

glm::vec2 RectTransform::anchoredPosition() const {
  AdoptExternalMove();
  return anchoredPosition_;
}

// The setters for anchors, pivot and size delta only store the value. The Transform keeps its old
// local position until the next ApplyPlacement.
void RectTransform::SetAnchorMin(glm::vec2 v) { anchorMin_ = v; }
void RectTransform::SetAnchorMax(glm::vec2 v) { anchorMax_ = v; }
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
}
void RectTransform::SetPivot(glm::vec2 v) { pivot_ = v; }
void RectTransform::SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  // Outside moves are taken in first, so that v is compared with where the element really is and
  // replaces that position, rather than having the move added on top later.
  AdoptExternalMove();
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  if (RectTransform* parent = parentRect()) {
    ApplyPlacement(parent->size(), parent->pivot());
  } else {
    // With a parent size of zero the anchors and pivot drop out, and the local position becomes
    // the anchored position itself.
    ApplyPlacement(glm::vec2(0.0f), glm::vec2(0.5f));
  }
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  // The lookup is repeated when the object has a new parent or the cached reference is empty. A
  // parent without a rect transform is therefore searched again on each call.
  if (parent != parentKey_ || (parent != nullptr && !parentRect_)) {
    parentKey_ = parent;
    parentRect_ = parent != nullptr ? FindUi<RectTransform>(parent->gameObject()) : nullptr;
  }
  return parent != nullptr ? parentRect_.Get() : nullptr;
}

glm::vec2 RectTransform::size() const {
  const RectTransform* parent = parentRect();
  if (parent == nullptr) {
    // A root canvas is the screen, in canvas units, whether or not it was placed this frame.
    if (const auto* canvas = FindUi<Canvas>(gameObject()); canvas != nullptr && canvas->enabled()) {
      // The lower bound keeps a zero scale factor from dividing by zero. A 1920x1080 screen at
      // scale 2 gives 960x540 units.
      const float scale = std::max(canvas->scaleFactor(), 1e-4f);
      return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scale;
    }
  }
  return SizeIn(parent != nullptr ? parent->size() : glm::vec2(0.0f));
}

Rect RectTransform::rect() const {
  const glm::vec2 s = size();
  // The pivot is the origin, so a 200x100 element with pivot (0.5, 0.5) gives x -100, y -50.
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::rectMin() const {
  const Rect r = rect();
  return {r.x, r.y};
}

glm::vec2 RectTransform::rectMax() const {
  const Rect r = rect();
  return {r.XMax(), r.YMax()};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float length) {
  const int i = static_cast<int>(axis);
  const RectTransform* parent = parentRect();
  const float parentLength = parent != nullptr ? parent->size()[i] : 0.0f;
  glm::vec2 delta = sizeDelta_;
  // This is SizeIn solved for the delta. With anchors 0 and 1 in a parent 800 long, a length of
  // 300 needs a delta of -500; with both anchors equal the delta is the length. The pivot's
  // position does not depend on the size, so only the children's placement can be affected.
  delta[i] = length - parentLength * (anchorMax_[i] - anchorMin_[i]);
  sizeDelta_ = delta;
}

void RectTransform::ApplyPlacement(glm::vec2 parentSize, glm::vec2 parentPivot) {
  AdoptExternalMove();
  const glm::vec2 parentMin = -parentPivot * parentSize;
  const glm::vec2 refMin = parentMin + anchorMin_ * parentSize;
  const glm::vec2 refMax = parentMin + anchorMax_ * parentSize;
  // The parent's lower-left corner lies at -pivot * size in its own space. For a parent 400 wide
  // with pivot 0.5 and both anchors at 1, the reference is -200 + 400 = 200, and an anchored
  // position of -20 puts the pivot at 180.
  const glm::vec2 target = refMin + (refMax - refMin) * pivot_ + anchoredPosition_;
  const glm::vec3& local = transform().localPosition();
  // Writing only on a difference leaves an already placed Transform untouched; z is kept because
  // placement works in x and y alone.
  if (local.x != target.x || local.y != target.y) transform().SetLocalPosition({target.x, target.y, local.z});
  writtenLocal_ = target;
  written_ = true;
}

void RectTransform::UpdatePlacementUpwards() {
  RectTransform* parent = parentRect();
  if (parent != nullptr) {
    // Ancestors go first, since this element's world position builds on theirs. The climb ends at
    // the first object whose parent has no rect transform, and an enabled canvas there places
    // itself.
    parent->UpdatePlacementUpwards();
    ApplyPlacement(parent->size(), parent->pivot());
  } else if (auto* canvas = FindUi<Canvas>(gameObject()); canvas != nullptr && canvas->enabled()) {
    canvas->PlaceRoot();
  }
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) {
  UpdatePlacementUpwards();
  const Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.x, r.y, 0.0f});
  corners[1] = t.TransformPoint({r.x, r.YMax(), 0.0f});
  corners[2] = t.TransformPoint({r.XMax(), r.YMax(), 0.0f});
  corners[3] = t.TransformPoint({r.XMax(), r.y, 0.0f});
}

Rect RectTransform::ScreenRect() {
  UpdatePlacementUpwards();
  return CurrentScreenRect();
}

Rect RectTransform::CurrentScreenRect() const { return CurrentScreenRectOfSize(size()); }

Rect RectTransform::CurrentScreenRectOfSize(glm::vec2 s) const {
  const Rect r{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  // The world matrix is used as it stands, so callers need the placement to be current already;
  // ScreenRect sees to that first.
  const glm::mat4& m = transform().localToWorldMatrix();
  const std::array<glm::vec2, 4> c = {
      glm::vec2(m * glm::vec4(r.x, r.y, 0.0f, 1.0f)), glm::vec2(m * glm::vec4(r.x, r.YMax(), 0.0f, 1.0f)),
      glm::vec2(m * glm::vec4(r.XMax(), r.YMax(), 0.0f, 1.0f)), glm::vec2(m * glm::vec4(r.XMax(), r.y, 0.0f, 1.0f))};
  glm::vec2 lo(c[0]);
  glm::vec2 hi(c[0]);
  // All four corners are compared because rotation or a negative scale can make a different one
  // the extreme. A 200x100 element turned by 90 degrees covers 100x200.
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec3 RectTransform::position() {
  UpdatePlacementUpwards();
  return transform().position();
}

RectTransform& EnsureRectTransform(GameObject& object) {
  if (auto* rt = FindUi<RectTransform>(object)) return *rt;
  return *object.AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(const std::string& name, RectTransform* parent) {
  GameObject* object = GameObject::Create(name, parent != nullptr ? &parent->transform() : nullptr);
  return *object->AddComponent<RectTransform>();
}

void PlaceChildren(Transform& parent, glm::vec2 size, glm::vec2 pivot) {
  for (Transform* child : parent.children()) {
    GameObject& o = child->gameObject();
    // Skipping an object skips its whole subtree, which keeps its old local positions.
    if (!o.activeSelf() || o.IsDestroyRequested()) continue;
    if (auto* rt = FindUi<RectTransform>(o)) {
      rt->ApplyPlacement(size, pivot);
      // The child's size comes from the size passed down, which saves size() climbing back to the
      // root for each element.
      PlaceChildren(*child, rt->SizeIn(size), rt->pivot());
    } else {
      // Children of a plain object get the same zero size and centred pivot that
      // SetAnchoredPosition uses when there is no parent rectangle.
      PlaceChildren(*child, glm::vec2(0.0f), glm::vec2(0.5f));
    }
  }
}

bool RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screenPoint) {
  return rect.ScreenRect().Contains(screenPoint);
}

}  // namespace platform::ui
