#pragma once
// The look shared by the game's menus: the palette and small builders for panels, labels and
// buttons, drawn with the UI's code-made sprites.

#include <string>

#include "platform/render/RenderTypes.h"

namespace platform::ui {
class Button;
class RectTransform;
class Text;
}  // namespace platform::ui

namespace Cobaltfern::MenuLook {

inline constexpr platform::Color Navy{0.118f, 0.165f, 0.267f, 1.0f};    // #1E2A44
inline constexpr platform::Color Accent{1.0f, 0.541f, 0.122f, 1.0f};    // #FF8A1F
inline constexpr platform::Color Positive{0.235f, 0.765f, 0.416f, 1.0f};  // #3CC36A
inline constexpr platform::Color Negative{0.541f, 0.580f, 0.651f, 1.0f};  // #8A94A6
inline constexpr platform::Color Dim{0.0f, 0.0f, 0.0f, 0.6f};

// A rectangle that fills its parent.
platform::ui::RectTransform& Stretched(const std::string& name, platform::ui::RectTransform& parent);
// A rectangle of `size` anchored at the parent's point `anchor` (0..1), offset by `position`.
platform::ui::RectTransform& Placed(const std::string& name, platform::ui::RectTransform& parent, glm::vec2 anchor,
                                    glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
// A rounded panel in `color`.
void AddPanel(platform::ui::RectTransform& rect, const platform::Color& color, int radius = 28);
// A centred label filling `rect`.
platform::ui::Text* AddLabel(platform::ui::RectTransform& rect, float fontSize, bool bold, bool wrap = false);
// A rounded button with a darker bottom edge and a centred label.
platform::ui::Button* MakeButton(const std::string& name, platform::ui::RectTransform& parent, glm::vec2 anchor,
                                 glm::vec2 size, glm::vec2 position, const platform::Color& color);

}  // namespace Cobaltfern::MenuLook
