/*
 * Shows a pointing hand that taps at a target or swipes between two points, driven by a command.
 * The manager's Spawn takes a hand from the pool, which starts its fade-in, then hands it the
 * command, which turns it and starts an endless tween. For a target, the late update moves the
 * whole hand while the tween moves the picture inside it; for a swipe, the tween moves the hand
 * itself. A returned hand keeps its command and animation until its fade-out ends, and only then
 * is it wiped for the next use.
 */
#include "game/interface/floating/CUiFloatingHandManager.h"

#include "engine/core/CScreen.h"
#include "game/core/CGameController.h"
#include "game/interface/floating/FloatingPictures.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Cobaltfern {

// ---- hand ------------------------------------------------------------------------------------

void CUiFloatingHand::InitObject(int index) {
  CUiFloatingCanvasFaded::InitObject(index);
  // Measured once, before any tween has moved the picture, so StopAnimation can restore the true
  // rest place. A 100 by 100 picture resting at (0, 0) gets the tap offset (25, 50).
  if (content != nullptr) {
    positionOrigin = content->anchoredPosition();
    const glm::vec2 size = content->size();
    positionOffset = positionOrigin + glm::vec2(size.x * 0.25f, size.y * 0.5f);
  }
}

void CUiFloatingHand::Init(CUiFloatingHandManager* owner, const SFloatingHandCommand& handCommand) {
  manager = owner;
  command = handCommand;
  targetObject = command.TargetTransform != nullptr ? &command.TargetTransform->gameObject() : nullptr;
  Orient();
  Animate();
}

// The lower-left test runs last and wins where both hold: on a 1000 by 1000 screen, (-400, 100)
// passes both and gets 270, (500, 800) gets 180 and (500, 250) stays at -1.
float CUiFloatingHand::Orientation(glm::vec2 p, glm::vec2 screen) {
  float angle = -1.0f;
  if (p.x < -0.3f * screen.x || p.y > 0.3f * screen.y) angle = 180.0f;
  if (p.x < 0.2f * screen.x && p.y < 0.2f * screen.y) angle = 270.0f;
  return angle;
}

void CUiFloatingHand::Orient() {
  if (command.Space != EFloatingHandSpace::Screen || command.TargetTransform == nullptr || !targetObject) return;
  auto* rect = targetObject->GetComponent<platform::ui::RectTransform>();
  const glm::vec3 p = rect != nullptr ? rect->position() : command.TargetTransform->position();
  const float angle = Orientation(glm::vec2(p), ZuvoEngine::CScreen::Size());
  // -1 leaves the rotation untouched.
  if (angle >= 0.0f) transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
}

void CUiFloatingHand::StopAnimation() {
  pointTween.Kill();
  sequence.Kill();
  // A tap may be cut off halfway, so the picture goes back to its rest place and the next one
  // starts from there.
  if (content != nullptr) content->SetAnchoredPosition(positionOrigin);
}

void CUiFloatingHand::Animate() {
  StopAnimation();
  if (command.TargetTransform != nullptr) {
    if (content == nullptr) return;
    // Only the picture is tweened here, because UpdateObject sets the hand's own position every
    // frame and would overwrite a tween on it.
    pointTween = platform::Tweens::AnchorPos(*content, positionOffset, PointDuration);
    pointTween.SetEase(platform::Ease::InOutQuad).SetLoops(-1, platform::LoopType::Yoyo);
    return;
  }
  // A swipe: both ends are placed on the screen once, now.
  swipeFrom = manager != nullptr ? manager->ComputeScreenPosition(command.OriginPosition) : command.OriginPosition;
  swipeTo = manager != nullptr ? manager->ComputeScreenPosition(command.TargetPosition) : command.TargetPosition;
  transform().SetPosition(swipeFrom);
  sequence = platform::Tweens::Sequence();
  // Runs at the start of every loop: the hand jumps back to the first point while invisible. With
  // a canvas group one loop takes 0.3 + 2.0 + 0.3 = 2.6 seconds.
  sequence.AppendCallback([this] {
    transform().SetPosition(swipeFrom);
    if (canvasGroup != nullptr) canvasGroup->alpha = 0.0f;
  });
  if (canvasGroup != nullptr) sequence.Append(platform::Tweens::Fade(*canvasGroup, 1.0f, SwipeFadeDuration));
  sequence.Append(platform::Tweens::Move(transform(), swipeTo, SwipeMoveDuration).SetEase(platform::Ease::InOutQuad));
  if (canvasGroup != nullptr) sequence.Append(platform::Tweens::Fade(*canvasGroup, 0.0f, SwipeFadeDuration));
  sequence.SetLoops(-1, platform::LoopType::Restart);
}

