// The object templates of the dialogs and offers. Dialogs (cross promotion, extra units, rate
// us) dim the board and take every press outside their buttons; their buttons are direct
// children of the menu, so a script names them as MenuCrossPromo/ButtonDownload. The two boss
// banners take no presses: the board and the menu under them stay as they are.

#include <string>

#include "engine/core/CTextTranslation.h"
#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "engine/presentation/tween/CTween.h"
#include "engine/presentation/tween/CTweener.h"
#include "game/core/GameSound.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/offers/CMenuBossIncoming.h"
#include "game/interface/menus/offers/CMenuBossShowcase.h"
#include "game/interface/menus/offers/CMenuCrossPromo.h"
#include "game/interface/menus/offers/CMenuEarnExtraUnits.h"
#include "game/interface/menus/offers/CMenuRateUs.h"
#include "game/interface/menus/offers/CUiUnit.h"
#include "game/interface/menus/wheel/WheelSprites.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/CUiStatistic.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Resources.h"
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

// The anchor for rectangles whose position is measured from the middle of their parent.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr platform::Color kGold{1.0f, 0.784f, 0.239f, 1.0f};  // #FFC83D
constexpr platform::Color kWarning{0.85f, 0.28f, 0.23f, 1.0f};
constexpr platform::Color kCard{0.176f, 0.235f, 0.361f, 1.0f};

// The text itself is not set here: the key goes to a translation component on the label's own
// object. The label is returned for callers that want to style it further.
platform::ui::Text* AddLocalized(RectTransform& rect, const std::string& key, float fontSize, bool bold, bool wrap = false) {
  platform::ui::Text* text = AddLabel(rect, fontSize, bold, wrap);
  rect.gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey(key);
  return text;
}

// A dialog's dimmed board and panel with its title.
RectTransform& MakeDialog(RectTransform& menu, glm::vec2 panelSize, const std::string& titleKey) {
  // Added before the panel so that the panel is drawn over it.
  Stretched("Dim", menu).gameObject().AddComponent<platform::ui::Image>()->SetColor(Dim);
  // The title is 180 narrower than this panel. At a width of 620 it is 440 wide and ends 220 right
  // of the centre, while the close button starts at 230.
  RectTransform& panel = Placed("Panel", menu, kCentre, panelSize);
  AddPanel(panel, Navy);
  // Clear of the close button in the corner.
  AddLocalized(Placed("Title", panel, glm::vec2(0.5f, 1.0f), glm::vec2(panelSize.x - 180.0f, 90.0f), glm::vec2(0.0f, -70.0f)),
               titleKey, 38.0f, true);
  // Texts and pictures go into the returned panel, buttons into the menu. The panel is centred in
  // the menu, so centre-anchored positions mean the same place in both.
  return panel;
}

// The "x" in the panel's top right corner: closes `menu` with a click.
template <class TMenu>
void MakeCloseButton(RectTransform& menu, TMenu* owner, glm::vec2 position) {
  // Callers pass half the panel's size less 40 and 50. For a 620 x 760 panel that is (270, 330):
  // the 80 wide button ends flush with the right edge and 10 below the top.
  platform::ui::Button* close = MakeButton("ButtonClose", menu, kCentre, glm::vec2(80.0f), position, Negative);
  if (auto* label = close->gameObject().GetComponentInChildren<platform::ui::Text>(true)) label->SetText("\u2715");
  close->gameObject().AddComponent<CButtonOnClickAction>()->AddAction([self = platform::Ref<TMenu>(owner)] {
    TMenu* target = self.Get();
    // A press that arrives when the menu is gone or no longer active is dropped without a click
    // sound or a second close request.
    if (target == nullptr || !target->IsActive()) return;
    PlaySound(EAudio::Click);
    target->QueuCloseThisMenu();
  });
}

