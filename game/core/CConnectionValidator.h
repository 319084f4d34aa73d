#pragma once
// The connection check and its blocking screen. A check is a GET of one of `WebServers`; three
// failed checks in a row show the screen (and send "NetworkConnection" Error), one that answers
// with at least one byte hides it again (Connected). The shipped game only refreshes, which
// starts nothing; with the check switched on in the settings (CConfigServer), start-up's refresh
// starts it and it repeats every `checkInterval` seconds.

#include <limits>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {

enum class EConnectionState { None = 0, Connected = 1, Error = 2 };

inline const char* EConnectionStateName(EConnectionState state) {
  switch (state) {
    case EConnectionState::Connected: return "Connected";
    case EConnectionState::Error: return "Error";
    default: return "None";
  }
}

class CConnectionValidator;

class CConnectionScreen : public platform::Component {
 public:
  static constexpr int SortingOrder = 2500;  // over the loading screen, under the toast

  // The screen's canvas under `parent` ("ConnectionScreen", its button "ButtonConnect").
  static CConnectionScreen* Build(platform::GameObject& parent);

  void Init(CConnectionValidator* pController);
  void SetState(bool state);
  bool IsShown() const { return gameObject().activeSelf(); }
  // Shows the "Generic.Connecting" toast.
  void OnButtonClick();

  platform::Ref<platform::ui::Button> button;

 protected:
  void OnDestroyed() override;

 private:
  CConnectionValidator* controller = nullptr;
};

class CConnectionValidator : public platform::Component {
 public:
  static constexpr float Timeout = 6.0f;
  static constexpr int RequiredAttempts = 3;

  // The validator's object "ConnectionValidator" with its screen, under `parent`.
  static CConnectionValidator* Build(platform::GameObject& parent);

  CConnectionScreen* screen = nullptr;
  std::vector<std::string> WebServers;
  // Seconds between the starts of two checks once checking runs.
  float checkInterval = 10.0f;

  // Takes the addresses and the interval from the settings; `Init` of the screen.
  void Init();
  // Starts checking when the settings switch the check on; otherwise nothing.
  void RefreshConnection();
  void ProcessConnection();
  void SetConnectionState(EConnectionState state);
  void ChangeState(EConnectionState state);
  void Release();
  bool IsConnected() const { return activeState == EConnectionState::Connected; }
  EConnectionState ActiveState() const { return activeState; }
  int FailedRequests() const { return failedRequests; }
  bool IsChecking() const { return static_cast<bool>(activeRoutine); }
  // Checks again every `checkInterval` seconds from now on (what the settings' switch does).
  void StartChecking();

 protected:
  void OnUpdate() override;
  void OnDestroyed() override { Release(); }

 private:
  platform::Routine CheckRoutine(std::string address);

  platform::RoutineHandle activeRoutine;
  EConnectionState activeState = EConnectionState::Connected;
  // The unscaled time the last check started.
  float lastRequestTime = std::numeric_limits<float>::lowest();
  int failedRequests = 0;
  bool repeating = false;
};

}  // namespace Cobaltfern