void CUiFloatingHand::UpdateObject() {
  // A swipe has no target transform, and its sequence alone moves the hand. This test only
  // compares the pointer; the object is checked next, before the pointer is used.
  if (command.TargetTransform == nullptr) return;
  if (!targetObject) return;  // the target went away: the hand stays where it was
  switch (command.Space) {
    case EFloatingHandSpace::World:
      if (manager != nullptr) transform().SetPosition(manager->ComputeScreenPosition(command.TargetTransform->position()));
      break;
    case EFloatingHandSpace::Screen:
      if (auto* rect = targetObject->GetComponent<platform::ui::RectTransform>()) {
        transform().SetPosition(rect->position());
      } else {
        transform().SetPosition(command.TargetTransform->position());
      }
      break;
    default:
      break;
  }
}

void CUiFloatingHand::OnDequeue() { Fade(true); }

void CUiFloatingHand::OnEnqueue() {
  // A hand that is barely visible, or has just been made, is hidden and wiped at once. Otherwise
  // the fade-out runs first and OnFadeEnded does the wiping.
  if (Alpha() < 0.1f) {
    fadeTween.Kill();
    fadeShow = false;
    if (canvasGroup != nullptr) ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, false);
    ReleaseHand();
    return;
  }
  Fade(false);
}

void CUiFloatingHand::OnFadeEnded(bool shown) {
  if (!shown) ReleaseHand();
}

void CUiFloatingHand::ReleaseHand() {
  StopAnimation();
  fadeTween.Kill();
  // Orient may leave the next command's hand unturned, so an old turn must not remain.
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  command = SFloatingHandCommand();
  targetObject.Reset();
}

void CUiFloatingHand::OnDestroyed() {
  // The sequence's callback holds this hand, so it must not outlive it.
  pointTween.Kill();
  sequence.Kill();
  CUiFloatingCanvasFaded::OnDestroyed();
}

// ---- manager ---------------------------------------------------------------------------------

void CUiFloatingHandManager::RegisterTemplates() {
  platform::Resources::RegisterTemplate(HandTemplatePath, [](platform::GameObject& root) {
    platform::ui::RectTransform& rect = platform::ui::EnsureRectTransform(root);
    rect.SetSizeDelta(glm::vec2(0.0f));
    root.AddComponent<platform::ui::CanvasGroup>();
    auto* hand = root.AddComponent<CUiFloatingHand>();
    hand->type = EFloatingHandType::Point;
    // The picture's fingertip sits on the hand's own point.
    platform::ui::RectTransform& picture = platform::ui::CreateUiObject("Content", &rect);
    const float size = static_cast<float>(FloatingPictures::HandSize);
    picture.SetSizeDelta(glm::vec2(size));
    // The pivot is a fraction of the picture: a tip 16 units into a 64 unit picture would give
    // 0.25.
    picture.SetPivot(glm::vec2(FloatingPictures::HandTip / size));
    auto* image = picture.gameObject().AddComponent<platform::ui::Image>();
    image->SetSprite(FloatingPictures::Hand());
    // The hand lies over the thing to be tapped and must let the tap through.
    image->raycastTarget = false;
    hand->content = &picture;
  });
}

void CUiFloatingHandManager::Build(platform::GameObject& parent) {
  platform::ui::RectTransform& root = platform::ui::CreateUiObject(ObjectName, nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* rootCanvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  rootCanvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  auto* manager = root.gameObject().AddComponent<CUiFloatingHandManager>();
  // Must be filled before Init, which makes one queue for each entry.
  manager->data.push_back(SFloatingCanvasData{HandTemplatePath, HandPoolSize});
}

void CUiFloatingHandManager::Init() {
  CCameraController* camera = CGameController::IsNull() ? nullptr : CGameController::Instance()->CameraController();
  Init(camera);
}

void CUiFloatingHandManager::Init(CCameraController* camera) {
  // Named through the base class, since a plain Init() would call this class's override and
  // recurse.
  CUiFloatingCanvasManager::Init();
  cameraController = camera;
  canvas = gameObject().GetComponentInParent<platform::ui::Canvas>();
  defaultSortingOrder = canvas != nullptr ? canvas->sortingOrder : 0;
}

CUiFloatingHand* CUiFloatingHandManager::Spawn(EFloatingHandType kind, const SFloatingHandCommand& command) {
  CUiFloatingHand* hand = Spawn(kind);
  if (hand == nullptr) return nullptr;
  hand->Init(this, command);
  // All hands share this canvas, so the latest spawn sets the order for every one: a command with
  // 300 raises them all, and a later one with 0 brings back the order read in Init.
  if (canvas != nullptr) {
    canvas->overrideSorting = true;
    canvas->sortingOrder = command.SortingOrder != 0 ? command.SortingOrder : defaultSortingOrder;
  }
  return hand;
}

}  // namespace Cobaltfern
