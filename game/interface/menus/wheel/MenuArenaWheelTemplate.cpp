// The reward wheel's object templates: the menu (a dimmed board, the result ribbon with the
// plain reward, the "Get 5x" caption, the wheel with its arrow and the reward on its hub, the
// claim button and a small close button below it) and one segment of the wheel, made six times
// by the wheel. The buttons are direct children of the menu, so a script names them as
// MenuArenaWheel/ButtonClaim and MenuArenaWheel/ButtonClose.

#include <string>

#include "engine/core/CTextTranslation.h"
#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "engine/presentation/tween/CTween.h"
#include "engine/presentation/tween/CTweener.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/interface/menus/wheel/CMenuArenaWheelCore.h"
#include "game/interface/menus/wheel/CMenuArenaWheelParts.h"
#include "game/interface/menus/wheel/WheelSprites.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "platform/animation/Animator.h"
#include "platform/core/Resources.h"
#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;
using namespace MenuLook;

constexpr const char* kSegmentTemplate = "Menus/MenuArenaWheel/Segment";
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kWheelSize = 560.0f;
constexpr float kWheelY = 10.0f;
// Where a segment's label sits: its share of the wheel's radius from the centre.
constexpr float kSegmentRadius = 0.6f;
constexpr float kPointerRadius = kWheelSize * 0.5f - 14.0f;

constexpr platform::Color kVictory = Positive;
constexpr platform::Color kDefeat{0.85f, 0.28f, 0.23f, 1.0f};
constexpr platform::Color kDraw{0.95f, 0.76f, 0.19f, 1.0f};
constexpr platform::Color kHubText{0.118f, 0.165f, 0.267f, 1.0f};

platform::ui::CanvasGroup* AddGroup(RectTransform& rect) {
  auto* group = rect.gameObject().AddComponent<platform::ui::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
  return group;
}

// A coin and an amount side by side, centred together on `rect` whatever the amount's width.
CUiNumber* AddCoinAmount(RectTransform& rect, float fontSize, const platform::Color& color) {
  auto* row = rect.gameObject().AddComponent<platform::ui::HorizontalLayoutGroup>();
  row->childAlignment = platform::ui::TextAnchor::MiddleCenter;
  row->childControlWidth = false;
  row->childControlHeight = false;
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  row->spacing = 8.0f;
  const float coinSize = fontSize * 1.1f;
  AddPicture(Placed("Coin", rect, kCentre, glm::vec2(coinSize)), WidgetSprites::Coin(), platform::Color(1.0f));
  RectTransform& amount = Placed("Amount", rect, kCentre, glm::vec2(0.0f, fontSize * 1.4f));
  platform::ui::Text* text = AddLabel(amount, fontSize, true);
  text->SetColor(color);
  amount.gameObject().AddComponent<platform::ui::ContentSizeFitter>()->horizontalFit =
      platform::ui::ContentSizeFitter::FitMode::PreferredSize;
  return amount.gameObject().AddComponent<CUiNumber>();
}

