/*
 * At start the button records the colour and material of its images and texts, and those records
 * are what SetInteractable later restores. Enabling and interactability both walk the same two
 * lists, then pass the flag to the platform class and last to a virtual hook, so a subclass reacts
 * when everything is already updated. Pointer handling is separate and tracks only the left
 * button.
 */
#include "engine/presentation/ui/CButton.h"

namespace ZuvoEngine {

void CButton::OnStart() {
  platform::ui::Button::OnStart();
  imageDatas.clear();
  textDatas.clear();
  platform::GameObject& self = gameObject();
  if (auto* own = self.GetComponent<platform::ui::Image>()) imageDatas.emplace_back(own);
  // The button's own image is already in the list, so the search runs from each child to avoid
  // listing it twice.
  std::vector<platform::ui::Image*> images;
  for (platform::Transform* child : self.transform().children()) {
    child->gameObject().GetComponentsInChildren<platform::ui::Image>(images);
  }
  for (platform::ui::Image* image : images) imageDatas.emplace_back(image);
  std::vector<platform::ui::PlainText*> texts;
  self.GetComponentsInChildren<platform::ui::PlainText>(texts);
  for (platform::ui::PlainText* text : texts) textDatas.emplace_back(text);
  // Calls made before the start found empty lists and changed only the flags; this applies those
  // flags to the captured elements. It must follow the capture, or the disabled look would be
  // recorded as the default.
  SetEnabled(enabled());
  SetInteractable(interactable());
}

void CButton::SetEnabled(bool state) {
  for (const SImageData& data : imageDatas) {
    // The references are looked up on each use, and an element that no longer resolves is skipped.
    if (platform::ui::Image* image = data.Image.Get()) image->SetEnabled(state);
  }
  for (const STextData& data : textDatas) {
    if (platform::ui::PlainText* text = data.Text.Get()) text->SetEnabled(state);
  }
  platform::Component::SetEnabled(state);
  OnSetEnabled(state);
}

bool CButton::Ignored(const platform::GameObject& object) const {
  for (const auto& ignored : ignoreObjOnDisable) {
    if (ignored.Get() == &object) return true;
  }
  return false;
}

void CButton::SetInteractable(bool state) {
  const platform::Color& disabledColor = colors().disabledColor;
  for (const SImageData& data : imageDatas) {
    platform::ui::Image* image = data.Image.Get();
    // Ignored objects are skipped in both directions, so a colour set on them elsewhere is not
    // overwritten when the button becomes usable again.
    if (image == nullptr || Ignored(image->gameObject())) continue;
    image->SetColor(state ? data.DefaultColor : disabledColor);
    image->SetMaterial(state ? data.DefaultMaterial : disabledMaterial);
  }
  for (const STextData& data : textDatas) {
    platform::ui::PlainText* text = data.Text.Get();
    if (text == nullptr || Ignored(text->gameObject())) continue;
    text->SetColor(state ? data.DefaultColor : disabledColor);
    text->SetMaterial(state ? data.DefaultMaterial : disabledMaterial);
  }
  platform::ui::Button::SetInteractable(state);
  OnSetInteractable(state);
}

void CButton::OnPointerDown(platform::ui::PointerEventData& eventData) {
  platform::ui::Button::OnPointerDown(eventData);
  if (eventData.button != platform::ui::PointerButton::Left) return;
  isPointerDown = true;
  if (OnPointerDownAction) OnPointerDownAction();
}

void CButton::OnPointerUp(platform::ui::PointerEventData& eventData) {
  platform::ui::Button::OnPointerUp(eventData);
  if (eventData.button != platform::ui::PointerButton::Left) return;
  isPointerDown = false;
}

}  // namespace ZuvoEngine
