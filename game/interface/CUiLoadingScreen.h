#pragma once
// The start-up progress bar. It runs on its own towards a target that start-up raises step by
// step, hides itself when full and then raises OnLoadingDone once.

#include <string>

#include "engine/core/CEvent.h"
#include "platform/core/Object.h"

namespace Cobaltfern {

class CUiLoadingScreen : public platform::Component {
 public:
  void Init() {}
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