// One segment: turned to its angle by the wheel, its content turned back upright at the
// segment's place: the glow and ring of the lit segment, the burst of its win, the star of the
// highest multiplier and the multiplier.
void BuildSegment(platform::GameObject& root) {
  auto& rt = *root.AddComponent<RectTransform>();
  rt.SetAnchors(kCentre, kCentre);
  rt.SetSizeDelta(glm::vec2(0.0f));
  auto* item = root.AddComponent<CMenuArenaWheelItem>();

  RectTransform& content =
      Placed("Content", rt, kCentre, glm::vec2(150.0f), glm::vec2(0.0f, kWheelSize * 0.5f * kSegmentRadius));
  item->content = &content;

  RectTransform& glow = Placed("Glow", content, kCentre, glm::vec2(150.0f));
  AddPicture(glow, platform::ui::Sprites::Circle(128), platform::Color(1.0f, 1.0f, 1.0f, 0.4f));
  item->activeCanvasFade = AddGroup(glow);

  RectTransform& ring = Placed("Ring", content, kCentre, glm::vec2(136.0f));
  AddPicture(ring, WheelSprites::Ring(), platform::Color(1.0f, 1.0f, 1.0f, 0.9f));
  item->activeCanvasForce = AddGroup(ring);

  RectTransform& burst = Placed("Burst", content, kCentre, glm::vec2(140.0f));
  AddPicture(burst, WheelSprites::Ring(), WheelSprites::Gold);
  platform::ui::CanvasGroup* burstGroup = AddGroup(burst);
  burstGroup->alpha = 0.0f;

  RectTransform& star = Placed("Star", content, kCentre, glm::vec2(46.0f), glm::vec2(0.0f, 50.0f));
  AddPicture(star, WheelSprites::Star(), platform::Color(1.0f));
  item->highestCanvas = AddGroup(star);

  RectTransform& label = Placed("Label", content, kCentre, glm::vec2(140.0f, 70.0f), glm::vec2(0.0f, -4.0f));
  item->label = AddLabel(label, 48.0f, true);

  auto* pulse = content.gameObject().AddComponent<ZuvoEngine::CTweener>();
  pulse->autoActive = false;
  pulse->tween = ZuvoEngine::LoadTween("Configs/Tweens/WheelSegmentPulse");
  item->pulseTween = pulse;

  // The win's burst: a gold ring that grows and fades; "Empty" shows nothing.
  auto* animator = root.AddComponent<platform::Animator>();
  const auto poseBurst = [](platform::GameObject& object, float t, bool playing) {
    platform::Transform* target = object.transform().Find("Content/Burst");
    if (target == nullptr) return;
    const float scale = 0.8f + 1.0f * t;
    target->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    if (auto* group = target->gameObject().GetComponent<platform::ui::CanvasGroup>()) {
      group->alpha = playing ? 1.0f - t : 0.0f;
    }
  };
  animator->AddState("Empty", 1.0f, true).sample = [poseBurst](platform::GameObject& object, float) {
    poseBurst(object, 0.0f, false);
  };
  animator->AddState("Explosion", 0.6f, false).sample = [poseBurst](platform::GameObject& object, float t) {
    poseBurst(object, t, t < 1.0f);
  };
  item->animator = animator;
}

void BuildHeader(RectTransform& menu, CMenuArenaWheelHeader& header) {
  RectTransform& ribbon = Placed("Ribbon", menu, kCentre, glm::vec2(520.0f, 104.0f), glm::vec2(0.0f, 480.0f));
  auto* image = ribbon.gameObject().AddComponent<platform::ui::Image>();
  image->SetSprite(platform::ui::Sprites::RoundedRect(28));
  image->type = platform::ui::ImageType::Sliced;
  image->raycastTarget = false;
  auto* looks = ribbon.gameObject().AddComponent<ZuvoEngine::CMultiImageBase>();
  looks->sprites = {platform::ui::Sprites::RoundedRect(28), platform::ui::Sprites::RoundedRect(28),
                    platform::ui::Sprites::RoundedRect(28)};
  looks->switchTints = true;
  looks->tints = {kVictory, kDefeat, kDraw};  // by result: victory, defeat, draw
  header.images.push_back(looks);
  platform::ui::Text* title = AddLabel(Stretched("Title", ribbon), 56.0f, true);
  header.labelBattleText = title;

  RectTransform& reward = Placed("Reward", menu, kCentre, glm::vec2(400.0f, 60.0f), glm::vec2(0.0f, 396.0f));
  header.labelReward = AddCoinAmount(reward, 40.0f, WidgetSprites::CoinGold);
}

}  // namespace

