/*
 * Keeps the list of enabled mesh renderers that All hands out, in the order they were enabled.
 */
#include "platform/scene/MeshRenderer.h"

#include <algorithm>

namespace platform {
namespace {
std::vector<MeshRenderer*>& List() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() { return List(); }

void MeshRenderer::OnEnabled() {
  auto& list = List();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void MeshRenderer::OnDisabled() {
  auto& list = List();
  // Erasing keeps the others' order, and a renderer not in the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace platform
