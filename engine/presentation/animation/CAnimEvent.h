#pragma once
// Forwards the animation events of its object's animator: a clip calls anim_OnEvent with an int,
// which is kept in CurretnEventId and raised with this component through actionEvent.

#include "engine/core/CEvent.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CAnimEvent : public platform::Component {
 public:
  CEvent<CAnimEvent*> actionEvent;
  int CurretnEventId = 0;

  void anim_OnEvent(int id);

 protected:
  // Registers with the animator on the same object (animation events reach methods by name).
  void OnCreated() override;
};

}  // namespace ZuvoEngine
