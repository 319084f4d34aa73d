/*
 * Keeps the enabled lights in a list filled and emptied by the enable and disable hooks, whose
 * front lights the frame.
 */
#include "platform/scene/Light.h"

#include <algorithm>

namespace platform {
namespace {
std::vector<Light*>& List() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

DirectionalLight Light::State() const {
  DirectionalLight light;
  light.direction = transform().forward();
  light.color = color;
  light.intensity = intensity;
  light.ambient = ambient;
  return light;
}

const Light* Light::FirstDirectional() {
  const auto& list = List();
  return list.empty() ? nullptr : list.front();
}

void Light::OnEnabled() {
  auto& list = List();
  // The search keeps a light from being listed twice; one switched off and on again goes to the
  // back.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Light::OnDisabled() {
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace platform
