/*
 * Enabling subscribes the component to the settings part's quality event and applies the current
 * level at once; disabling and destroying both unsubscribe. The settings pointer is fetched anew
 * through settingsSource each time, so a component enabled while that gives null stays
 * unsubscribed, and its objects untouched, until it is enabled again.
 */
#include "game/core/CQualityBasedDisabler.h"

#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace Cobaltfern {

CPlayerDataSettings* CQualityBasedDisabler::RunningGameSettings() {
  if (CGameController::IsNull()) return nullptr;
  CPlayerDataManager* data = CGameController::Instance()->PlayerDataManager();
  return data != nullptr ? &data->Settings() : nullptr;
}

bool CQualityBasedDisabler::IsShownAt(ESettingsQuality quality) const {
  return quality >= minimumQualityLevel &&
         (quality <= maximumQualityLevel || maximumQualityLevel == ESettingsQuality::None);
}

void CQualityBasedDisabler::Apply(ESettingsQuality quality) {
  const bool on = IsShownAt(quality);
  for (platform::GameObject* object : objects) {
    if (object == nullptr) {
      platform::Log::Error("Na objektu {} je null v quality disableru", gameObject().name());
      continue;
    }
    // Objects already in the wanted state are left alone, so SetActive runs only for a real
    // change.
    if (object->activeSelf() != on) object->SetActive(on);
  }
}

void CQualityBasedDisabler::OnEnabled() {
  CPlayerDataSettings* settings = settingsSource();
  if (settings == nullptr) return;
  settings->OnQualityChange.AddListener({this, &CQualityBasedDisabler::OnQualityChange});
  Apply(settings->Quality());
}

void CQualityBasedDisabler::OnDisabled() { RemoveHandler(); }

void CQualityBasedDisabler::OnDestroyed() { RemoveHandler(); }

void CQualityBasedDisabler::RemoveHandler() {
  CPlayerDataSettings* settings = settingsSource();
  if (settings == nullptr) return;
  // The object and method pair must match the one given to AddListener, as it identifies the
  // handler to remove.
  settings->OnQualityChange.RemoveListener({this, &CQualityBasedDisabler::OnQualityChange});
}

}  // namespace Cobaltfern
