#pragma once
// Canvases: the roots of UI trees, drawn in screen space over the cameras.
//
// Each frame, before drawing, every root canvas takes its size from the screen (through its
// scaler), runs the layout groups and size fitters under it, places every rect transform, and
// collects its graphics in hierarchy order with their canvas-group alpha, ray-cast blocking and
// mask clipping. Canvases then draw in ascending sorting order (a nested canvas with
// overrideSorting draws its subtree with its own order); within a canvas later siblings draw on
// top. The graphic ray caster reads the same lists.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class Graphic;

// One graphic as its canvas collected it this frame.
struct CanvasItem {
  Graphic* graphic = nullptr;
  float alpha = 1.0f;          // the product of the canvas groups above it
  bool blocksRaycasts = true;  // every canvas group above it blocks ray casts
  bool clipped = false;        // under a mask: only `clip` shows and takes ray casts
  Rect clip;                   // screen pixels
  Rect screenRect;             // the graphic's rectangle on screen
  glm::vec2 scale{1.0f};       // canvas units to pixels at the graphic
  bool visible = true;         // false for a mask's hidden graphic (it still takes ray casts)
};

class Canvas final : public Component {
 public:
  // Draws this canvas's subtree with its own sorting order (for a nested canvas; a root canvas
  // always does).
  bool overrideSorting = false;
  int sortingOrder = 0;
  // The scale from canvas units to pixels when there is no CanvasScaler.
  float referenceScaleFactor = 1.0f;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Canvas units to pixels (the root canvas's, for a nested one).
  float scaleFactor() const;
  // The canvas on screen, in pixels.
  Rect pixelRect() const;
  RectTransform& rectTransform();

  // For a root canvas: sizes its rect transform to the screen in canvas units and centres it.
  void PlaceRoot();

  // What this canvas collected in its last update, in draw order.
  const std::vector<CanvasItem>& items() const { return items_; }
  // The canvas's place in the last draw order (higher draws later, on top).
  int drawRank() const { return drawRank_; }

  // Canvases that draw a list of their own (roots and nested with overrideSorting), enabled.
  static const std::vector<Canvas*>& AllCanvases();
  // Lays out and collects every canvas now (the frame does this before drawing).
  static void ForceUpdateCanvases();
  // The same for the root canvases that ray casts read, those with an enabled graphic raycaster
  // on them or on a canvas under them; the others are left for the draw (the event system does
  // this before it casts rays).
  static void UpdateRaycastCanvases();
  // Raised just before canvases are laid out for drawing, once a frame. Any number of listeners;
  // they may add and remove listeners while it runs. Cleared with the world.
  static UiEvent<>& willRenderCanvases();
  // Draws every canvas into the renderer's 2-D pass (the render system's overlay).
  static void DrawAll(IRenderer& renderer);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct WalkState {
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;
  };
  static void Update(bool raycastOnly);
  void Collect();
  void Walk(Transform& t, WalkState state, bool isSelf, glm::vec2 size);
  void Draw(IRenderer& renderer) const;
  bool DrawsOwnList() const;

  // The fingerprint of the tree. With `expect`, the walk compares the running value with the
  // checkpoints its last recording left and stops at the first that differs (the tree changed:
  // the value is then of no use); with `record` it keeps them.
  std::uint64_t TreeFingerprint(const std::uint64_t* expect, std::uint64_t* record, bool& differs) const;

  std::vector<CanvasItem> items_;
  int drawRank_ = 0;
  // The fingerprint of the tree as this root's last update left it (valid when updated_).
  std::uint64_t fingerprint_ = 0;
  // The running fingerprint every NodesPerCheckpoint objects of that update's walk, so the next
  // check of a tree that changed near its start stops there.
  std::uint64_t checkpoints_[64] = {};
  bool updated_ = false;
  bool changed_ = true;     // this root was laid out in the current update
  bool collected_ = false;  // items_ stand for the tree as it was at the last collection
  bool castInto_ = false;   // a root that ray casts read, as the current update found
};

// Scales a root canvas to the screen. ConstantPixelSize uses scaleFactor; ScaleWithScreenSize
// matches the reference resolution, by width (match 0), height (match 1) or a blend in between.
class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;

  // The scale for a screen of `screenSize` pixels.
  float ScaleFor(glm::vec2 screenSize) const;
};

// Fades and locks a subtree: alpha multiplies the colours drawn under it; interactable and
// blocksRaycasts turn widgets and ray casts off under it. Nested groups multiply and AND.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Are the canvas groups above `object` (and on it) interactable?
bool GroupsAllowInteraction(const GameObject& object);

// Clips the children of its object to its rectangle. Mask also needs a graphic on its object and
// draws it only when showMaskGraphic is on; RectMask2D needs none.
class Mask final : public Component {
 public:
  bool showMaskGraphic = true;
};

class RectMask2D final : public Component {};

}  // namespace platform::ui
