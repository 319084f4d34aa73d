// The settings menu's object template: a dimmed board, a navy panel with the title and a close
// button, and one row per setting. Every pressable object is a direct child of the menu, so a
// script names it as MenuSettings/<name>.

#include <string>

#include "engine/core/CTextTranslation.h"
#include "engine/presentation/menu/CMenuParts.h"
#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/buttons/CSliderSelectable.h"
#include "game/interface/buttons/CUiSlider.h"
#include "game/interface/buttons/CUiSliderClickArea.h"
#include "game/interface/buttons/CUiSliderUpdateVisual.h"
#include "game/interface/menus/CMenuTryCloseOnClick.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/settings/CMenuSettings.h"
#include "game/interface/menus/settings/CMenuSettingsBatterySaver.h"
#include "game/interface/menus/settings/CMenuSettingsFps.h"
#include "game/interface/menus/settings/CMenuSettingsQuality.h"
#include "game/interface/menus/settings/CMenuSettingsRateUs.h"
#include "game/interface/menus/settings/CMenuSettingsSounds.h"
#include "platform/core/Resources.h"
#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;
using namespace MenuLook;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kPanelSize{660.0f, 960.0f};
constexpr float kCaptionX = -160.0f;
constexpr glm::vec2 kCaptionSize{280.0f, 96.0f};
constexpr float kControlX = 160.0f;
constexpr float kRowStep = 120.0f;
constexpr float kFirstRowY = 270.0f;

float RowY(int row) { return kFirstRowY - kRowStep * static_cast<float>(row); }

// A label showing the text of `key` in the current language.
platform::ui::Text* AddLocalizedLabel(RectTransform& rect, const std::string& key, float fontSize, bool bold) {
  platform::ui::Text* text = AddLabel(rect, fontSize, bold);
  rect.gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey(key);
  return text;
}

// A row's caption, left-aligned.
platform::ui::Text* AddCaption(RectTransform& rect, const std::string& key) {
  platform::ui::Text* text = AddLocalizedLabel(rect, key, 32.0f, false);
  text->alignment = platform::TextAlignment::MiddleLeft;
  return text;
}

// A caption that flips `slider` when tapped (an invisible press area with the caption in it).
void MakeSwitchCaption(const std::string& name, RectTransform& menu, float y, const std::string& key, CUiSlider& slider) {
  RectTransform& area = Placed(name, menu, kCentre, kCaptionSize, glm::vec2(kCaptionX, y));
  area.gameObject().AddComponent<platform::ui::Image>()->SetColor(platform::Color(1.0f, 1.0f, 1.0f, 0.0f));
  area.gameObject().AddComponent<platform::ui::Button>()->transition = platform::ui::Selectable::Transition::None;
  area.gameObject().AddComponent<CButtonOnClickAction>();
  slider.clickArea = area.gameObject().AddComponent<CUiSliderClickArea>();
  AddCaption(Stretched("Label", area), key);
}

// One state of a switch: its word and the knob at its end of the track. The switch shows the
// one of its two states it is in.
platform::ui::Text* MakeSwitchState(const std::string& name, RectTransform& track, const std::string& key, bool on) {
  const float side = on ? 1.0f : -1.0f;
  RectTransform& word = Placed(name, track, kCentre, glm::vec2(84.0f, 60.0f), glm::vec2(-24.0f * side, 0.0f));
  platform::ui::Text* text = AddLocalizedLabel(word, key, 24.0f, true);
  RectTransform& knob = Placed("Knob", word, kCentre, glm::vec2(52.0f), glm::vec2(70.0f * side, 0.0f));
  auto* image = knob.gameObject().AddComponent<platform::ui::Image>();
  image->SetSprite(platform::ui::Sprites::Circle(128));
  image->raycastTarget = false;
  return text;
}

// An on/off switch: a track in grey (off) or green (on) with the knob at that end. It has no
// handle to drag, so a press never moves it and every tap flips it.
CUiSlider& MakeSwitch(const std::string& name, RectTransform& menu, float y) {
  RectTransform& rt = Placed(name, menu, kCentre, glm::vec2(150.0f, 64.0f), glm::vec2(kControlX + 80.0f, y));
  platform::GameObject& go = rt.gameObject();
  auto* track = go.AddComponent<platform::ui::Image>();
  track->SetSprite(platform::ui::Sprites::RoundedRect(32));
  track->type = platform::ui::ImageType::Sliced;
  go.AddComponent<CSliderSelectable>();
  auto* looks = go.AddComponent<ZuvoEngine::CMultiImageBase>();
  looks->sprites = {platform::ui::Sprites::RoundedRect(32), platform::ui::Sprites::RoundedRect(32)};
  looks->switchTints = true;
  looks->tints = {Negative, Positive};
  looks->Init();
  auto* slider = go.AddComponent<CUiSlider>();
  slider->enabledText.SetTextElement(MakeSwitchState("On", rt, "Generic.On", true));
  slider->disabledText.SetTextElement(MakeSwitchState("Off", rt, "Generic.Off", false));
  auto* visual = go.AddComponent<CUiSliderUpdateVisual>();
  visual->slider = slider;
  visual->multiImage = looks;
  return *slider;
}

