#include "game/arena/input/CEscapeController.h"

#include <algorithm>

#include "game/arena/input/CInputCollisionDetection.h"
#include "game/arena/input/CInputController.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {

void CEscapeController::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath,
                                        [](platform::GameObject& root) { root.AddComponent<CEscapeController>(); });
}

void CEscapeController::Init(CGameController& gameController) { Init(gameController.InputController()); }

void CEscapeController::Init(CInputController* pInputController) {
  if (inputController != nullptr) {
    inputController->RemoveKeyListener(EInputKey::Escape, {this, &CEscapeController::OnEscapeKeyPressed});
  }
  inputController = pInputController;
  if (inputController != nullptr) {
    inputController->AddKeyListener(EInputKey::Escape, {this, &CEscapeController::OnEscapeKeyPressed});
  }
}

void CEscapeController::SetActiveEscapeHandler(IEscapeHandler* handler) {
  if (handler == nullptr) return;
  RemoveEscapeHandler(handler);
  listeners.push_back(handler);
}

void CEscapeController::RemoveEscapeHandler(IEscapeHandler* handler) {
  listeners.erase(std::remove(listeners.begin(), listeners.end(), handler), listeners.end());
}

void CEscapeController::OnEscapeKeyPressed(EInputKeyState state) {
  if (state != EInputKeyState::Up || CInputCollisionDetection::IsScreenBlocked()) return;
  // A handler may unregister while it is asked; walk a copy.
  const std::vector<IEscapeHandler*> handlers = listeners;
  for (IEscapeHandler* handler : handlers) {
    if (handler->ProcessEscape()) break;
  }
  // Whether or not a handler took the key, the exit dialog is asked for: the menu manager
  // refuses it while a menu is busy, so a back press that closed a menu stops there.
  RequestExitDialog();
}

void CEscapeController::RequestExitDialog() {
  ++exitRequests;
  if (exitDialogOpener) {
    exitDialogOpener(&CEscapeController::ExitGame);
    return;
  }
  platform::Log::Info("CEscapeController: the exit dialog is asked for (no dialog yet; the game keeps running)");
}

void CEscapeController::ExitGame() {
  if (!CBaseGame::IsNull()) CBaseGame::Instance()->QuitGame();
}

void CEscapeController::OnDestroyed() {
  if (inputController != nullptr && !CGameController::IsNull()) {
    inputController->RemoveKeyListener(EInputKey::Escape, {this, &CEscapeController::OnEscapeKeyPressed});
  }
  inputController = nullptr;
}

}  // namespace Cobaltfern
