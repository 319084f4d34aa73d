// The roulette's object templates: the menu (a dimmed board, a navy panel with the title, a band
// across the screen in which the cards scroll under a gold marker, the claim button with its
// video icon, and the "tap to continue" hint below the panel) and one card (its glow, its face,
// the unit's picture and its tier badge), which the strip's pool copies. The claim button and
// the hint are direct children of the menu, so a script names them as
// MenuUnitForFree/ButtonClaim and MenuUnitForFree/TapToContinue.

#include "engine/core/CSimplePool.h"
#include "engine/core/CTextTranslation.h"
#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "engine/presentation/tween/CTween.h"
#include "engine/presentation/tween/CTweener.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/buttons/CTapToContinueFadeIn.h"
#include "game/interface/menus/CMenuTryCloseOnClick.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFree.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFreeClaimButton.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFreePool.h"
#include "game/interface/menus/wheel/WheelSprites.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Resources.h"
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
constexpr glm::vec2 kCard{200.0f, 240.0f};
constexpr float kBandY = 40.0f;
constexpr float kBandHeight = 300.0f;
constexpr platform::Color kCardFace{0.93f, 0.95f, 0.98f, 1.0f};
constexpr platform::Color kBand{0.07f, 0.1f, 0.17f, 0.92f};

void BuildCard(platform::GameObject& root) {
  auto& rt = *root.AddComponent<RectTransform>();
  rt.SetAnchors(kCentre, kCentre);
  rt.SetSizeDelta(kCard);
  auto* card = root.AddComponent<CMenuUnitForFreePoolUnit>();
  card->canvasGroup = root.AddComponent<platform::ui::CanvasGroup>();

  // The glow: a gold frame round the card while it is at the centre.
  RectTransform& glow = Placed("Glow", rt, kCentre, kCard + glm::vec2(28.0f));
  platform::ui::Image* glowImage = AddPicture(glow, platform::ui::Sprites::RoundedRect(34), WheelSprites::Gold);
  glowImage->type = platform::ui::ImageType::Sliced;
  glowImage->SetEnabled(false);
  card->glow = glowImage;

  RectTransform& face = Stretched("Face", rt);
  AddPanel(face, kCardFace, 26);
  face.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
  RectTransform& picture = Placed("Picture", face, kCentre, glm::vec2(168.0f), glm::vec2(0.0f, -10.0f));
  card->zibImageElement = AddPicture(picture, platform::ui::Sprites::RoundedRect(8), platform::Color(1.0f));
  card->tier = WidgetTemplates::BuildTier(face, glm::vec2(0.0f, 1.0f), glm::vec2(34.0f, -34.0f));
}

}  // namespace

void CMenuUnitForFree::RegisterTemplate() {
  platform::Resources::RegisterTemplate(CardTemplatePath, BuildCard);
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    auto* menu = MakeMenuRoot<CMenuUnitForFree>(root, "Configs/MenuStrategies/ScaleBlend", true);
    menu->isPopup = true;
    auto& rt = *root.GetComponent<RectTransform>();
    // The dimmed board takes the presses that miss the panel; a tap there closes the menu.
    Stretched("Dim", rt).gameObject().AddComponent<platform::ui::Image>()->SetColor(platform::Color(0.0f, 0.0f, 0.0f, 0.5f));

    RectTransform& panel = Placed("Panel", rt, kCentre, glm::vec2(680.0f, 700.0f), glm::vec2(0.0f, 20.0f));
    AddPanel(panel, Navy);
    panel.gameObject().AddComponent<CMenuTryCloseOnClick>()->menuToClose = EMenuId::UnitForFree;
    RectTransform& title = Placed("Title", panel, glm::vec2(0.5f, 1.0f), glm::vec2(600.0f, 80.0f), glm::vec2(0.0f, -64.0f));
    AddLabel(title, 52.0f, true)->gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Menu.UnitForFree.Title");

    // The band across the whole screen: the strip of cards scrolls in it under the marker.
    RectTransform& band = Placed("Band", rt, glm::vec2(0.5f, 0.5f), glm::vec2(0.0f, kBandHeight), glm::vec2(0.0f, kBandY));
    band.SetAnchors(glm::vec2(0.0f, 0.5f), glm::vec2(1.0f, 0.5f));
    band.SetSizeDelta(glm::vec2(0.0f, kBandHeight));
    AddPicture(band, platform::ui::Sprites::RoundedRect(8), kBand)->type = platform::ui::ImageType::Sliced;
    auto* mask = band.gameObject().AddComponent<platform::ui::RectMask2D>();
    menu->rectMask2D = mask;
    RectTransform& strip = Placed("Strip", band, kCentre, glm::vec2(720.0f, kCard.y));
    auto* pool = strip.gameObject().AddComponent<CMenuUnitForFreePool>();
    if (platform::GameObject* card = ZuvoEngine::CBaseObjectInstantiator::CreateTemplate(CardTemplatePath, &strip.transform())) {
      pool->template_ = card->GetComponent<CMenuUnitForFreePoolUnit>();
    }
    menu->pool = pool;
    // The marker: a gold arrow over the band's centre, where the roll stops.
    RectTransform& marker = Placed("Marker", rt, kCentre, glm::vec2(80.0f, 60.0f), glm::vec2(0.0f, kBandY + kBandHeight * 0.5f + 4.0f));
    platform::ui::Text* arrow = AddLabel(marker, 56.0f, true);
    arrow->SetText("\u25BC");
    arrow->SetColor(WheelSprites::Gold);

    // The claim button: the video icon and "Claim".
    const SVideoButton parts = MakeVideoButton("ButtonClaim", rt, glm::vec2(420.0f, 120.0f), glm::vec2(0.0f, -230.0f),
                                               glm::vec2(76.0f, 58.0f), 80.0f);
    platform::GameObject& claimObject = parts.button->gameObject();
    auto* claim = claimObject.AddComponent<CMenuUnitForFreeClaimButton>();
    claim->button = claimObject.AddComponent<CButtonOnClickAction>();
    if (platform::ui::Text* label = parts.label) {
      RectTransform& labelRect = label->rectTransform();
      labelRect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
      labelRect.SetSizeDelta(glm::vec2(-150.0f, 0.0f));
      labelRect.SetAnchoredPosition(glm::vec2(50.0f, 0.0f));
      label->SetFontSize(42.0f);
      label->gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Generic.Claim");
      claim->label = label;
    }
    claim->iconImage = parts.icon;
    claim->tweener = parts.pulse;
    menu->claimButton = claim;

    // The hint below the panel: a tap on it (or anywhere off the panel) closes the menu. The
    // panel's outside-tap part does the closing; the hint's button only takes the press.
    RectTransform& hint = Placed("TapToContinue", rt, kCentre, glm::vec2(520.0f, 70.0f), glm::vec2(0.0f, -420.0f));
    platform::ui::Image* hintArea = AddPicture(hint, platform::ui::Sprites::RoundedRect(8), platform::Color(0.0f, 0.0f, 0.0f, 0.0f));
    hintArea->raycastTarget = true;
    hint.gameObject().AddComponent<platform::ui::Button>()->SetTargetGraphic(hintArea);
    platform::ui::Text* hintText = AddLabel(Stretched("Label", hint), 34.0f, false);
    hintText->gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Menu.UnitForFree.TapToContinue");
    auto* tap = hint.gameObject().AddComponent<CTapToContinueFadeIn>();
    tap->canvasGroup = hint.gameObject().AddComponent<platform::ui::CanvasGroup>();
    tap->intervalDuration = 1.0f;
    menu->tapToContinue = tap;
  });
}

}  // namespace Cobaltfern
