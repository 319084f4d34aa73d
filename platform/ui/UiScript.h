#pragma once
// Headless scripts name UI elements by path: `ui Canvas/Panel/Button` is the centre of that
// element on screen (the first name is a root object, then children, "/"-separated), and
// `tap ui Canvas/Panel/Button` presses and releases there.

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace platform::ui {

class RectTransform;

// The active element at `path`, or null.
RectTransform* FindUiElement(std::string_view path);
// The centre of that element's rectangle on screen, with the UI laid out as it stands now.
std::optional<glm::vec2> UiElementScreenCentre(std::string_view path);
// Registers the script target `ui` and the action `tap`.
void RegisterScriptTargets();

}  // namespace platform::ui
