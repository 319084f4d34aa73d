/*
 * Builds the start-up screen and runs its progress bar. Build wires the canvas group, slider and
 * label into the component and leaves it hidden; StartLoading then shows it and steps the bar once
 * a frame towards targetValue. The routine ends only when progress reaches 1, so start-up has to
 * raise the target that far before the screen hides and OnLoadingDone is raised.
 */
#include "game/interface/CUiLoadingScreen.h"

#include <fmt/format.h>

#include "engine/core/CExtension.h"
#include "engine/core/CMath.h"
#include "game/interface/CPressCatcher.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/render/Font.h"

namespace Cobaltfern {

void CUiLoadingScreen::StartLoading() {
  // A call during a run is ignored; it does not restart the bar from zero.
  if (loadingRoutine) return;
  loadingRoutine = StartRoutine(LoadingRoutine());
}

void CUiLoadingScreen::SetFillAmount(float value) {
  fillAmount = value;
  // The cast cuts the fraction off, so 0.999 still reads 99% and 100% needs a full 1.
  label = fmt::format("{}%", static_cast<int>(value * 100.0f));
  if (slider != nullptr) slider->SetValueWithoutNotify(value);
  labelText.SetValue(label);
}

void CUiLoadingScreen::SetShown(bool state) {
  // Kept even without a canvas group, so IsShown also answers for a bare screen.
  shown = state;
  if (canvasGroup != nullptr) ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, state);
}

void CUiLoadingScreen::Build(platform::GameObject& parent) {
  using platform::ui::CreateUiObject;
  using platform::ui::RectTransform;
  RectTransform& root = CreateUiObject("LoadingScreen", nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  // While it shows, its background takes every press: nothing under it (the menus, the board)
  // sees one before the game has started. Hidden, its group lets them all through.
  root.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  auto* screen = root.gameObject().AddComponent<CUiLoadingScreen>();
  screen->canvasGroup = root.gameObject().AddComponent<platform::ui::CanvasGroup>();
  ZuvoEngine::CExtension::SetEnableCanvas(screen->canvasGroup, false);

  RectTransform& back = CreateUiObject("Background", &root);
  back.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  back.SetSizeDelta(glm::vec2(0.0f));
  back.gameObject().AddComponent<platform::ui::Image>()->SetColor(platform::Color(0.118f, 0.165f, 0.267f, 1.0f));
  back.gameObject().AddComponent<CPressCatcher>();

  RectTransform& title = CreateUiObject("Title", &root);
  title.SetAnchors(glm::vec2(0.5f, 0.6f), glm::vec2(0.5f, 0.6f));
  title.SetSizeDelta(glm::vec2(640.0f, 90.0f));
  auto* titleText = title.gameObject().AddComponent<platform::ui::Text>();
  titleText->SetFont(platform::Font::DefaultBold());
  titleText->SetFontSize(64.0f);
  titleText->alignment = platform::TextAlignment::MiddleCenter;
  titleText->SetText("COBALTFERN");

  // The bar: a rounded track with an orange fill that grows from the left.
  RectTransform& track = CreateUiObject("Bar", &root);
  track.SetAnchors(glm::vec2(0.5f, 0.3f), glm::vec2(0.5f, 0.3f));
  track.SetSizeDelta(glm::vec2(520.0f, 36.0f));
  auto* trackImage = track.gameObject().AddComponent<platform::ui::Image>();
  trackImage->SetSprite(platform::ui::Sprites::RoundedRect(18));
  trackImage->type = platform::ui::ImageType::Sliced;
  trackImage->SetColor(platform::Color(0.05f, 0.08f, 0.14f, 1.0f));
  // The track and the fill let presses through to the background, whose CPressCatcher takes them.
  trackImage->raycastTarget = false;
  RectTransform& fill = CreateUiObject("Fill", &track);
  fill.SetSizeDelta(glm::vec2(0.0f));
  auto* fillImage = fill.gameObject().AddComponent<platform::ui::Image>();
  fillImage->SetSprite(platform::ui::Sprites::RoundedRect(18));
  fillImage->type = platform::ui::ImageType::Sliced;
  fillImage->SetColor(platform::Color(1.0f, 0.541f, 0.122f, 1.0f));
  fillImage->raycastTarget = false;
  screen->slider = track.gameObject().AddComponent<platform::ui::Slider>();
  screen->slider->SetInteractable(false);  // the bar only shows progress
  screen->slider->SetFillRect(&fill);

  RectTransform& percent = CreateUiObject("Label", &root);
  percent.SetAnchors(glm::vec2(0.5f, 0.3f), glm::vec2(0.5f, 0.3f));
  // Uses the bar's anchor with a fixed offset, so the label stays 56 units below the bar at any
  // screen height.
  percent.SetAnchoredPosition(glm::vec2(0.0f, -56.0f));
  percent.SetSizeDelta(glm::vec2(300.0f, 50.0f));
  auto* percentText = percent.gameObject().AddComponent<platform::ui::Text>();
  percentText->SetFont(platform::Font::DefaultBold());
  percentText->SetFontSize(32.0f);
  percentText->alignment = platform::TextAlignment::MiddleCenter;
  screen->labelText.SetTextElement(percentText);
  // Comes last because it writes to both the slider and the label text, which must be wired by
  // now.
  screen->SetFillAmount(0.0f);
}

platform::Routine CUiLoadingScreen::LoadingRoutine() {
  SetShown(true);
  float progress = 0.0f;
  while (progress < 1.0f) {
    SetFillAmount(progress);
    // The target is the upper limit: with 0.3 the bar climbs by 0.02 a frame, then waits at 0.3
    // until the target is raised. A full run takes about 50 frames, even if the target is 1 from
    // the start.
    progress = ZuvoEngine::CMath::Clamp(progress + 0.02f, 0.0f, targetValue);
    // The target is raised from outside, so the loop must give up the frame here; otherwise it
    // would spin forever on any target below 1.
    co_await platform::EndOfFrame{};
    co_await platform::NextFrame{};
  }
  SetShown(false);
  // Cleared before the event so that a listener may call StartLoading again without being turned
  // away as already running. targetValue is not reset, so a new run heads straight for the old
  // target.
  loadingRoutine = {};
  OnLoadingDone.Invoke();
}

}  // namespace Cobaltfern