// A wide button whose label is localised.
platform::ui::Button* MakeWideButton(const std::string& name, RectTransform& menu, glm::vec2 position,
                                     const platform::Color& color, const std::string& key) {
  platform::ui::Button* button = MakeButton(name, menu, kCentre, glm::vec2(400.0f, 112.0f), position, color);
  // The label is looked up among the button's children, and its font size is replaced to suit the
  // larger face.
  if (auto* label = button->gameObject().GetComponentInChildren<platform::ui::Text>(true)) {
    label->SetFontSize(38.0f);
    label->gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey(key);
  }
  return button;
}

// A coin (or another currency's picture) and an amount side by side in `rect`.
void MakeRewardRow(RectTransform& rect, ZuvoEngine::CUiImage& picture, platform::Ref<CUiNumber>& amount, float size) {
  // The row's width is read from sizeDelta, which equals the width only for a rectangle with a
  // fixed size. Callers therefore pass one made by Placed with a single anchor point, not a
  // stretched one.
  RectTransform& iconRect = Placed("Icon", rect, glm::vec2(0.0f, 0.5f), glm::vec2(size), glm::vec2(size * 0.5f + 20.0f, 0.0f));
  // The coin is a starting picture; CMenuRateUs::SetReward swaps it when the reward's currency has
  // a picture of its own.
  picture.Init(AddPicture(iconRect, WidgetSprites::Coin(), platform::Color(1.0f)));
  // In a 300 wide row with size 64 the icon runs from 20 to 84. The amount is 300 - 64 - 40 = 196
  // wide and centred at 202, so it runs from 104 to the row's right end at 300, 20 clear of the
  // icon.
  RectTransform& valueRect = Placed("Amount", rect, glm::vec2(0.0f, 0.5f), glm::vec2(rect.sizeDelta().x - size - 40.0f, size),
                                    glm::vec2(size + 40.0f + (rect.sizeDelta().x - size - 40.0f) * 0.5f, 0.0f));
  platform::ui::Text* text = AddLabel(valueRect, size * 0.8f, true);
  text->alignment = platform::TextAlignment::MiddleLeft;
  text->SetColor(kGold);
  amount = valueRect.gameObject().AddComponent<CUiNumber>();
}

// A unit card: the picture on a lighter panel, the tier badge in its corner, attack and health
// below.
// A unit card: the picture, the tier badge in the corner and the two statistics below.
CUiUnit* MakeUnitCard(const std::string& name, RectTransform& parent) {
  RectTransform& card = Placed(name, parent, kCentre, glm::vec2(180.0f, 290.0f));
  AddPanel(card, kCard, 24);
  // The card is for display only, so its background must not catch presses.
  card.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
  // Building only connects the parts. CUiUnit::Init still has to supply the content table before
  // Repaint can find a unit's picture.
  auto* unit = card.gameObject().AddComponent<CUiUnit>();
  RectTransform& pictureRect = Placed("Picture", card, glm::vec2(0.5f, 1.0f), glm::vec2(140.0f), glm::vec2(0.0f, -95.0f));
  unit->icon.Init(AddPicture(pictureRect, platform::ui::Sprites::Circle(128), platform::Color(1.0f)));
  // Built after the picture because the two overlap: the badge is centred 34 from the card's left
  // edge, where the picture already starts at 20.
  unit->tier = WidgetTemplates::BuildTier(card, glm::vec2(0.0f, 1.0f), glm::vec2(34.0f, -36.0f));
  // Both statistics hang from the card's bottom edge, attack 46 above health, so they stay clear
  // of the picture, which ends 165 below the top of the 290 high card.
  unit->attack = WidgetTemplates::BuildStatistic(card, EStatistic::Attack, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 82.0f));
  unit->health = WidgetTemplates::BuildStatistic(card, EStatistic::Health, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 36.0f));
  return unit;
}

// A banner across the upper screen that takes no presses.
RectTransform& MakeBanner(RectTransform& menu, const platform::Color& color, float y) {
  RectTransform& banner = Placed("Banner", menu, kCentre, glm::vec2(640.0f, 150.0f), glm::vec2(0.0f, y));
  AddPanel(banner, color);
  // Both layers of the banner need this switch; either one left on would block the board beneath
  // it.
  banner.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
  // The inner panel is 20 smaller in each direction, so the outer colour shows as a rim 10 wide on
  // every side.
  RectTransform& edge = Placed("Edge", banner, kCentre, glm::vec2(620.0f, 130.0f));
  AddPanel(edge, Navy, 22);
  edge.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
  // Returning the inner panel makes the callers' anchors count from inside the rim, on an area of
  // 620 x 130.
  return edge;
}

