/*
 * Finds UI elements by the tail of their path and works out whether a press at their centre would
 * land on them. The lookups and the tree listing share one depth-first walk over the loaded
 * scenes, which carries the names from the root down, so a path is matched against that stack
 * without climbing parents. The script commands are thin layers on top: resolve a path to exactly
 * one element, bring the canvases up to date, ray cast at the centre, then report or queue pointer
 * input. Failures travel back as text through the `why` or `error` string.
 */
#include "platform/ui/UiScript.h"

#include <fmt/format.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/runner/Script.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {
namespace {

// The views point into the caller's characters and last only as long as they do. The result is
// never empty: "a/b" gives two names, "a/" gives "a" and an empty name, and "" gives one empty
// name, so `names.back()` is valid for callers.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> names;
  while (true) {
    const std::size_t slash = path.find('/');
    names.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return names;
}

// A path names objects: no empty names ("a//b", "/a", "a/").
std::string CheckPath(const std::vector<std::string>& args) {
  // An empty return value means the path is accepted.
  for (std::string_view name : SplitPath(args.at(0))) {
    if (name.empty()) return "'" + args[0] + "' is not a path of names (an empty name)";
  }
  return {};
}

bool Usable(const GameObject& o) { return o.activeInHierarchy() && !o.IsDestroyRequested(); }

// Walks the active objects under `o`; `stack` holds the names from the scene root to `o`.
template <class Fn>
void Walk(GameObject& o, std::vector<std::string_view>& stack, Fn& visit) {
  stack.push_back(o.name());
  visit(o, stack);
  for (Transform* child : o.transform().children()) {
    GameObject& c = child->gameObject();
    // An unusable child hides its whole subtree, since the walk does not go below it.
    if (Usable(c)) Walk(c, stack, visit);
  }
  // Undoes the push above, so the next sibling sees only its own ancestors.
  stack.pop_back();
}

template <class Fn>
void WalkActive(Fn&& visit) {
  std::vector<std::string_view> stack;
  for (Scene* scene : World::LoadedScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (Usable(*root)) Walk(*root, stack, visit);
    }
  }
}

glm::vec2 Centre(const Rect& r) { return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f); }

// Kinship counts in both directions: a label inside a button may be the graphic that is hit, or
// the element may sit inside the object that is. A sibling drawn on top is neither, and counts as
// a cover.
bool InsideOrParent(const GameObject& object, const RectTransform& element) {
  return object.transform().IsChildOf(&element.transform()) || element.transform().IsChildOf(&object.transform());
}

std::string ObjectPath(const GameObject& o) {
  std::string path = o.name();
  for (const Transform* t = o.transform().parent(); t != nullptr; t = t->parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

}  // namespace

std::vector<RectTransform*> FindUiElements(std::string_view path) {
  const std::vector<std::string_view> names = SplitPath(path);
  std::vector<RectTransform*> found;
  WalkActive([&](GameObject& o, const std::vector<std::string_view>& stack) {
    // The length test comes first because the subtraction below is unsigned and would wrap for a
    // stack shorter than the path.
    if (stack.size() < names.size() || o.name() != names.back()) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Lines the path up with the end of the stack: for "B/C" against A, B, C the offset is 3 - 2
      // = 1, so B is compared with entry 1 and C with entry 2.
      if (stack[stack.size() - names.size() + i] != names[i]) return;
    }
    // Objects without a rect transform are dropped here, so a plain object with the same path does
    // not make the name ambiguous.
    if (auto* rt = o.GetComponent<RectTransform>()) found.push_back(rt);
  });
  return found;
}

RectTransform* FindUiElement(std::string_view path, std::string* why) {
  const std::vector<RectTransform*> found = FindUiElements(path);
  if (found.size() == 1) return found.front();
  if (why != nullptr) {
    if (found.empty()) {
      *why = fmt::format("no active UI element's path ends with '{}'", path);
    } else {
      std::string list;
      // Names at most four candidates; with five matches the list is four paths followed by ",
      // ...".
      for (std::size_t i = 0; i < found.size() && i < 4; ++i) list += (i > 0 ? ", " : "") + UiPath(*found[i]);
      if (found.size() > 4) list += ", ...";
      *why = fmt::format("'{}' names {} active UI elements: {}", path, found.size(), list);
    }
  }
  return nullptr;
}

std::string UiPath(const RectTransform& element) { return ObjectPath(element.gameObject()); }

