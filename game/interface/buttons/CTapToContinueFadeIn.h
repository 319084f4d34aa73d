#pragma once
// A hint that fades in a while after its menu starts opening: hidden at open start, then (after
// an optional pause) its canvas group fades to full over half a second, in unscaled time. While
// the fade runs, the menu counts as waiting for an animation (taps that would close it wait).
//
// The menu's wait ends however the fade ends: completed, finished early by a new opening or the
// menu's closing, or killed (the hint destroyed, every tween killed).

#include "game/interface/buttons/CTapToContinueBase.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class CanvasGroup;
}

namespace Cobaltfern {

class CMenuCobaltfern;

class CTapToContinueFadeIn : public CTapToContinueBase {
 public:
  static constexpr float FadeDuration = 0.5f;

  // Set by the template builder.
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  bool appendInterval = true;
  float intervalDuration = 2.0f;  // seconds before the fade, with appendInterval

  // Finds the game menu this hint belongs to.
  void InitMenuPart() override;
  // Finishes a fade still running, hides the hint and starts the fade again.
  void OnMenuOpenStart() override;
  // Finishes a fade still running.
  void OnMenuCloseEnd() override;

  // True: a running fade is finished, then the hint is switched off. False: switched on.
  void Hide(bool state);

  platform::TweenHandle Sequence() const { return sequence; }
  CMenuCobaltfern* ParentMenu() const;

 protected:
  void OnDestroyed() override;

 private:
  void FinishSequence();
  void OnSequenceComplete();

  platform::TweenHandle sequence;
  platform::Ref<CMenuCobaltfern> parentMenu;
};

}  // namespace Cobaltfern
