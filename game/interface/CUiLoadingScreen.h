#pragma once
// The start-up progress bar. It runs on its own towards a target that start-up raises step by
// step, hides itself when full and then raises OnLoadingDone once.

#include <string>

#include "engine/core/CEvent.h"
#include "engine/presentation/ui/CUiText.h"
#include "platform/core/Object.h"

namespace platform::ui {
class CanvasGroup;
class Slider;
class Text;
}  // namespace platform::ui

namespace Cobaltfern {

class CUiLoadingScreen : public platform::Component {
 public:
  // Builds the screen (its canvas, bar and label) as a child of the game root.
  static void Build(platform::GameObject& parent);
  // Over everything: it covers the screen while the game starts.
  static constexpr int SortingOrder = 2000;

  // Set by the template; a screen without them still runs its bar (headless tests make one bare).
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  platform::ui::Slider* slider = nullptr;
  // The percentage label.
  ZuvoEngine::CUiText labelText;

  void Init() { labelText.Init(); }
  // Starts the bar's routine unless one is running.
  void StartLoading();
  void SetTargetLoadingValue(float value) { targetValue = value; }
  // The bar's value and its label ("30%").
  void SetFillAmount(float value);

  float targetValue = 0.0f;
  float FillAmount() const { return fillAmount; }
  const std::string& Label() const { return label; }
  bool IsShown() const { return shown; }

  ZuvoEngine::CEvent<> OnLoadingDone;

 protected:
  void OnDestroyed() override { OnLoadingDone.RemoveAllListeners(); }

 private:
  platform::Routine LoadingRoutine();
  void SetShown(bool state);

  platform::RoutineHandle loadingRoutine;
  float fillAmount = 0.0f;
  std::string label;
  bool shown = false;
};

}  // namespace Cobaltfern