void CMenuArenaWheel::RegisterTemplate() {
  platform::Resources::RegisterTemplate(kSegmentTemplate, BuildSegment);
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    auto* menu = MakeMenuRoot<CMenuArenaWheel>(root, "Configs/MenuStrategies/ScaleBlend", true);
    auto& rt = *root.GetComponent<RectTransform>();
    // The dimmed board takes every press outside the buttons: the wheel is settled by its
    // buttons only.
    Stretched("Dim", rt).gameObject().AddComponent<platform::ui::Image>()->SetColor(platform::Color(0.0f, 0.0f, 0.0f, 0.45f));

    BuildHeader(rt, *root.AddComponent<CMenuArenaWheelHeader>());

    auto* caption = root.AddComponent<CMenuArenaWheelBackground>();
    caption->label = AddLabel(Placed("Caption", rt, kCentre, glm::vec2(600.0f, 60.0f), glm::vec2(0.0f, 332.0f)), 40.0f, true);

    // The wheel: its face, the six segments it makes from their template, the arrow over them
    // and the reward on the hub.
    RectTransform& wheelRect = Placed("Wheel", rt, kCentre, glm::vec2(kWheelSize), glm::vec2(0.0f, kWheelY));
    AddPicture(wheelRect, WheelSprites::Face(), platform::Color(1.0f));
    auto* core = wheelRect.gameObject().AddComponent<CMenuArenaWheelCore>();
    core->template_ = kSegmentTemplate;
    menu->wheelArea = &wheelRect;

    RectTransform& arrowRect = Placed("Arrow", rt, kCentre, glm::vec2(0.0f), glm::vec2(0.0f, kWheelY));
    auto* arrow = arrowRect.gameObject().AddComponent<CMenuArenaWheelArrow>();
    RectTransform& pointer = Placed("Pointer", arrowRect, kCentre, glm::vec2(92.0f), glm::vec2(0.0f, kPointerRadius));
    arrow->pointer = AddPicture(pointer, WheelSprites::Pointer(0.0f), platform::Color(1.0f));
    core->arrow = arrow;

    const float hub = kWheelSize * WheelSprites::HubShare;
    RectTransform& hubRect = Placed("Hub", rt, kCentre, glm::vec2(hub - 16.0f, 64.0f), glm::vec2(0.0f, kWheelY));
    platform::ui::Text* hubText = AddLabel(hubRect, 40.0f, true);
    hubText->SetColor(kHubText);
    root.AddComponent<CMenuArenaWheelReward>()->labelReward = hubText;

    // The claim button: the video icon (after the free claim), "Free" or "Claim", and the
    // reward the segment under the arrow pays. The coins of a claim fly from it.
    const SVideoButton claim = MakeVideoButton("ButtonClaim", rt, glm::vec2(440.0f, 128.0f), glm::vec2(0.0f, -372.0f),
                                               glm::vec2(72.0f, 54.0f), 64.0f);
    platform::GameObject& claimObject = claim.button->gameObject();
    auto* claimPart = claimObject.AddComponent<CMenuArenaWheelButtonClaim>();
    if (platform::ui::Text* label = claim.label) {
      RectTransform& labelRect = label->rectTransform();
      labelRect.SetAnchors(glm::vec2(0.0f, 0.5f), glm::vec2(1.0f, 1.0f));
      labelRect.SetSizeDelta(glm::vec2(-200.0f, 0.0f));
      labelRect.SetAnchoredPosition(glm::vec2(0.0f, -6.0f));
      label->SetFontSize(38.0f);
      claimPart->labelClaimText = label;
    }
    claimPart->iconImage = claim.icon;
    RectTransform& amount = Placed("Reward", *claim.face, glm::vec2(0.5f, 0.0f), glm::vec2(240.0f, 50.0f), glm::vec2(0.0f, 36.0f));
    claimPart->labelReward = AddCoinAmount(amount, 34.0f, platform::Color(1.0f));
    claimPart->tween = claim.pulse;
    menu->particleSource = claimObject.GetComponent<RectTransform>();

    // The small close button: the plain reward, which the battle has already paid.
    platform::ui::Button* close =
        MakeButton("ButtonClose", rt, kCentre, glm::vec2(280.0f, 72.0f), glm::vec2(0.0f, -506.0f), Negative);
    if (auto* label = close->gameObject().GetComponentInChildren<platform::ui::Text>(true)) {
      label->SetFontSize(28.0f);
      label->gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Menu.ArenaWheel.Close");
    }
    close->gameObject().AddComponent<CMenuArenaWheelButtonClose>();

    // The tutorial's hint: an arrow bobbing over the claim button.
    RectTransform& hint = Placed("TutorialHint", rt, kCentre, glm::vec2(80.0f), glm::vec2(0.0f, -262.0f));
    platform::ui::Text* hintGlyph = AddLabel(hint, 64.0f, true);
    hintGlyph->SetText("\u25BC");
    hintGlyph->SetColor(WheelSprites::Gold);
    auto* bob = hint.gameObject().AddComponent<ZuvoEngine::CTweener>();
    bob->tween = ZuvoEngine::LoadTween("Configs/Tweens/WheelHintBob");
    root.AddComponent<CMenuArenaWheelTutorial>()->canvasGroup = AddGroup(hint);
  });
}

}  // namespace Cobaltfern
