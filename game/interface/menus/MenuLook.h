#pragma once
// The look shared by the game's menus: the palette and small builders for panels, labels and
// buttons, drawn with the UI's code-made sprites.

#include <string>

#include "platform/core/Object.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

namespace platform::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace platform::ui

namespace ZuvoEngine {
class CTweener;
}

namespace Cobaltfern {
class CMenuCobaltfern;
}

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

// A picture filling `rect` that takes no presses.
platform::ui::Image* AddPicture(platform::ui::RectTransform& rect, const platform::Sprite& sprite,
                                const platform::Color& color);

// A menu's root: its rectangle and canvas group, then the menu stretched over the screen, put
// last among its siblings when it opens, opening with the strategy at `strategy`.
void AddMenuRootParts(platform::GameObject& root);
void SetUpMenu(CMenuCobaltfern& menu, const char* strategy, bool blur);
template <class TMenu>
TMenu* MakeMenuRoot(platform::GameObject& root, const char* strategy, bool blur) {
  AddMenuRootParts(root);
  auto* menu = root.AddComponent<TMenu>();
  SetUpMenu(*menu, strategy, blur);
  return menu;
}

// A button that plays a video for its reward: the video icon on the left of its face (`iconSize`
// at `iconX` from the left edge), its label and the pulse it plays while it waits for a press.
struct SVideoButton {
  platform::ui::Button* button = nullptr;
  platform::ui::RectTransform* face = nullptr;
  platform::ui::Text* label = nullptr;
  platform::ui::Image* icon = nullptr;
  ZuvoEngine::CTweener* pulse = nullptr;
};
SVideoButton MakeVideoButton(const std::string& name, platform::ui::RectTransform& parent, glm::vec2 size,
                             glm::vec2 position, glm::vec2 iconSize, float iconX);

}  // namespace Cobaltfern::MenuLook
