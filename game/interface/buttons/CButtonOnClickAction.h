#pragma once
// The click dispatcher of the game's buttons: every callback added runs, in order, on a click of
// the button on its own object. A click that arrives while the callbacks run (a callback that
// presses the same button again) is ignored.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {
class Button;
}

namespace Cobaltfern {

class CButtonOnClickAction : public platform::Component {
 public:
  // The first call wires the button's click to DoAction; `action` runs on every click from then on.
  void AddAction(std::function<void()> action);
  // Runs every added callback in order, unless they are already running.
  void DoAction();

  // The button on this object (none before the first AddAction, or when the object has none).
  platform::ui::Button* Button() const;
  bool ActionInProgress() const { return actionInProgress; }
  std::size_t ActionCount() const { return onClickAction.size(); }

 protected:
  void OnDestroyed() override;

 private:
  void Initialize();

  platform::Ref<platform::ui::Button> button;
  bool initialized = false;
  bool actionInProgress = false;
  std::vector<std::function<void()>> onClickAction;
  platform::ui::ListenerId clickListener = 0;
};

}  // namespace Cobaltfern
