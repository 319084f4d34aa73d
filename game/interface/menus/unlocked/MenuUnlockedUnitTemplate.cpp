// The unlocked-unit screen's object template: a dimmed board and a navy panel (the content whose
// tap closes the screen) with the title, the 3D preview, the tier badge, the two statistics with
// their growth and a "tap to continue" line.

#include <string>

#include "engine/core/CTextTranslation.h"
#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/unlocked/CMenuUnlockedUnit.h"
#include "game/interface/menus/unlocked/CMenuUnlockedUnitParts.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/CUiStatistic.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;
using namespace MenuLook;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kPanelSize{640.0f, 900.0f};
constexpr platform::Color kGrowth{0.235f, 0.765f, 0.416f, 1.0f};

platform::ui::Text* AddLocalized(RectTransform& rect, const std::string& key, float fontSize, bool bold) {
  platform::ui::Text* text = AddLabel(rect, fontSize, bold);
  rect.gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey(key);
  return text;
}

// A statistic's value and, under it, its growth ("+N", green) bobbing up and down.
CUiStatistic* MakeStatisticRow(RectTransform& panel, EStatistic type, float x, float y) {
  CUiStatistic* statistic = WidgetTemplates::BuildStatistic(panel, type, kCentre, glm::vec2(x - 40.0f, y));
  RectTransform& growth = Placed(std::string("Growth").append(type == EStatistic::Health ? "Health" : "Attack"), panel,
                                 kCentre, glm::vec2(112.0f, 40.0f), glm::vec2(x - 18.0f, y - 48.0f));
  RectTransform& moving = Stretched("Content", growth);
  RectTransform& labelRect = Stretched("Value", moving);
  platform::ui::Text* text = AddLabel(labelRect, 28.0f, true);
  text->alignment = platform::TextAlignment::MiddleLeft;
  text->SetColor(kGrowth);
  auto* increase = growth.gameObject().AddComponent<CUiStatisticIncrease>();
  increase->type = type;
  increase->content = &moving.gameObject();
  increase->label = labelRect.gameObject().AddComponent<CUiNumber>();
  return statistic;
}

}  // namespace

void CMenuUnlockedUnit::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    auto& rt = *root.AddComponent<RectTransform>();
    root.AddComponent<platform::ui::CanvasGroup>();
    auto* menu = root.AddComponent<CMenuUnlockedUnit>();
    menu->streachToFullscreen = true;
    menu->setLastSibling = true;
    menu->blurBackground = true;
    if (auto strategy = ZuvoEngine::LoadMenuStrategy("Configs/MenuStrategies/ScaleBlend")) {
      menu->strategies.push_back(std::move(strategy));
    }

    // The dimmed board takes the presses meant for the arena behind.
    Stretched("Dim", rt).gameObject().AddComponent<platform::ui::Image>()->SetColor(Dim);
    RectTransform& panel = Placed("Content", rt, kCentre, kPanelSize);
    AddPanel(panel, Navy);
    // The screen hears the tap through the input controller; the button makes the panel a place
    // that takes presses (for a finger, and for a script's tap).
    panel.gameObject().AddComponent<platform::ui::Button>()->transition = platform::ui::Selectable::Transition::None;
    menu->content = &panel;
    menu->particleSource = &Placed("ParticleSource", panel, kCentre, glm::vec2(10.0f), glm::vec2(0.0f, 120.0f));

    AddLocalized(Placed("Title", panel, kCentre, glm::vec2(580.0f, 80.0f), glm::vec2(0.0f, 380.0f)),
                 "Menu.UnlockedUnit.Title", 44.0f, true);

    RectTransform& previewRect = Placed("Preview", panel, kCentre, glm::vec2(600.0f, 460.0f), glm::vec2(0.0f, 100.0f));
    auto* preview = previewRect.gameObject().AddComponent<platform::ui::RawImage>();
    preview->raycastTarget = false;
    preview->texture = 0;
    preview->SetColor(platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
    previewRect.gameObject().AddComponent<CMenuUnlockedUnitRender>()->rawImage = preview;

    auto* info = panel.gameObject().AddComponent<CMenuUnlockedUnitInfo>();
    CUiTier* tier = WidgetTemplates::BuildTier(panel, kCentre, glm::vec2(0.0f, -170.0f));
    tier->transform().SetLocalScale(glm::vec3(1.5f));
    info->tier = tier;
    info->statistics.push_back(MakeStatisticRow(panel, EStatistic::Health, -110.0f, -250.0f));
    info->statistics.push_back(MakeStatisticRow(panel, EStatistic::Attack, 150.0f, -250.0f));

    platform::ui::Text* tap =
        AddLocalized(Placed("TapToContinue", panel, kCentre, glm::vec2(560.0f, 60.0f), glm::vec2(0.0f, -380.0f)),
                     "Menu.UnlockedUnit.TapToContinue", 30.0f, false);
    tap->SetColor(Negative);
  });
}

}  // namespace Cobaltfern