std::optional<glm::vec2> UiElementScreenCentre(std::string_view path, std::string* why) {
  RectTransform* rt = FindUiElement(path, why);
  if (rt == nullptr) return std::nullopt;
  // The rectangle is read only after this update, so pending layout changes are in the centre.
  Canvas::ForceUpdateCanvases();
  return Centre(rt->ScreenRect());
}

bool TakesPresses(RectTransform& element, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return false;
  };
  EventSystem* events = EventSystem::current();
  if (events == nullptr || !events->isActiveAndEnabled()) return fail("no event system takes presses");
  Canvas::ForceUpdateCanvases();
  const glm::vec2 centre = Centre(element.ScreenRect());
  std::vector<RaycastResult> hits;
  events->RaycastAll(centre, hits);
  // The first hit is taken as the top-most one. A hit whose object is gone is treated like no hit
  // at all.
  GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
  if (top == nullptr) return fail(fmt::format("nothing at its centre ({:.0f}, {:.0f}) takes ray casts", centre.x, centre.y));
  if (!InsideOrParent(*top, element)) return fail("'" + ObjectPath(*top) + "' covers its centre");
  GameObject* handler = GetEventHandler<IPointerDownHandler>(top);
  // A click handler is looked for only when nothing handles the press itself.
  if (handler == nullptr) handler = GetEventHandler<IPointerClickHandler>(top);
  if (handler == nullptr) return fail("nothing there takes a press");
  // Only the object that handles the press is tested, and one without a `Selectable` passes.
  if (const auto* selectable = handler->GetComponent<Selectable>(); selectable != nullptr && !selectable->IsInteractable()) {
    return fail("'" + ObjectPath(*handler) + "' is not interactable");
  }
  return true;
}

void RegisterScriptTargets() {
  const Script::ArgsCheck checkPath = CheckPath;
  Script::RegisterTarget(
      "ui", 1,
      [](const std::vector<std::string>& args, std::string& why) { return UiElementScreenCentre(args.at(0), &why); },
      checkPath);
  Script::RegisterCondition(
      "ui", 1,
      [](const std::vector<std::string>& args, std::string& why) {
        RectTransform* rt = FindUiElement(args.at(0), &why);
        if (rt == nullptr) return false;
        if (!TakesPresses(*rt, &why)) {
          // The right-hand side is built before the assignment, so the reason already in `why`
          // ends up at the end of the new text.
          why = "'" + UiPath(*rt) + "' does not take presses: " + why;
          return false;
        }
        return true;
      },
      checkPath);
  Script::RegisterAction(
      "tap", 2,
      [](const std::vector<std::string>& args, std::string& error) {
        RectTransform* rt = FindUiElement(args[1], &error);
        if (rt == nullptr) return false;
        std::string why;
        if (!TakesPresses(*rt, &why)) {
          error = "'" + UiPath(*rt) + "' does not take presses now: " + why;
          return false;
        }
        // `TakesPresses` has just updated the canvases, so this is the point it ray cast. Down and
        // up are queued there in that order, to make one tap.
        const glm::vec2 point = Centre(rt->ScreenRect());
        Input::QueuePointerDown(point);
        Input::QueuePointerUp(point);
        return true;
      },
      [](const std::vector<std::string>& args) -> std::string {
        if (args.at(0) != "ui") return "expects 'ui PATH', not '" + args[0] + "'";
        // `CheckPath` reads argument 0, so the path, which is argument 1 here, is passed in a list
        // of its own.
        return CheckPath({args.at(1)});
      });
  Script::RegisterAction("ui-tree", 0, [](const std::vector<std::string>&, std::string&) {
    Canvas::ForceUpdateCanvases();
    int count = 0;
    // A separate first walk, so that the total is logged ahead of the elements.
    WalkActive([&](GameObject& o, const std::vector<std::string_view>&) {
      if (o.GetComponent<RectTransform>() != nullptr) ++count;
    });
    Log::Info("ui-tree: {} active UI elements", count);
    WalkActive([&](GameObject& o, const std::vector<std::string_view>& stack) {
      auto* rt = o.GetComponent<RectTransform>();
      if (rt == nullptr) return;
      std::string path;
      for (std::string_view name : stack) {
        if (!path.empty()) path += '/';
        path += name;
      }
      const Rect r = rt->ScreenRect();
      // Each element gets its own canvas update and ray cast through `TakesPresses`, so the cost
      // grows with the size of the tree.
      Log::Info("ui-tree: {} [{:.0f} {:.0f} {:.0f} {:.0f}] {}", path, r.x, r.y, r.width, r.height,
                TakesPresses(*rt) ? "takes presses" : "-");
    });
    return true;
  });
}

}  // namespace platform::ui