// An arrow of a chooser: white face tinted by the chooser (enabled or disabled colour).
platform::ui::Image* MakeArrow(const std::string& name, RectTransform& menu, glm::vec2 position, const char* glyph,
                               platform::Ref<CButtonOnClickAction>& action) {
  platform::ui::Button* button = MakeButton(name, menu, kCentre, glm::vec2(72.0f), position, platform::Color(1.0f));
  platform::GameObject& go = button->gameObject();
  // The chooser decides when its arrows take presses (not the menu's animations).
  go.AddComponent<ZuvoEngine::CUiSubmenuSkipAutoInteractableButtonBehaviour>();
  go.GetComponent<platform::ui::Image>()->SetColor(platform::Color(0.0f, 0.0f, 0.0f, 0.35f));
  action = go.AddComponent<CButtonOnClickAction>();
  if (auto* label = go.GetComponentInChildren<platform::ui::Text>(true)) {
    label->SetText(glyph);
    label->SetFontSize(30.0f);
  }
  return static_cast<platform::ui::Image*>(button->targetGraphic());
}

// A chooser row: caption, left arrow, the chosen value, right arrow.
void MakeChooser(CMenuSettingsArrowSelectionBase& part, const std::string& prefix, RectTransform& menu, float y,
                 const std::string& captionKey) {
  AddCaption(Placed("Caption" + prefix, menu, kCentre, kCaptionSize, glm::vec2(kCaptionX, y)), captionKey);
  part.leftArrowImage.Init(MakeArrow(prefix + "Left", menu, glm::vec2(kControlX - 120.0f, y), "\u25C0", part.leftArrow));
  platform::ui::Text* value =
      AddLabel(Placed(prefix + "Label", menu, kCentre, glm::vec2(168.0f, 72.0f), glm::vec2(kControlX, y)), 30.0f, true);
  part.text.SetTextElement(value);
  part.rightArrowImage.Init(MakeArrow(prefix + "Right", menu, glm::vec2(kControlX + 120.0f, y), "\u25B6", part.rightArrow));
  part.enabledArrowColor = Accent;
  part.disabledArrowColor = Negative;
}

}  // namespace

void CMenuSettings::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    auto& rt = *root.AddComponent<RectTransform>();
    root.AddComponent<platform::ui::CanvasGroup>();
    auto* menu = root.AddComponent<CMenuSettings>();
    menu->streachToFullscreen = true;
    menu->setLastSibling = true;
    menu->blurBackground = true;
    if (auto strategy = ZuvoEngine::LoadMenuStrategy("Configs/MenuStrategies/ScaleBlend")) {
      menu->strategies.push_back(std::move(strategy));
    }
    // The parts sit on the menu itself, so they are set up before the switches' pictures below
    // them and those show the saved values at once.
    auto* quality = root.AddComponent<CMenuSettingsQuality>();
    auto* fps = root.AddComponent<CMenuSettingsFps>();
    auto* batterySaver = root.AddComponent<CMenuSettingsBatterySaver>();
    auto* sounds = root.AddComponent<CMenuSettingsSounds>();
    auto* rateUs = root.AddComponent<CMenuSettingsRateUs>();

    // The dimmed board takes the presses meant for it; a tap there closes the menu.
    Stretched("Dim", rt).gameObject().AddComponent<platform::ui::Image>()->SetColor(Dim);
    RectTransform& panel = Placed("Panel", rt, kCentre, kPanelSize);
    AddPanel(panel, Navy);
    panel.gameObject().AddComponent<CMenuTryCloseOnClick>()->menuToClose = EMenuId::Settings;

    AddLocalizedLabel(Placed("Title", rt, kCentre, glm::vec2(400.0f, 90.0f), glm::vec2(0.0f, 405.0f)),
                      "Menu.Settings.Title", 48.0f, true);
    platform::ui::Button* close =
        MakeButton("ButtonClose", rt, kCentre, glm::vec2(80.0f), glm::vec2(260.0f, 410.0f), Negative);
    if (auto* label = close->gameObject().GetComponentInChildren<platform::ui::Text>(true)) label->SetText("\u2715");
    close->gameObject().AddComponent<CButtonOnClickAction>()->AddAction([self = platform::Ref<CMenuSettings>(menu)] {
      if (CMenuSettings* settings = self.Get()) settings->QueuCloseThisMenu();
    });

    CUiSlider& sound = MakeSwitch("SliderSound", rt, RowY(0));
    MakeSwitchCaption("CaptionSound", rt, RowY(0), "Menu.Settings.Sound", sound);
    CUiSlider& music = MakeSwitch("SliderMusic", rt, RowY(1));
    MakeSwitchCaption("CaptionMusic", rt, RowY(1), "Menu.Settings.Music", music);
    sounds->soundSlider = &sound;
    sounds->musicSlider = &music;

    MakeChooser(*quality, "Quality", rt, RowY(2), "Menu.Settings.Quality");
    MakeChooser(*fps, "Fps", rt, RowY(3), "Menu.Settings.Fps");

    CUiSlider& saver = MakeSwitch("SliderBatterySaver", rt, RowY(4));
    MakeSwitchCaption("CaptionBatterySaver", rt, RowY(4), "Menu.Settings.BatterySaver", saver);
    batterySaver->batterySaverSlider = &saver;
    batterySaver->fpsSettings = fps;
    batterySaver->qualitySettings = quality;

    platform::ui::Button* store =
        MakeButton("ButtonRateUs", rt, kCentre, glm::vec2(360.0f, 96.0f), glm::vec2(0.0f, -375.0f), Accent);
    if (auto* label = store->gameObject().GetComponentInChildren<platform::ui::Text>(true)) {
      label->gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Menu.Settings.RateUs");
    }
    rateUs->rateUsButton = store->gameObject().AddComponent<CButtonOnClickAction>();
  });
}

}  // namespace Cobaltfern
