/*
 * Turns resize requests into one stored action that the next update runs before the component
 * disables itself. Opening the menu subscribes to label changes and asks for a resize; closing or
 * destruction unsubscribes. Init has to come first, since updates do nothing until it has run.
 */
#include "engine/presentation/ui/CUiResizableTextBg.h"

#include "engine/core/CMath.h"

namespace ZuvoEngine {

void CUiResizableTextBg::Init() {
  if (isInited) return;
  rectTrans = &platform::ui::EnsureRectTransform(gameObject());
  Resize();
  isInited = true;
}

void CUiResizableTextBg::Resize() {
  if (!enabled()) SetEnabled(true);
  // A newer request replaces the stored action, so several in one frame cost one resize.
  if (isAwaked) mainThreadAction = [this] { ResizeNow(); };
}

void CUiResizableTextBg::OnUpdate() {
  if (!isInited) return;
  if (mainThreadAction) {
    const std::function<void()> action = std::move(mainThreadAction);
    // A moved-from function has no guaranteed state, so it is emptied explicitly.
    mainThreadAction = nullptr;
    action();
  }
  SetEnabled(false);
}

void CUiResizableTextBg::ResizeNow() {
  platform::ui::Text* label = targetText.Get();
  platform::ui::RectTransform* rect = rectTrans.Get();
  if (label == nullptr || rect == nullptr) return;
  const float preferredWidth = label->preferredWidth();
  // An unused maximum becomes the preferred width itself, which caps nothing. Preferred 500 with a
  // maximum of 300 gives 300, and padding of 20 makes the background 320.
  const float w = CMath::Clamp(preferredWidth, useMinSize ? minSize.x : 0.0f, useMaxSize ? maxSize.x : preferredWidth);
  // The height at the width the label gets, so a capped width wraps into lines that still fit.
  const float preferredHeight = label->PreferredHeightFor(w);
  const float h = CMath::Clamp(preferredHeight, useMinSize ? minSize.y : 0.0f, useMaxSize ? maxSize.y : preferredHeight);
  rect->SetSizeWithCurrentAnchors(platform::ui::Axis::Horizontal, w + padding.x);
  rect->SetSizeWithCurrentAnchors(platform::ui::Axis::Vertical, h + padding.y);
}

void CUiResizableTextBg::OnMenuOpenStart() {
  RegisterTextChangedEvent(true);
  Resize();
}

void CUiResizableTextBg::RegisterTextChangedEvent(bool state) {
  // A second subscription would overwrite the listener id, leaving the first impossible to remove.
  if (state == textChangeEventRegistered) return;
  textChangeEventRegistered = state;
  platform::ui::UiEvent<platform::ui::Text*>& changed = platform::ui::Text::textChanged();
  if (state) {
    textChangedListener = changed.AddListener([this](platform::ui::Text* text) {
      // The event is shared by all labels, so other labels' changes are filtered out.
      if (text != nullptr && text == targetText.Get()) Resize();
    });
  } else {
    changed.RemoveListener(textChangedListener);
    textChangedListener = 0;
  }
}

void CUiResizableTextBg::OnDestroyed() {
  mainThreadAction = nullptr;
  // The listener captures this object and must not outlive it.
  RegisterTextChangedEvent(false);
}

}  // namespace ZuvoEngine
