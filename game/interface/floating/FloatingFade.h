#pragma once
// What every concrete floating canvas shares: its rectangle and canvas group, cached when it is
// made (hidden at once: alpha 0, not interactable, not blocking rays), and its show and hide: the
// running fade stops, the group's alpha goes to 1 or 0 over FadeDuration, and at the end the group
// is fully on (alpha 1, interactable, blocking rays) or fully off.
//
// The fade's callback holds the canvas alone, so starting a fade allocates nothing once the tween
// pool has room.

#include <glm/vec3.hpp>

#include "engine/core/CExtension.h"
#include "game/arena/camera/CCameraController.h"
#include "game/interface/floating/CUiFloatingCanvas.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

namespace FloatingFade {
inline constexpr float FadeDuration = 0.3f;

// The screen point (pixels, origin bottom-left) of a world point through the game camera; the
// origin without a camera.
inline glm::vec3 ScreenPoint(const CCameraController* camera, const glm::vec3& world) {
  if (camera == nullptr) return glm::vec3(0.0f);
  const glm::vec3 point = camera->ConvertWorldToScreen(world);
  return {point.x, point.y, 0.0f};
}
}  // namespace FloatingFade

template <class TKind>
class CUiFloatingCanvasFaded : public CUiFloatingCanvas<TKind> {
 public:
  void InitObject(int index) override {
    CUiFloatingCanvas<TKind>::InitObject(index);
    rectTransform = this->gameObject().template GetComponent<platform::ui::RectTransform>();
    canvasGroup = this->gameObject().template GetComponent<platform::ui::CanvasGroup>();
    if (canvasGroup != nullptr) ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, false);
  }

  platform::ui::RectTransform* RectTransform() const { return rectTransform; }
  platform::ui::CanvasGroup* CanvasGroup() const { return canvasGroup; }
  float Alpha() const { return canvasGroup != nullptr ? canvasGroup->alpha : 0.0f; }
  // Shown or fading in.
  bool IsShowing() const { return fadeShow; }
  bool IsDrawn() const override { return fadeShow || Alpha() > 0.0f; }

 protected:
  // `unscaled`: the fade runs in real time.
  void Fade(bool show, bool unscaled = false) {
    fadeTween.Kill();
    fadeShow = show;
    if (canvasGroup == nullptr) {
      OnFadeEnded(show);
      return;
    }
    fadeTween = platform::Tweens::Fade(*canvasGroup, show ? 1.0f : 0.0f, FloatingFade::FadeDuration);
    fadeTween.SetUpdate(unscaled).OnComplete([this] {
      ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, fadeShow);
      OnFadeEnded(fadeShow);
    });
  }
  // A fade ran to its end (not when another one stopped it).
  virtual void OnFadeEnded(bool /*shown*/) {}

  void OnDestroyed() override { fadeTween.Kill(); }

  platform::ui::RectTransform* rectTransform = nullptr;
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  platform::TweenHandle fadeTween;
  bool fadeShow = false;
};

}  // namespace Cobaltfern
