#pragma once
// The connection check and its blocking screen. The game never starts the check (start-up only
// refreshes, which does nothing), so the screen stays hidden; the state machine is kept whole.

#include <string>
#include <vector>

#include "platform/core/Object.h"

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
  void Init(CConnectionValidator* pController);
  void SetState(bool state);
  // Shows the "Generic.Connecting" toast.
  void OnButtonClick();

 private:
  CConnectionValidator* controller = nullptr;
};

class CConnectionValidator : public platform::Component {
 public:
  static constexpr float Timeout = 6.0f;
  static constexpr int RequiredAttempts = 3;

  CConnectionScreen* screen = nullptr;
  std::vector<std::string> WebServers{"https://connectivitycheck.gstatic.com/generate_204"};

  void Init();
  void RefreshConnection() {}
  void ProcessConnection();
  void SetConnectionState(EConnectionState state);
  void ChangeState(EConnectionState state);
  void Release();
  bool IsConnected() const { return activeState == EConnectionState::Connected; }
  EConnectionState ActiveState() const { return activeState; }
  int FailedRequests() const { return failedRequests; }

 protected:
  void OnDestroyed() override { Release(); }

 private:
  platform::Routine CheckRoutine(std::string address);

  platform::RoutineHandle activeRoutine;
  EConnectionState activeState = EConnectionState::Connected;
  int failedRequests = 0;
};

}  // namespace Cobaltfern