void BuildBossIncoming(platform::GameObject& root) {
  auto* menu = MakeMenuRoot<CMenuBossIncoming>(root, "Configs/MenuStrategies/Blend", false);
  // Dereferenced without a test, so the root must have its RectTransform once MakeMenuRoot
  // returns. The other builders below rely on the same order.
  auto& rt = *root.GetComponent<RectTransform>();
  RectTransform& banner = MakeBanner(rt, kWarning, 300.0f);
  RectTransform& mark = Placed("Mark", banner, glm::vec2(0.0f, 0.5f), glm::vec2(84.0f), glm::vec2(70.0f, 0.0f));
  AddPicture(mark, platform::ui::Sprites::Circle(128), kWarning);
  platform::ui::Text* glyph = AddLabel(Stretched("Glyph", mark), 56.0f, true);
  glyph->SetText("!");
  // The text is 480 wide and centred 45 right of the middle, so it starts 115 from the left edge
  // of the 620 wide panel. The mark before it spans 28 to 112.
  RectTransform& textRect = Placed("Text", banner, kCentre, glm::vec2(480.0f, 110.0f), glm::vec2(45.0f, 0.0f));
  platform::ui::Text* text = AddLabel(textRect, 32.0f, true, true);
  // The part sits on the text's own object and gets the text element before the menu gets the
  // part, so the menu receives it ready to use.
  auto* part = textRect.gameObject().AddComponent<CMenuBossIncomingText>();
  part->text.SetTextElement(text);
  menu->text = part;
}

void BuildBossShowcase(platform::GameObject& root) {
  auto* menu = MakeMenuRoot<CMenuBossShowcase>(root, "Configs/MenuStrategies/Blend", false);
  auto& rt = *root.GetComponent<RectTransform>();
  RectTransform& banner = MakeBanner(rt, kWarning, 430.0f);
  platform::ui::Text* caption = AddLabel(Placed("Caption", banner, glm::vec2(0.5f, 1.0f), glm::vec2(400.0f, 44.0f),
                                                glm::vec2(0.0f, -30.0f)),
                                         28.0f, true);
  // The caption is fixed and not translated. The name below it is left without text here, and the
  // menu reaches it through its label field.
  caption->SetText("BOSS");
  caption->SetColor(kWarning);
  platform::ui::Text* name =
      AddLabel(Placed("Label", banner, kCentre, glm::vec2(560.0f, 70.0f), glm::vec2(0.0f, -18.0f)), 52.0f, true);
  menu->label.SetTextElement(name);
}

