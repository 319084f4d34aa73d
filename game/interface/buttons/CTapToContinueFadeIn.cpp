/*
 * Runs the hint's delayed fade as one tween sequence and keeps the parent menu waiting while it
 * lasts. Opening registers this hint as the menu's animation blocker, and both the completion step
 * and the kill callback release it. InitMenuPart has to find the menu before the first opening, or
 * nothing waits for the fade.
 */
#include "game/interface/buttons/CTapToContinueFadeIn.h"

#include <algorithm>

#include "engine/core/CExtension.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace Cobaltfern {

void CTapToContinueFadeIn::InitMenuPart() { parentMenu = gameObject().GetComponentInParent<CMenuCobaltfern>(); }

CMenuCobaltfern* CTapToContinueFadeIn::ParentMenu() const { return parentMenu.Get(); }

void CTapToContinueFadeIn::OnMenuOpenStart() {
  // The old fade must end before the new one starts: both block the menu under the same key, so a
  // later kill of the old one would release the new one's wait.
  FinishSequence();
  platform::ui::CanvasGroup* group = canvasGroup.Get();
  if (group == nullptr) {
    platform::Log::Error("CTapToContinueFadeIn on {0} has no canvas group", gameObject().name());
    return;
  }
  ZuvoEngine::CExtension::SetEnableCanvas(group, false);

  sequence = platform::Tweens::Sequence();
  sequence.SetUpdate(true).SetTarget(this);
  if (appendInterval) sequence.AppendInterval(std::max(0.0f, intervalDuration));
  sequence.Append(platform::Tweens::Fade(*group, 1.0f, FadeDuration));

  const platform::Ref<CTapToContinueFadeIn> self(this);
  // Kept so that the kill callback can tell its own sequence from a newer one and clears the field
  // only for its own.
  const platform::TweenHandle handle = sequence;
  sequence.OnComplete([self] {
    if (CTapToContinueFadeIn* hint = self.Get()) hint->OnSequenceComplete();
  });
  // Whatever ends the sequence, the menu stops waiting for it. The blocker is this hint's
  // address, used only as a key, so this holds even once the hint is gone.
  const void* blocker = this;
  sequence.OnKill([self, menu = parentMenu, blocker, handle] {
    if (CMenuCobaltfern* m = menu.Get()) m->SetAnimationBlocker(false, blocker);
    if (CTapToContinueFadeIn* hint = self.Get(); hint != nullptr && hint->sequence == handle) hint->sequence = {};
  });
  if (CMenuCobaltfern* menu = parentMenu.Get()) menu->SetAnimationBlocker(true, this);
}

void CTapToContinueFadeIn::OnMenuCloseEnd() { FinishSequence(); }

void CTapToContinueFadeIn::Hide(bool state) {
  // Finishing comes first because the completion step switches the hint on; the other way round, a
  // running fade would undo the hiding.
  if (state) FinishSequence();
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) ZuvoEngine::CExtension::SetEnableCanvas(group, !state);
}

void CTapToContinueFadeIn::FinishSequence() {
  // Kill with complete: the fade jumps to its end and the completion step runs first.
  platform::TweenHandle running = sequence;
  // Cleared before the kill, so the callbacks that run inside it find no current sequence.
  sequence = {};
  if (running.IsActive()) running.Kill(true);
}

void CTapToContinueFadeIn::OnSequenceComplete() {
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) ZuvoEngine::CExtension::SetEnableCanvas(group, true);
  if (CMenuCobaltfern* menu = parentMenu.Get()) menu->SetAnimationBlocker(false, this);
  sequence = {};
}

void CTapToContinueFadeIn::OnDestroyed() {
  platform::TweenHandle running = sequence;
  sequence = {};
  // Without completion the hint is not switched on while it is being destroyed; the kill callback
  // still ends the menu's wait.
  if (running.IsActive()) running.Kill(false);
  CTapToContinueBase::OnDestroyed();
}

}  // namespace Cobaltfern
