#pragma once
// Scripts name UI elements by path: `ui MenuBasicDialog/ButtonPositive` is the centre of the one
// active element whose path (its object's name and its parents' up to a scene root, "/"-separated)
// ends with those names; a full path from the root is the special case that names them all. No
// match, or more than one, is a failure that says so.
//
// Script events: `tap ui PATH` presses and releases there, and fails when a press there would not
// reach the element (not there, covered, not interactable); `wait-for ui PATH [MAX_FRAMES]`
// holds the script until the element is there and takes presses; `ui-tree` logs every active UI
// element with its screen rectangle and whether it takes presses.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace platform::ui {

class RectTransform;

// Every active UI element (an active object with a rect transform) whose path ends with `path`.
std::vector<RectTransform*> FindUiElements(std::string_view path);
// The one active element that `path` names, or null with `why` (none, or several) set.
RectTransform* FindUiElement(std::string_view path, std::string* why = nullptr);
// The element's path from its scene root: "Canvas/MenuBasicDialog/ButtonPositive".
std::string UiPath(const RectTransform& element);
// The centre of that element's rectangle on screen, with the UI laid out as it stands now.
std::optional<glm::vec2> UiElementScreenCentre(std::string_view path, std::string* why = nullptr);
// Would a press at the centre of `element` reach it now? The top-most graphic there must be the
// element, inside it or one of its parents, something there must take the press, and a button
// that takes it must be interactable. When not, `why` says what is in the way.
bool TakesPresses(RectTransform& element, std::string* why = nullptr);
// Registers the script target `ui`, the condition `ui` for `wait-for`, and the actions `tap` and
// `ui-tree`.
void RegisterScriptTargets();

}  // namespace platform::ui
