#include "engine/core/CExtension.h"

#include "platform/core/Log.h"

namespace ZuvoEngine {

namespace {
std::vector<platform::Component*> MakeTempComponents() {
  std::vector<platform::Component*> list;
  list.reserve(1);
  return list;
}
}  // namespace

std::vector<platform::Component*> CExtension::tempComponents = MakeTempComponents();

void CExtension::SetActiveBehaviour(platform::Component* component, bool state) {
  if (component == nullptr) {
    platform::Log::Error("SetActiveBehaviour was given no component");
    return;
  }
  if (component->enabled() != state) component->SetEnabled(state);
}

void CExtension::SetActiveObject(platform::GameObject* object, bool state) {
  if (object == nullptr) {
    platform::Log::Error("SetActiveObject was given no object");
    return;
  }
  if (object->activeSelf() != state) object->SetActive(state);
}

}  // namespace ZuvoEngine
