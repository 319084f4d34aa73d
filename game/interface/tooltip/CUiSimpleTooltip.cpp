/*
 * Shows one toast at a time by chaining tweens. Build assembles canvas, anchor, panel and label
 * and hands the pieces to the component; Init hides them. Show starts the fade-in, whose
 * completion (OnFadedIn) starts a delayed fade-out, whose completion (OnFadedOut) switches the
 * parts off, while a separate tween lifts the panel over the same total time. OnFocus drives that
 * chain to its end.
 */
#include "game/interface/tooltip/CUiSimpleTooltip.h"

#include "engine/core/CRoutineExtension.h"
#include "engine/core/CTranslation.h"
#include "game/core/CBaseGame.h"
#include "game/interface/menus/MenuLook.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

namespace {

// The panel: a navy pill 600 units wide whose height follows the text, above the middle of the
// screen over the enemy's rows, clear of the player's rows and of the buttons.
constexpr float kPanelWidth = 600.0f;
constexpr glm::vec2 kAnchor{0.5f, 0.6f};
constexpr float kFontSize = 30.0f;

}  // namespace

void CUiSimpleTooltip::Build(platform::GameObject& parent) {
  using platform::ui::RectTransform;
  RectTransform& root = platform::ui::CreateUiObject(ObjectName, nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* rootCanvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  rootCanvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  auto* tooltip = root.gameObject().AddComponent<CUiSimpleTooltip>();

  // A fixed point that the panel moves against: Show puts the panel back at local zero and lets it
  // rise from there.
  RectTransform& anchor = MenuLook::Placed("Anchor", root, kAnchor, glm::vec2(kPanelWidth, 0.0f));
  // The 80 is only a starting height; the size fitter below replaces it with the preferred height
  // of the content.
  RectTransform& panel = MenuLook::Placed("Holder", anchor, glm::vec2(0.5f), glm::vec2(kPanelWidth, 80.0f));
  MenuLook::AddPanel(panel, platform::Color(MenuLook::Navy.r, MenuLook::Navy.g, MenuLook::Navy.b, 0.94f), 24);
  // Relies on AddPanel having put an Image on the panel.
  panel.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
  tooltip->holder = &panel;
  tooltip->holderCanvasGroup = panel.gameObject().AddComponent<platform::ui::CanvasGroup>();
  tooltip->holderCanvasGroup->blocksRaycasts = false;
  tooltip->holderCanvasGroup->interactable = false;
  auto* layout = panel.gameObject().AddComponent<platform::ui::VerticalLayoutGroup>();
  layout->padding = platform::ui::RectOffset{28, 28, 18, 18};
  layout->childAlignment = platform::ui::TextAnchor::MiddleCenter;
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  tooltip->holderLayoutGroup = layout;
  auto* fitter = panel.gameObject().AddComponent<platform::ui::ContentSizeFitter>();
  fitter->verticalFit = platform::ui::ContentSizeFitter::FitMode::PreferredSize;
  tooltip->holderSizeFitter = fitter;

  // 600 - 28 - 28 = 544, the width left between the layout's side paddings.
  RectTransform& label = MenuLook::Placed("Text", panel, glm::vec2(0.5f), glm::vec2(kPanelWidth - 56.0f, 44.0f));
  platform::ui::Text* text = MenuLook::AddLabel(label, kFontSize, true, true);
  tooltip->tooltipText.SetTextElement(text);
}

void CUiSimpleTooltip::ShowOnGameRoot(std::string_view key) {
  CUiSimpleTooltip* tooltip = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Tooltip();
  if (tooltip == nullptr) {
    platform::Log::Info("Toast: {}", key);
    return;
  }
  tooltip->ShowLocalized(key);
}

void CUiSimpleTooltip::Init() {
  canvas = gameObject().GetComponent<platform::ui::Canvas>();
  // Has to precede the first Show, which uses the total as the length of the rise. With the
  // default durations it is 2.0 + 2 * 0.4 = 2.8 seconds.
  SetTotalDuration();
  tooltipText.Init();
  showing = false;
  SetParts(false);
  if (holderCanvasGroup != nullptr) holderCanvasGroup->alpha = 0.0f;
}

void CUiSimpleTooltip::SetParts(bool state) {
  if (canvas != nullptr) canvas->SetEnabled(state);
  if (holderLayoutGroup != nullptr) holderLayoutGroup->SetEnabled(state);
  if (holderSizeFitter != nullptr) holderSizeFitter->SetEnabled(state);
}

void CUiSimpleTooltip::Show(std::string_view text) {
  platform::Log::Info("Toast: {}", text);
  SetParts(true);
  showing = true;
  // The earlier toast's tweens must go before new ones start: their callbacks would otherwise
  // begin a fade-out or switch the parts off under the new text.
  fadeTween.Kill();
  moveTween.Kill();
  if (holderCanvasGroup != nullptr) platform::Tweens::Kill(holderCanvasGroup);
  if (holder != nullptr) {
    platform::Tweens::Kill(&holder->gameObject());
    holder->transform().SetLocalPosition(glm::vec3(0.0f));
  }

  if (holderCanvasGroup != nullptr) {
    holderCanvasGroup->alpha = 0.0f;
    fadeTween = platform::Tweens::Fade(*holderCanvasGroup, 1.0f, fadeInOutDuration);
    fadeTween.SetUpdate(true).OnComplete([this] { OnFadedIn(); });
  }
  if (holder != nullptr) {
    // Spans fade-in, stay and fade-out, so the panel is still rising while it disappears.
    moveTween = platform::Tweens::LocalMove(holder->transform(), glm::vec3(0.0f, RiseHeight, 0.0f), totalDuration);
    moveTween.SetUpdate(true);
  }

  tooltipText.SetValue(text);
  // Only one rebuild may be pending; a toast that follows quickly restarts the two-frame wait for
  // its own text.
  if (rebuildRoutine) StopRoutine(rebuildRoutine);
  rebuildRoutine = {};
  // On an inactive object no rebuild is queued.
  if (gameObject().activeInHierarchy()) {
    rebuildRoutine = ZuvoEngine::CRoutineExtension::StartExtendedRoutine(*this, RebuildLayoutLater(), {});
  }
}

void CUiSimpleTooltip::ShowLocalizedFormatted(std::string_view key, fmt::format_args args) {
  std::optional<std::string> text = ZuvoEngine::CTranslation::Instance()->GetTextFormatted(key, args);
  if (!text) {
    platform::Log::Warning("CUiSimpleTooltip: no text for the key \"{}\"", key);
    Show(key);
    return;
  }
  Show(*text);
}

void CUiSimpleTooltip::OnFadedIn() {
  if (holderCanvasGroup == nullptr) return;
  // Stored in the same handle as the fade-in, so Show can kill whichever phase is running.
  fadeTween = platform::Tweens::Fade(*holderCanvasGroup, 0.0f, fadeInOutDuration);
  // By default the delay begins at 0.4 seconds, the fade-out at 2.4, and the toast ends at 2.8.
  fadeTween.SetDelay(stayDuration).SetUpdate(true).OnComplete([this] { OnFadedOut(); });
}

void CUiSimpleTooltip::OnFadedOut() {
  showing = false;
  SetParts(false);
}

platform::Routine CUiSimpleTooltip::RebuildLayoutLater() {
  co_await platform::WaitFrames{2};
  // Cleared once the wait is over, so a later Show does not try to stop a routine that has done
  // its work.
  rebuildRoutine = {};
  if (holder != nullptr) platform::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*holder);
}

void CUiSimpleTooltip::OnFocus(bool hasFocus) {
  if (!hasFocus) return;
  // Completing the fade-in starts the fade-out; that one is completed too, so a toast that was
  // showing when the player left has ended when the player is back.
  if (holderCanvasGroup != nullptr) {
    // A toast already fading out needs a single pass, and the IsTweening test then ends the loop.
    // Two passes cover the whole chain.
    for (int pass = 0; pass < 2 && platform::Tweens::IsTweening(holderCanvasGroup); ++pass) {
      platform::Tweens::Complete(holderCanvasGroup);
    }
  }
  // The rise is tweened on the panel's object and not on its canvas group, so it is completed
  // separately.
  if (holder != nullptr) platform::Tweens::Complete(&holder->gameObject());
}

}  // namespace Cobaltfern
