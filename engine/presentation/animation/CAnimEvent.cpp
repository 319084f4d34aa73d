/*
 * Registers with the animator of its own object on creation and turns each animation event into an
 * actionEvent call.
 */
#include "engine/presentation/animation/CAnimEvent.h"

#include "platform/animation/Animator.h"

namespace ZuvoEngine {

void CAnimEvent::anim_OnEvent(int id) {
  // Stored before the event is raised, so listeners can read the id from the component they
  // receive.
  CurretnEventId = id;
  actionEvent.Invoke(this);
}

void CAnimEvent::OnCreated() {
  platform::Animator* animator = gameObject().GetComponent<platform::Animator>();
  if (animator == nullptr) return;
  const platform::Ref<CAnimEvent> self(this);
  animator->SetEventReceiver("anim_OnEvent", [self](int id) {
    if (CAnimEvent* receiver = self.Get()) receiver->anim_OnEvent(id);
  });
}

}  // namespace ZuvoEngine
