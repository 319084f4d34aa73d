#pragma once
// The start-up sequence: from the first scene to the playable Arena. One asynchronous flow on
// the main thread, started when the starter component starts.

#include "game/core/EnumTable.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace Cobaltfern {

// Start-up funnel marks, each sent once per installation.
#define COBALTFERN_ETECHNICALFLOW(X)                                                                   \
  X(None, 0) X(Start, 1) X(BaseGame, 2) X(Firebase, 3) X(InAppUpdate, 5) X(RemoteConfig, 6) X(NewVersion, 7) \
      X(GameController, 8) X(Singular, 9) X(AdsManager, 10) X(Done, 100)
COBALTFERN_ENUM(ETechnicalFlow, COBALTFERN_ETECHNICALFLOW)

class CConsentRequest;

class CGameStarter : public platform::Component {
 public:
  CConsentRequest* consentRequest = nullptr;

  void CreateBaseGame();
  void CreateGameController();
  // The flow; nobody awaits it.
  platform::Task<void> StartGame();

  // Registers the first scene ("Start") that holds the starter.
  static void RegisterScene();

 protected:
  void OnStart() override;

 private:
  static void Bar(float target);
  platform::Task<void> flow;
};

}  // namespace Cobaltfern
