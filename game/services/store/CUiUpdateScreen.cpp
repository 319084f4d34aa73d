/*
 * Builds and drives a progress panel: a canvas with a dark strip, a slider as the bar and a text
 * for the sizes. Build creates the objects and connects the slider and the text to the component,
 * and Init then needs those links to reset both and hide the screen. After that UpdateProgress
 * writes the values, while StartUpdate and Release only switch the object on and off.
 */
#include "game/services/store/CUiUpdateScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

// Does not call Init, so the new screen is neither reset nor hidden until the caller does. Each
// image and the text have raycastTarget off, which lets presses through to the game below.
CUiUpdateScreen* CUiUpdateScreen::Build(platform::GameObject& parent) {
  using platform::ui::CreateUiObject;
  using platform::ui::RectTransform;
  RectTransform& root = CreateUiObject("UpdateScreen", nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  auto* screen = root.gameObject().AddComponent<CUiUpdateScreen>();

  // A dark strip near the top of the screen holding the bar and the sizes.
  RectTransform& panel = CreateUiObject("Panel", &root);
  // Equal anchors at the top centre give the panel a fixed size and tie it to the top edge, so the
  // -205 below moves it down from there.
  panel.SetAnchors(glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f));
  panel.SetAnchoredPosition(glm::vec2(0.0f, -205.0f));  // under the header and the gear
  panel.SetSizeDelta(glm::vec2(600.0f, 110.0f));
  auto* panelImage = panel.gameObject().AddComponent<platform::ui::Image>();
  panelImage->SetSprite(platform::ui::Sprites::RoundedRect(24));
  panelImage->type = platform::ui::ImageType::Sliced;
  panelImage->SetColor(platform::Color(0.05f, 0.08f, 0.14f, 0.85f));
  panelImage->raycastTarget = false;

  RectTransform& track = CreateUiObject("Bar", &panel);
  track.SetAnchors(glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, 0.5f));
  // Measured from the panel's centre. With centred pivots the bar spans 7 to 37 and the label, at
  // -26 with height 44, spans -48 to -4: they stay 11 apart and inside the panel's 55 either way.
  track.SetAnchoredPosition(glm::vec2(0.0f, 22.0f));
  track.SetSizeDelta(glm::vec2(520.0f, 30.0f));
  auto* trackImage = track.gameObject().AddComponent<platform::ui::Image>();
  trackImage->SetSprite(platform::ui::Sprites::RoundedRect(15));
  trackImage->type = platform::ui::ImageType::Sliced;
  trackImage->SetColor(platform::Color(0.16f, 0.2f, 0.3f, 1.0f));
  trackImage->raycastTarget = false;
  RectTransform& fill = CreateUiObject("Fill", &track);
  // Adds nothing to the area its anchors span; the extent of the fill is left to the slider that
  // receives it below.
  fill.SetSizeDelta(glm::vec2(0.0f));
  auto* fillImage = fill.gameObject().AddComponent<platform::ui::Image>();
  fillImage->SetSprite(platform::ui::Sprites::RoundedRect(15));
  fillImage->type = platform::ui::ImageType::Sliced;
  fillImage->SetColor(platform::Color(0.2f, 0.75f, 0.35f, 1.0f));
  fillImage->raycastTarget = false;
  auto* bar = track.gameObject().AddComponent<platform::ui::Slider>();
  bar->SetInteractable(false);  // it only shows progress
  bar->SetFillRect(&fill);
  // The component's only link to the bar; without it UpdateProgress moves nothing and SliderValue
  // gives 0.
  screen->slider = bar;

  RectTransform& sizes = CreateUiObject("Label", &panel);
  sizes.SetAnchors(glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, 0.5f));
  sizes.SetAnchoredPosition(glm::vec2(0.0f, -26.0f));
  sizes.SetSizeDelta(glm::vec2(520.0f, 44.0f));
  auto* sizesText = sizes.gameObject().AddComponent<platform::ui::Text>();
  sizesText->SetFont(platform::Font::DefaultBold());
  sizesText->SetFontSize(30.0f);
  sizesText->alignment = platform::TextAlignment::MiddleCenter;
  sizesText->raycastTarget = false;
  screen->label.SetTextElement(sizesText);
  return screen;
}

// Zero sizes make the label "0MB / 0MB", so the first showing starts from a defined state.
void CUiUpdateScreen::Init() {
  label.Init();
  UpdateProgress(0.0f, 0, 0);
  SetVisible(false);
}

// Also 0 when the slider is gone, so 0 does not prove that a bar exists.
float CUiUpdateScreen::SliderValue() const {
  const platform::ui::Slider* bar = slider.Get();
  return bar != nullptr ? bar->value() : 0.0f;
}

void CUiUpdateScreen::UpdateProgress(float progress, std::uint64_t bytesDownloaded, std::uint64_t totalBytesToDownload) {
  // Set without notifying, so progress does not look like a change made by the player. The label
  // is written even when there is no slider.
  if (platform::ui::Slider* bar = slider.Get()) bar->SetValueWithoutNotify(progress);
  label.SetValue(ConvertToMegabytes(bytesDownloaded) + " / " + ConvertToMegabytes(totalBytesToDownload));
}

std::string CUiUpdateScreen::ConvertToMegabytes(std::uint64_t bytes) {
  // Scales by 2^-20: 3670016 bytes give 3.5, then "3.50" and at last "3.5MB". Small amounts vanish
  // in the rounding: 5000 bytes show as "0MB".
  const double megabytes = static_cast<double>(bytes) * std::ldexp(1.0, -20);
  // "0.##": two decimals at most, rounded half away from zero, trailing zeros dropped.
  std::string text = fmt::format("{:.2f}", std::round(megabytes * 100.0) / 100.0);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The fixed two decimals make the loop above stop at the point: "10.00" becomes "10." and here
  // "10", never "1".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + "MB";
}

}  // namespace Cobaltfern
