#pragma once
// The pointing hand: shows the player where to tap (a hand that follows a UI element or a point
// of the arena and taps at it) or how to drag (a hand that swipes between two arena points, over
// and over). The gameplay root makes the manager and its canvas; its callers (the tutorial, the
// unit-for-free crate) spawn hands with a command and give them back: Return(hand) for their own
// hand, Release() for every hand at once.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/interface/floating/CUiFloatingCanvas.h"
#include "game/interface/floating/FloatingFade.h"
#include "game/interface/floating/FloatingTypes.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class Canvas;
}

namespace Cobaltfern {

class CCameraController;
class CUiFloatingHandManager;

class CUiFloatingHand : public CUiFloatingCanvasFaded<EFloatingHandType> {
 public:
  static constexpr float PointDuration = 0.6f;
  static constexpr float SwipeFadeDuration = 0.3f;
  static constexpr float SwipeMoveDuration = 2.0f;

  // Set by the template builder.
  EFloatingHandType type = EFloatingHandType::Point;
  // The hand picture's rectangle inside the canvas (its pivot at the fingertip).
  platform::ui::RectTransform* content = nullptr;

  EFloatingHandType Type() const override { return type; }
  void InitObject(int index) override;
  // Takes the command: turns the hand towards a screen target and starts its animation.
  void Init(CUiFloatingHandManager* owner, const SFloatingHandCommand& handCommand);
  void UpdateObject() override;
  void OnEnqueue() override;
  void OnDequeue() override;

  const SFloatingHandCommand& Command() const { return command; }
  glm::vec2 PositionOrigin() const { return positionOrigin; }
  glm::vec2 PositionOffset() const { return positionOffset; }
  bool IsAnimating() const { return pointTween.IsActive() || sequence.IsActive(); }

  // The turn about the view axis for a screen-space target at `p` on a screen of `screen`
  // pixels: 270 degrees in the lower-left fifth, 180 left of -0.3 of the width or above 0.3 of
  // the height, otherwise none (-1).
  static float Orientation(glm::vec2 p, glm::vec2 screen);

 protected:
  void OnFadeEnded(bool shown) override;
  void OnDestroyed() override;

 private:
  void Orient();
  void Animate();
  void StopAnimation();
  void ReleaseHand();

  CUiFloatingHandManager* manager = nullptr;
  SFloatingHandCommand command;
  // The target's object, so a target destroyed while the hand shows is noticed, never read.
  platform::Ref<platform::GameObject> targetObject;
  platform::TweenHandle pointTween;
  platform::TweenHandle sequence;
  glm::vec2 positionOrigin{0.0f};
  glm::vec2 positionOffset{0.0f};
  glm::vec3 swipeFrom{0.0f};
  glm::vec3 swipeTo{0.0f};
};

class CUiFloatingHandManager : public CUiFloatingCanvasManager<EFloatingHandType, CUiFloatingHand> {
 public:
  static constexpr const char* ObjectName = "FloatingHandManager";
  static constexpr const char* HandTemplatePath = "Interface/Floating/Hand";
  // Over the menus and the game screen's panels, under the screen overlay and the loading screen.
  static constexpr int SortingOrder = 100;
  static constexpr int HandPoolSize = 2;

  // Registers the hand's object template.
  static void RegisterTemplates();
  // Builds the manager on its own canvas under `parent` (the gameplay root).
  static void Build(platform::GameObject& parent);

  // The pool; the gameplay root's camera controller; the canvas above and its sorting order.
  void Init() override;
  // The same with the camera given (tests).
  void Init(CCameraController* camera);

  using CUiFloatingCanvasManager::Spawn;
  // A hand of the kind set to the command; the hands' canvas takes the command's sorting order
  // (the order it started with for 0). Null for a kind without a pool.
  CUiFloatingHand* Spawn(EFloatingHandType kind, const SFloatingHandCommand& command);

  // A world point on the screen, through the game camera.
  glm::vec3 ComputeScreenPosition(const glm::vec3& world) const {
    return FloatingFade::ScreenPoint(cameraController, world);
  }
  CCameraController* CameraController() const { return cameraController; }
  platform::ui::Canvas* Canvas() const { return canvas; }
  int DefaultSortingOrder() const { return defaultSortingOrder; }

 private:
  CCameraController* cameraController = nullptr;
  platform::ui::Canvas* canvas = nullptr;
  int defaultSortingOrder = 0;
};

}  // namespace Cobaltfern
