#include "platform/ui/UiScript.h"

#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/runner/Script.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

RectTransform* FindUiElement(std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  GameObject* root = nullptr;
  for (Scene* scene : World::LoadedScenes()) {
    for (GameObject* o : scene->GetRootGameObjects()) {
      if (o->name() == rootName && o->activeInHierarchy() && !o->IsDestroyRequested()) {
        root = o;
        break;
      }
    }
    if (root != nullptr) break;
  }
  if (root == nullptr) return nullptr;
  // Each further name picks the first active child of that name (inactive namesakes are skipped).
  GameObject* target = root;
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  while (!rest.empty()) {
    const std::size_t next = rest.find('/');
    const std::string_view name = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    GameObject* found = nullptr;
    for (Transform* child : target->transform().children()) {
      GameObject& o = child->gameObject();
      if (o.name() == name && o.activeSelf() && !o.IsDestroyRequested()) {
        found = &o;
        break;
      }
    }
    if (found == nullptr) return nullptr;
    target = found;
  }
  if (!target->activeInHierarchy() || target->IsDestroyRequested()) return nullptr;
  return target->GetComponent<RectTransform>();
}

std::optional<glm::vec2> UiElementScreenCentre(std::string_view path) {
  RectTransform* rt = FindUiElement(path);
  if (rt == nullptr) return std::nullopt;
  Canvas::ForceUpdateCanvases();
  const Rect r = rt->ScreenRect();
  return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

void RegisterScriptTargets() {
  Script::RegisterTarget("ui", 1, [](const std::vector<std::string>& args) -> std::optional<glm::vec2> {
    return UiElementScreenCentre(args.at(0));
  });
  Script::RegisterAction("tap", 2, [](const std::vector<std::string>& args, std::string& error) {
    if (args[0] != "ui") {
      error = "tap expects 'ui PATH'";
      return false;
    }
    const auto point = UiElementScreenCentre(args[1]);
    if (!point) {
      error = "no active UI element at '" + args[1] + "'";
      return false;
    }
    Input::QueuePointerDown(*point);
    Input::QueuePointerUp(*point);
    return true;
  });
}

}  // namespace platform::ui
