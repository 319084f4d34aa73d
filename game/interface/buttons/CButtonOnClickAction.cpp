#include "game/interface/buttons/CButtonOnClickAction.h"

#include "platform/core/Log.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {

void CButtonOnClickAction::AddAction(std::function<void()> action) {
  if (!initialized) Initialize();
  if (action) onClickAction.push_back(std::move(action));
}

void CButtonOnClickAction::Initialize() {
  initialized = true;
  button = gameObject().GetComponent<platform::ui::Button>();
  platform::ui::Button* b = button.Get();
  if (b == nullptr) {
    platform::Log::Error("CButtonOnClickAction on {0} has no button to listen to", gameObject().name());
    return;
  }
  clickListener = b->onClick.AddListener([this] { DoAction(); });
}

void CButtonOnClickAction::DoAction() {
  if (actionInProgress) return;
  actionInProgress = true;
  // The flag falls again however the callbacks end, so a callback that throws does not leave
  // the button dead for the rest of the session.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{actionInProgress};
  // The callbacks as they are now: one added by a callback first runs at the next click.
  const std::vector<std::function<void()>> actions = onClickAction;
  for (const auto& action : actions) action();
}

platform::ui::Button* CButtonOnClickAction::Button() const { return button.Get(); }

void CButtonOnClickAction::OnDestroyed() {
  if (platform::ui::Button* b = button.Get(); b != nullptr && clickListener != 0) b->onClick.RemoveListener(clickListener);
  clickListener = 0;
}

}  // namespace Cobaltfern