void BuildCrossPromo(platform::GameObject& root) {
  auto* menu = MakeMenuRoot<CMenuCrossPromo>(root, "Configs/MenuStrategies/ScaleBlend", true);
  auto& rt = *root.GetComponent<RectTransform>();
  RectTransform& panel = MakeDialog(rt, glm::vec2(620.0f, 760.0f), "Menu.CrossPromo.Title");
  MakeCloseButton(rt, menu, glm::vec2(270.0f, 330.0f));

  // The promoted game's icon: an orange tile with a star.
  RectTransform& tile = Placed("GameIcon", panel, kCentre, glm::vec2(180.0f), glm::vec2(0.0f, 140.0f));
  AddPanel(tile, Accent, 40);
  tile.gameObject().GetComponent<platform::ui::Image>()->raycastTarget = false;
  platform::ui::Text* star = AddLabel(Stretched("Star", tile), 120.0f, true);
  star->SetText("\u2605");
  star->SetColor(kGold);

  // The heights stack without touching: measured from the panel's centre, the icon spans 230 to
  // 50, this text 35 to -75, the reward -80 to -160 and the button -214 to -326, within the
  // panel's lower edge at -380.
  AddLocalized(Placed("Content", panel, kCentre, glm::vec2(520.0f, 110.0f), glm::vec2(0.0f, -20.0f)),
               "Menu.CrossPromo.Content", 30.0f, false, true);
  RectTransform& reward = Placed("Reward", panel, kCentre, glm::vec2(300.0f, 80.0f), glm::vec2(0.0f, -120.0f));
  MakeRewardRow(reward, menu->rewardIcon, menu->rewardValue, 64.0f);

  platform::ui::Button* download = MakeWideButton("ButtonDownload", rt, glm::vec2(0.0f, -270.0f), Accent,
                                                  "Menu.CrossPromo.Download");
  menu->downloadButton = download->gameObject().AddComponent<CButtonOnClickAction>();
  auto* pulse = download->gameObject().AddComponent<ZuvoEngine::CTweener>();
  // With autoActive off the pulse is left to the menu, which gets the tweener through
  // downloadButtonTweener.
  pulse->autoActive = false;
  pulse->tween = ZuvoEngine::LoadTween("Configs/Tweens/WheelClaimPulse");
  menu->downloadButtonTweener = pulse;
}

void BuildEarnExtraUnits(platform::GameObject& root) {
  auto* menu = MakeMenuRoot<CMenuEarnExtraUnits>(root, "Configs/MenuStrategies/ScaleBlend", true);
  auto& rt = *root.GetComponent<RectTransform>();
  RectTransform& panel = MakeDialog(rt, glm::vec2(620.0f, 800.0f), "Menu.EarnExtraUnits.Title");
  MakeCloseButton(rt, menu, glm::vec2(270.0f, 350.0f));
  AddLocalized(Placed("Content", panel, kCentre, glm::vec2(520.0f, 80.0f), glm::vec2(0.0f, 230.0f)),
               "Menu.EarnExtraUnits.Content", 30.0f, false, true);
  // One card for each offered unit, side by side and centred together; the usual offer grants
  // three.
  RectTransform& row = Placed("Units", panel, kCentre, glm::vec2(580.0f, 290.0f), glm::vec2(0.0f, 20.0f));
  auto* layout = row.gameObject().AddComponent<platform::ui::HorizontalLayoutGroup>();
  layout->childAlignment = platform::ui::TextAnchor::MiddleCenter;
  // The layout only positions the cards. With control and expansion off, each keeps the 180 x 290
  // that MakeUnitCard gave it.
  layout->childControlWidth = false;
  layout->childControlHeight = false;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  // Three cards take 3 * 180 + 2 * 12 = 564, which fits the 580 wide row.
  layout->spacing = 12.0f;
  const platform::Ref<RectTransform> rowRef(&row);
  // The row is held by a Ref and tested on each call, so no card is made once it is gone. The menu
  // is captured as a plain pointer because the function is stored in that same menu.
  menu->makeCard = [rowRef, menu]() -> CUiUnit* {
    RectTransform* parent = rowRef.Get();
    if (parent == nullptr) return nullptr;
    // The name comes from the number of cards already listed, and the new card is not added here.
    // The caller must append it, or the next card gets the same name.
    return MakeUnitCard("Unit" + std::to_string(menu->cards.size() + 1), *parent);
  };
  // Each card is made before the list grows, so sizes 0, 1 and 2 give Unit1, Unit2 and Unit3.
  for (int i = 0; i < 3; ++i) menu->cards.emplace_back(menu->makeCard());

  // The video button: the video icon on the left, the text beside it; a free offer stretches
  // the text over the button and hides the icon.
  platform::ui::Button* ad = MakeWideButton("ButtonAd", rt, glm::vec2(0.0f, -290.0f), Positive, "Menu.EarnExtraUnits.Get");
  platform::GameObject& adObject = ad->gameObject();
  auto* part = adObject.AddComponent<CMenuEarnExtraUnitsAdButton>();
  part->button = adObject.AddComponent<CButtonOnClickAction>();
  // Relies on MakeButton giving its button a child named "Face" that has a RectTransform; renaming
  // it there breaks this lookup.
  auto* face = adObject.transform().Find("Face")->gameObject().GetComponent<RectTransform>();
  if (auto* label = adObject.GetComponentInChildren<platform::ui::Text>(true)) {
    RectTransform& labelRect = label->rectTransform();
    // On a stretched label a negative width means narrower than the parent. For a parent 400 wide
    // this gives 290, and the shift of 45 moves the text to between 100 and 390, making room for
    // the icon on the left.
    labelRect.SetSizeDelta(glm::vec2(-110.0f, 0.0f));
    labelRect.SetAnchoredPosition(glm::vec2(45.0f, 0.0f));
    part->text.SetTextElement(label);
  }
  RectTransform& iconRect = Placed("Icon", *face, glm::vec2(0.0f, 0.5f), glm::vec2(72.0f, 54.0f), glm::vec2(70.0f, 0.0f));
  part->icon.Init(AddPicture(iconRect, WheelSprites::VideoIcon(), platform::Color(1.0f)));
  menu->adButton = part;
}

