/*
 * Builds menu controls by creating child rectangles under a given parent and adding images, texts
 * and buttons to them as components. Stretched and Placed make the rectangles, AddPanel, AddLabel
 * and AddPicture each add one visible component to a rectangle that already exists, and MakeButton
 * and MakeVideoButton combine these into layered controls. Nothing is stored here: callers get
 * references or pointers to parts of the object tree.
 */
#include "game/interface/menus/MenuLook.h"

#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "engine/presentation/tween/CTween.h"
#include "engine/presentation/tween/CTweener.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "game/interface/menus/wheel/WheelSprites.h"
#include "platform/ui/Canvas.h"

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Cobaltfern::MenuLook {

using platform::ui::RectTransform;

RectTransform& Stretched(const std::string& name, RectTransform& parent) {
  RectTransform& rt = platform::ui::CreateUiObject(name, &parent);
  rt.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  // With the anchors at opposite corners, the size delta is added to the parent's size, so zero
  // keeps the rectangle as large as its parent, also after the parent is resized.
  rt.SetSizeDelta(glm::vec2(0.0f));
  rt.SetAnchoredPosition(glm::vec2(0.0f));
  return rt;
}

RectTransform& Placed(const std::string& name, RectTransform& parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position) {
  RectTransform& rt = platform::ui::CreateUiObject(name, &parent);
  // Both anchors sit on one point, so the size below is absolute and does not follow the parent.
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

void AddPanel(RectTransform& rect, const platform::Color& color, int radius) {
  auto* image = rect.gameObject().AddComponent<platform::ui::Image>();
  image->SetSprite(platform::ui::Sprites::RoundedRect(radius));
  // Sliced drawing keeps the corners at their radius however far the rectangle is stretched.
  image->type = platform::ui::ImageType::Sliced;
  image->SetColor(color);
}

platform::ui::Text* AddLabel(RectTransform& rect, float fontSize, bool bold, bool wrap) {
  auto* text = rect.gameObject().AddComponent<platform::ui::Text>();
  text->SetFont(bold ? platform::Font::DefaultBold() : platform::Font::Default());
  text->SetFontSize(fontSize);
  text->SetWordWrap(wrap);
  text->alignment = platform::TextAlignment::MiddleCenter;
  text->raycastTarget = false;
  return text;
}

platform::ui::Button* MakeButton(const std::string& name, RectTransform& parent, glm::vec2 anchor, glm::vec2 size,
                                 glm::vec2 position, const platform::Color& color) {
  RectTransform& rt = Placed(name, parent, anchor, size, position);
  // The darker bottom edge is the button's own panel; the face covers all but its lowest 4 units.
  AddPanel(rt, platform::Color(color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.0f), 20);
  RectTransform& face = Stretched("Face", rt);
  // A button 80 units high gets a face 76 high whose centre is raised by 2, so it spans 4 to 80
  // and meets the top edge.
  face.SetSizeDelta(glm::vec2(0.0f, -4.0f));
  face.SetAnchoredPosition(glm::vec2(0.0f, 2.0f));
  AddPanel(face, color, 20);
  // Presses pass through the face to the panel on the root, the object that carries the button.
  // The face is still the target graphic, so the button's state shows on it and not on the dark
  // edge.
  face.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
  auto* button = rt.gameObject().AddComponent<platform::ui::Button>();
  button->SetTargetGraphic(face.gameObject().GetComponent<platform::ui::Image>());
  RectTransform& labelRect = Stretched("Label", face);
  AddLabel(labelRect, 32.0f, true);
  return button;
}

platform::ui::Image* AddPicture(RectTransform& rect, const platform::Sprite& sprite, const platform::Color& color) {
  auto* image = rect.gameObject().AddComponent<platform::ui::Image>();
  image->SetSprite(sprite);
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

void AddMenuRootParts(platform::GameObject& root) {
  root.AddComponent<RectTransform>();
  root.AddComponent<platform::ui::CanvasGroup>();
}

void SetUpMenu(CMenuCobaltfern& menu, const char* strategy, bool blur) {
  menu.streachToFullscreen = true;
  menu.setLastSibling = true;
  menu.blurBackground = blur;
  // A strategy that fails to load adds no entry to the menu's list.
  if (auto loaded = ZuvoEngine::LoadMenuStrategy(strategy)) menu.strategies.push_back(std::move(loaded));
}

SVideoButton MakeVideoButton(const std::string& name, RectTransform& parent, glm::vec2 size, glm::vec2 position,
                             glm::vec2 iconSize, float iconX) {
  SVideoButton parts;
  parts.button = MakeButton(name, parent, glm::vec2(0.5f), size, position, Accent);
  platform::GameObject& object = parts.button->gameObject();
  // The name must stay the one MakeButton gives this child.
  parts.face = object.transform().Find("Face")->gameObject().GetComponent<RectTransform>();
  parts.label = object.GetComponentInChildren<platform::ui::Text>(true);
  RectTransform& iconRect = Placed("Icon", *parts.face, glm::vec2(0.0f, 0.5f), iconSize, glm::vec2(iconX, 0.0f));
  parts.icon = AddPicture(iconRect, WheelSprites::VideoIcon(), platform::Color(1.0f));
  parts.pulse = object.AddComponent<ZuvoEngine::CTweener>();
  // The pulse is left off here; the caller starts it through the returned parts.
  parts.pulse->autoActive = false;
  parts.pulse->tween = ZuvoEngine::LoadTween("Configs/Tweens/WheelClaimPulse");
  return parts;
}

}  // namespace Cobaltfern::MenuLook
