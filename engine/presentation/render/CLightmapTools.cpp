/*
 * Switches and moves scene objects for a lightmap bake and restores them afterwards. One component
 * derives its active state from the baking flag alone; the other remembers the original state in
 * optionals, which SetState fills and Revert empties.
 */
#include "engine/presentation/render/CLightmapTools.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace ZuvoEngine {

// The configuration has no per-instance fields, so nothing is read from the JSON.
void from_json(const nlohmann::json&, CConfigLightmapping&) {}

void CLightmappDisable::SetState(bool baking) {
  platform::GameObject& object = gameObject();
  const bool wasActive = object.activeSelf();
  switch (StateForLightmapping) {
    case ELightmappState::Enable:
      if (object.activeSelf() != baking) object.SetActive(baking);
      break;
    case ELightmappState::Disable:
      // The wanted state is the opposite of `baking`, so equality means a switch is due.
      if (object.activeSelf() == baking) object.SetActive(!baking);
      break;
    case ELightmappState::None:
      platform::Log::Info("U objektu({}) neni nastaven spravne parametr na komponente CLightmappDisable",
                          object.name());
      return;
  }
  if (!baking && object.activeSelf() != wasActive) {
    platform::Log::Info("CLightmappDisable object set to oposite state");
  }
}

void CLightMapSettings::SetState(int counter) {
  platform::GameObject& object = gameObject();
  // Stored only when empty, so repeated calls keep the state from before the first one.
  if (!prevActive) prevActive = object.activeSelf();
  object.SetActive(true);
  if (director != nullptr) {
    director->Play();
    director->Pause();
    director->SetTime(0.0);
    platform::Log::Warning("Objekt: {} obsahuje PlayableDirector komponentu", object.name());
  }
  glm::vec3 position = transform().position();
  if (!prevPositionY) prevPositionY = position.y;
  // With the automatic height, counter 3 gives 3 x 200 = 600; x and z stay as they are.
  position.y = automaticSetYValue ? static_cast<float>(counter) * CConfigLightmapping::C_INCRESING_Y_VALUE : yValue;
  transform().SetPosition(position);
}

void CLightMapSettings::Revert() {
  bool changed = false;
  if (prevActive) {
    changed = gameObject().activeSelf() != *prevActive;
    gameObject().SetActive(*prevActive);
    // Emptying the optional makes a second Revert do nothing and lets the next SetState record
    // afresh.
    prevActive.reset();
  }
  if (prevPositionY) {
    glm::vec3 position = transform().position();
    position.y = *prevPositionY;
    transform().SetPosition(position);
    prevPositionY.reset();
    changed = true;
  }
  if (changed) platform::Log::Info("CLightMapSettings reverted");
}

}  // namespace ZuvoEngine
