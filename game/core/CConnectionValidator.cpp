#include "game/core/CConnectionValidator.h"

#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/services/CAnalytics.h"

#include "platform/core/Log.h"

namespace Cobaltfern {

void CConnectionScreen::Init(CConnectionValidator* pController) {
  controller = pController;
  SetState(false);
}

void CConnectionScreen::SetState(bool state) { gameObject().SetActive(state); }

void CConnectionScreen::OnButtonClick() { CUiSimpleTooltip::ShowOnGameRoot("Generic.Connecting"); }

void CConnectionValidator::Init() {
  if (screen != nullptr) screen->Init(this);
  failedRequests = 0;
}

void CConnectionValidator::ProcessConnection() {
  Release();
  if (WebServers.empty()) return;
  const std::string address = WebServers[static_cast<std::size_t>(failedRequests) % WebServers.size()];
  activeRoutine = StartRoutine(CheckRoutine(address));
}

platform::Routine CConnectionValidator::CheckRoutine(std::string address) {
  // This build has no web client: a check can only time out, which is what a phone without a
  // network sees.
  platform::Log::Warning("Connection check of {}: no web client in this build", address);
  co_await platform::WaitRealSeconds{Timeout};
  if (activeState != EConnectionState::Error) {
    ++failedRequests;
    if (failedRequests >= RequiredAttempts) ChangeState(EConnectionState::Error);
  }
  activeRoutine = {};
}

void CConnectionValidator::SetConnectionState(EConnectionState state) {
  if (state == activeState) return;
  if (state == EConnectionState::Error) {
    ++failedRequests;
    if (failedRequests >= RequiredAttempts) ChangeState(EConnectionState::Error);
  } else if (state == EConnectionState::Connected) {
    failedRequests = 0;
    ChangeState(EConnectionState::Connected);
  } else if (failedRequests >= RequiredAttempts) {
    ChangeState(state);
  }
}

void CConnectionValidator::ChangeState(EConnectionState state) {
  activeState = state;
  CAnalytics::NetworkConnection(std::string_view(EConnectionStateName(state)));
  if (screen != nullptr) screen->SetState(state != EConnectionState::Connected);
}

void CConnectionValidator::Release() {
  if (activeRoutine) StopRoutine(activeRoutine);
  activeRoutine = {};
}

}  // namespace Cobaltfern
