#pragma once
// The back key (Escape on the desktop). On its release, while the screen is not blocked, the
// registered handlers are asked in turn until one takes it; then, whether or not one did, the
// exit dialog is requested with the game's quit as its exit action. The menu manager refuses that
// request while a menu is busy or the dialog is already open, so a back press on the open dialog
// only closes it. Asking for the dialog even after a handler took the key is how the game is
// meant to work.
//
// The exit dialog comes with the menus: until a dialog opener is set, the request is logged and
// the game keeps running (there is no dialog in which the player could confirm).

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace Cobaltfern {

class CGameController;
class CInputController;
enum class EInputKeyState : std::int32_t;

class CEscapeController : public platform::Component {
 public:
  class IEscapeHandler {
   public:
    virtual ~IEscapeHandler() = default;
    // True when the handler took the back key.
    virtual bool ProcessEscape() = 0;
  };

  // Opens the exit dialog; `exitAction` runs when the player confirms the exit.
  using ExitDialogOpener = std::function<void(std::function<void()> exitAction)>;

  static void RegisterTemplate();
  static constexpr const char* TemplatePath = "Gameplay/EscapeController";

  void Init(CGameController& gameController);
  void Init(CInputController* inputController);

  // Adds the handler, at the end (one already present moves there).
  void SetActiveEscapeHandler(IEscapeHandler* handler);
  void RemoveEscapeHandler(IEscapeHandler* handler);
  int HandlerCount() const { return static_cast<int>(listeners.size()); }

  void OnEscapeKeyPressed(EInputKeyState state);
  // The game root's quit: save, then leave.
  static void ExitGame();

  // Set by the menu manager once the exit dialog exists.
  void SetExitDialogOpener(ExitDialogOpener opener) { exitDialogOpener = std::move(opener); }
  int ExitRequests() const { return exitRequests; }

 protected:
  void OnDestroyed() override;

 private:
  void RequestExitDialog();

  CInputController* inputController = nullptr;
  std::vector<IEscapeHandler*> listeners;
  ExitDialogOpener exitDialogOpener;
  int exitRequests = 0;
};

}  // namespace Cobaltfern
