#include "game/interface/CUiLoadingScreen.h"

#include <fmt/format.h>

#include "engine/core/CMath.h"

namespace Cobaltfern {

void CUiLoadingScreen::StartLoading() {
  if (loadingRoutine) return;
  loadingRoutine = StartRoutine(LoadingRoutine());
}

void CUiLoadingScreen::SetFillAmount(float value) {
  fillAmount = value;
  label = fmt::format("{}%", static_cast<int>(value * 100.0f));
}

void CUiLoadingScreen::SetShown(bool state) { shown = state; }

platform::Routine CUiLoadingScreen::LoadingRoutine() {
  SetShown(true);
  float progress = 0.0f;
  while (progress < 1.0f) {
    SetFillAmount(progress);
    progress = ZuvoEngine::CMath::Clamp(progress + 0.02f, 0.0f, targetValue);
    co_await platform::EndOfFrame{};
    co_await platform::NextFrame{};
  }
  SetShown(false);
  loadingRoutine = {};
  OnLoadingDone.Invoke();
}

}  // namespace Cobaltfern