void BuildRateUs(platform::GameObject& root) {
  auto* menu = MakeMenuRoot<CMenuRateUs>(root, "Configs/MenuStrategies/ScaleBlend", true);
  auto& rt = *root.GetComponent<RectTransform>();
  RectTransform& panel = MakeDialog(rt, glm::vec2(620.0f, 700.0f), "Menu.RateUs.Title");
  MakeCloseButton(rt, menu, glm::vec2(270.0f, 300.0f));
  platform::ui::Text* stars =
      AddLabel(Placed("Stars", panel, kCentre, glm::vec2(480.0f, 100.0f), glm::vec2(0.0f, 130.0f)), 76.0f, true);
  // The stars are one plain text for show; pressing them selects no rating.
  stars->SetText("\u2605\u2605\u2605\u2605\u2605");
  stars->SetColor(kGold);
  AddLocalized(Placed("Content", panel, kCentre, glm::vec2(520.0f, 100.0f), glm::vec2(0.0f, 10.0f)), "Menu.RateUs.Content",
               30.0f, false, true);
  RectTransform& reward = Placed("Reward", panel, kCentre, glm::vec2(300.0f, 80.0f), glm::vec2(0.0f, -90.0f));
  // Fills the two fields that CMenuRateUs::SetReward later writes to.
  MakeRewardRow(reward, menu->imageReward, menu->labelReward, 64.0f);

  platform::ui::Button* rate = MakeWideButton("ButtonRateUs", rt, glm::vec2(0.0f, -240.0f), Accent, "Menu.RateUs.Rate");
  // The part must sit on the button's own object: it shows and hides that object with the menu,
  // and looks there for the Button it disables after a rating.
  auto* part = rate->gameObject().AddComponent<CMenuRateUsButton>();
  // Set while building, because CMenuRateUsButton::Init attaches the store page action to it and
  // skips that step when the field is empty.
  part->button = rate->gameObject().AddComponent<CButtonOnClickAction>();
  menu->rateUsButton = part;
}

}  // namespace

// These five functions hand over a builder without running it, and are what links the builders in
// the unnamed namespace to the menu classes. A path has to be registered before its menu is first
// requested.
void CMenuBossIncoming::RegisterTemplate() { platform::Resources::RegisterTemplate(TemplatePath, BuildBossIncoming); }
void CMenuBossShowcase::RegisterTemplate() { platform::Resources::RegisterTemplate(TemplatePath, BuildBossShowcase); }
void CMenuCrossPromo::RegisterTemplate() { platform::Resources::RegisterTemplate(TemplatePath, BuildCrossPromo); }
void CMenuEarnExtraUnits::RegisterTemplate() { platform::Resources::RegisterTemplate(TemplatePath, BuildEarnExtraUnits); }
void CMenuRateUs::RegisterTemplate() { platform::Resources::RegisterTemplate(TemplatePath, BuildRateUs); }

}  // namespace Cobaltfern
