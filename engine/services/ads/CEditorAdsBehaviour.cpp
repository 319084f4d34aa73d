/*
 * Imitates an ad with panels: Show fails at once or opens the rewarded panel, and the button
 * methods report a result and close it. Handlers come from SetHandlers or Init, the later call
 * replacing the earlier, and a missing one is skipped.
 */
#include "engine/services/ads/CEditorAdsBehaviour.h"

#include <utility>

namespace ZuvoEngine {

void CEditorAdsBehaviour::SetHandlers(std::function<void(SAdFinishInfo)> onFinished, std::function<void()> onOpened,
                                      std::function<void()> onClosed) {
  onAdFinished = std::move(onFinished);
  onAdOpened = std::move(onOpened);
  onAdClosed = std::move(onClosed);
}

void CEditorAdsBehaviour::Init(std::function<void(SAdFinishInfo)> pOnAdFinished, std::function<void(EAdUnit)>,
                               std::function<void(SAdClickData)>, std::function<void()> pOnAdOpened,
                               std::function<void()> pOnAdClosed, const std::string&) {
  // The ready and clicked handlers are dropped, as nothing here raises them.
  SetHandlers(std::move(pOnAdFinished), std::move(pOnAdOpened), std::move(pOnAdClosed));
}

void CEditorAdsBehaviour::Show(EAdUnit, const std::shared_ptr<ICustomAdData>&) {
  if (testAdsFail) {
    Report({EAdPlayResult::Failed, {}});
    return;
  }
  // The amount is only a switch: 0.5 and 10 both wait kDelaySeconds.
  if (testAdDelay > 0.0f) {
    StartRoutine(ShowAfterDelay());
    return;
  }
  ShowPanel(fakeRewardedAdUi.Get());
}

platform::Routine CEditorAdsBehaviour::ShowAfterDelay() {
  co_await platform::WaitSeconds{kDelaySeconds};
  ShowPanel(fakeRewardedAdUi.Get());
}

void CEditorAdsBehaviour::ShowPanel(platform::GameObject* panel) {
  if (panel != nullptr) panel->SetActive(true);
  // Raised even without a panel, so the play counts as opened in a scene that has none.
  if (onAdOpened) onAdOpened();
}

void CEditorAdsBehaviour::HidePanel(platform::GameObject* panel) {
  if (panel != nullptr) panel->SetActive(false);
  if (onAdClosed) onAdClosed();
}

void CEditorAdsBehaviour::OnRewardedButton(EAdPlayResult result) {
  if (!testNoAdCallback) Report({result, {}});
  // Hidden after the report, so the finish handler runs before the closed one.
  HidePanel(fakeRewardedAdUi.Get());
}

void CEditorAdsBehaviour::OnInterstitialClose() { HidePanel(fakeInterestialAdUi.Get()); }

void CEditorAdsBehaviour::Report(SAdFinishInfo info) {
  if (onAdFinished) onAdFinished(std::move(info));
}

}  // namespace ZuvoEngine
