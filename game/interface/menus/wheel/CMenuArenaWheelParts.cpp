/*
 * Fills the wheel menu's buttons and labels and keeps the shown amounts in step with the arrow.
 * Each part gets its menu in Init, where the claim button and the hub reward also subscribe to the
 * menu's active item event. InitData then runs at every opening and stores the battle's reward,
 * which later item changes multiply, so it has to come before them for the amounts to be right.
 * Presses go the other way: a button passes them to its own OnButtonClick, which hands the claim
 * or the discard to the menu.
 */
#include "game/interface/menus/wheel/CMenuArenaWheelParts.h"

#include "engine/core/CTranslation.h"
#include "engine/presentation/tween/CTweener.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataAds.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/buttons/UiSound.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/interface/menus/wheel/CMenuArenaWheelCore.h"
#include "game/interface/widgets/CUiNumber.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

using ItemListener = ZuvoEngine::CEvent<CMenuArenaWheelItem*>::Listener;

// The key also comes back when there is no translation instance, so callers always have a text to
// set.
std::string WheelText(const std::string& key) {
  const ZuvoEngine::CTranslation* translation = ZuvoEngine::CTranslation::Instance();
  return translation != nullptr ? translation->GetText(key).value_or(key) : key;
}

// ---- CMenuArenaWheelButton ----

void CMenuArenaWheelButton::Init(CMenuArenaWheel* pMenu) {
  // The base stores the menu first; subclasses that call this Init read it straight afterwards.
  CMenuArenaWheelComponent::Init(pMenu);
  button = gameObject().GetComponent<platform::ui::Button>();
  if (platform::ui::Button* pressable = button.Get()) {
    // The listener holds a Ref and checks it at each press instead of capturing a bare pointer.
    // The call is virtual, so one listener serves every kind of button.
    pressable->onClick.AddListener([self = platform::Ref<CMenuArenaWheelButton>(this)] {
      if (CMenuArenaWheelButton* wheelButton = self.Get()) wheelButton->OnButtonClick();
    });
  } else {
    platform::Log::Error("{}: a wheel button without a button", gameObject().name());
  }
}

void CMenuArenaWheelButton::OnDestroyed() {
  // This clears the button's whole listener list, including listeners that other code may have
  // added to it.
  if (platform::ui::Button* pressable = button.Get()) pressable->onClick.RemoveAllListeners();
}

// ---- CMenuArenaWheelButtonClaim ----

void CMenuArenaWheelButtonClaim::Init(CMenuArenaWheel* pMenu) {
  CMenuArenaWheelButton::Init(pMenu);
  icon.Init(iconImage.Get());
  if (platform::ui::Text* text = labelClaimText.Get()) {
    // Without a caption no text element is handed over, and SetLabel tests for that before it
    // writes.
    labelClaim.SetTextElement(text);
    labelClaim.Init();
  }
  if (CUiNumber* number = labelReward.Get()) number->Init();
  if (menu != nullptr) {
    // The menu is kept a second time as a Ref, so that OnDestroyed can tell whether it still
    // exists. The listener captures a bare this and must therefore be removed before this object
    // goes.
    listenedMenu = menu;
    menu->OnActiveItemChanged.AddListener({this, [this](CMenuArenaWheelItem* item) { OnActiveItemChanged(item); }});
  }
}

void CMenuArenaWheelButtonClaim::OnDestroyed() {
  // The key is the same this that was registered in Init, so only this part's listener is removed.
  if (CMenuArenaWheel* listened = listenedMenu.Get()) listened->OnActiveItemChanged.RemoveListener(ItemListener::Key(this));
  CMenuArenaWheelButton::OnDestroyed();
}

bool CMenuArenaWheelButtonClaim::FreeRewardTaken() const {
  // No menu or no ad record counts as not taken: the button then reads as free and hides the icon.
  const CPlayerDataAd* record = menu != nullptr ? menu->PlayerDataAd() : nullptr;
  return record != nullptr && record->IsFreeRewardTaken();
}

void CMenuArenaWheelButtonClaim::InitData(const SCurrency& reward, EBattleResult /*result*/) {
  // Stored before ShowReward below, which multiplies it: a reward of 200 over a segment of 3 shows
  // 600.
  battleReward = reward.Value;
  if (ZuvoEngine::CTweener* pulse = tween.Get()) pulse->Tween();
  SetIcon();
  SetLabel();
  // What the segment under the arrow pays, from the first frame (the arrow starts inside one).
  const CMenuArenaWheelCore* wheel = menu != nullptr ? menu->Wheel() : nullptr;
  // ShowReward is called directly rather than through OnActiveItemChanged, so opening the menu
  // plays no tick. Without an active item the label keeps its former amount.
  if (const CMenuArenaWheelItem* item = wheel != nullptr ? wheel->ActiveItem() : nullptr) ShowReward(item->Multiplier());
}

void CMenuArenaWheelButtonClaim::SetIcon() { icon.SetActive(FreeRewardTaken()); }

// Judged by the image's enabled flag, not by whether its object is active; a missing image counts
// as hidden.
bool CMenuArenaWheelButtonClaim::IconShown() const {
  const platform::ui::Image* image = icon.Image();
  return image != nullptr && image->enabled();
}

void CMenuArenaWheelButtonClaim::SetLabel() {
  if (labelClaim.TextElement() == nullptr) return;
  labelClaim.SetValue(WheelText(FreeRewardTaken() ? "Generic.Claim" : "Generic.Free"));
}

void CMenuArenaWheelButtonClaim::ShowReward(int multiplier) {
  // The multiplier becomes a Quad before the product is taken, so large rewards are never
  // multiplied as int.
  if (CUiNumber* number = labelReward.Get()) number->Set(Quad(multiplier) * battleReward);
}

void CMenuArenaWheelButtonClaim::OnActiveItemChanged(CMenuArenaWheelItem* item) {
  // With no item or no game instance the last amount stays and no tick sounds.
  if (item == nullptr || CBaseGame::IsNull()) return;
  ShowReward(item->Multiplier());
  PlayUiSound(EAudio::LuckyWheelClick);
}

void CMenuArenaWheelButtonClaim::OnButtonClick() {
  PlayUiSound(EAudio::LuckyWheelClaim);
  if (menu != nullptr) menu->ClaimReward();
  if (ZuvoEngine::CTweener* pulse = tween.Get()) pulse->Stop();
}

void CMenuArenaWheelButtonClaim::Release() {
  // Leaving by the close button does not pass through this button's OnButtonClick, so the pulse
  // has to be stopped here as well.
  if (ZuvoEngine::CTweener* pulse = tween.Get()) pulse->Stop();
}

// ---- CMenuArenaWheelButtonClose ----

void CMenuArenaWheelButtonClose::OnButtonClick() {
  if (menu != nullptr) menu->DiscardReward();
}

// ---- CMenuArenaWheelHeader ----

void CMenuArenaWheelHeader::Init(CMenuArenaWheel* pMenu) {
  CMenuArenaWheelComponent::Init(pMenu);
  if (CUiNumber* number = labelReward.Get()) {
    // The plus is given once here; InitData later sets only the value.
    number->Init();
    number->SetPrefix("+");
  }
  for (const platform::Ref<ZuvoEngine::CMultiImageBase>& image : images) {
    if (ZuvoEngine::CMultiImageBase* multi = image.Get()) multi->Init();
  }
  if (platform::ui::Text* text = labelBattleText.Get()) {
    labelBattle.SetTextElement(text);
    labelBattle.Init();
  }
}

void CMenuArenaWheelHeader::InitData(const SCurrency& reward, EBattleResult result) {
  for (const platform::Ref<ZuvoEngine::CMultiImageBase>& image : images) {
    // Images are indexed from 0 and results are expected to count from 1. The order must match the
    // template's tints: victory, defeat, draw.
    if (ZuvoEngine::CMultiImageBase* multi = image.Get()) multi->SetImage(static_cast<int>(result) - 1);
  }
  if (CUiNumber* number = labelReward.Get()) number->Set(reward.Value);
  // The ribbon and the reward are already set by now, so a header without a title still shows
  // both.
  if (labelBattle.TextElement() == nullptr) return;
  // Everything other than a victory or a draw falls through to the loser's title.
  const char* key = result == EBattleResult::Victory ? "Menu.ArenaWheel.Winner"
                    : result == EBattleResult::Draw  ? "Menu.ArenaWheel.Draw"
                                                     : "Menu.ArenaWheel.Loser";
  labelBattle.SetValue(WheelText(key));
}

// ---- CMenuArenaWheelReward ----

void CMenuArenaWheelReward::Init(CMenuArenaWheel* pMenu) {
  CMenuArenaWheelComponent::Init(pMenu);
  if (menu != nullptr) {
    listenedMenu = menu;
    menu->OnActiveItemChanged.AddListener({this, [this](CMenuArenaWheelItem* item) { OnActiveItemChanged(item); }});
  }
  // The label's size as the template made it, read once so that InitData can restore it at each
  // opening.
  if (platform::ui::Text* text = labelReward.Get()) labelSize = text->rectTransform().sizeDelta();
}

void CMenuArenaWheelReward::OnDestroyed() {
  if (CMenuArenaWheel* listened = listenedMenu.Get()) listened->OnActiveItemChanged.RemoveListener(ItemListener::Key(this));
}

void CMenuArenaWheelReward::Show(const Quad& value) {
  if (platform::ui::Text* text = labelReward.Get()) text->SetText(value.ToString());
}

void CMenuArenaWheelReward::InitData(const SCurrency& reward, EBattleResult /*result*/) {
  battleReward = reward.Value;
  if (platform::ui::Text* text = labelReward.Get()) text->rectTransform().SetSizeDelta(labelSize);
  // The reward the segment under the arrow pays; the plain reward when no segment shows.
  const CMenuArenaWheelCore* wheel = menu != nullptr ? menu->Wheel() : nullptr;
  const CMenuArenaWheelItem* item = wheel != nullptr ? wheel->ActiveItem() : nullptr;
  // A reward of 200 shows as 1000 over a segment of 5, and as 200 when there is no active item.
  Show(item != nullptr ? Quad(item->Multiplier()) * battleReward : battleReward);
}

void CMenuArenaWheelReward::OnActiveItemChanged(CMenuArenaWheelItem* item) {
  if (item == nullptr) return;
  Show(Quad(item->Multiplier()) * battleReward);
  PlayUiSound(EAudio::LuckyWheelClick);
}

// ---- CMenuArenaWheelBackground ----

void CMenuArenaWheelBackground::InitData(const SCurrency& /*reward*/, EBattleResult result) {
  platform::ui::Text* text = label.Get();
  if (text == nullptr) return;
  // This is caption text only; the amounts paid and shown come from the segments' own multipliers.
  const std::string multiplier = result == EBattleResult::Victory ? "5x" : "10x";
  const ZuvoEngine::CTranslation* translation = ZuvoEngine::CTranslation::Instance();
  std::optional<std::string> caption;
  if (translation != nullptr) caption = translation->GetText("Menu.ArenaWheel.Get", multiplier);
  // The fallback keeps the multiplier, giving "Menu.ArenaWheel.Get 5x" when there is no
  // translation.
  text->SetText(caption.value_or("Menu.ArenaWheel.Get " + multiplier));
}

// ---- CMenuArenaWheelTutorial ----

void CMenuArenaWheelTutorial::InitData(const SCurrency& /*reward*/, EBattleResult /*result*/) {
  platform::ui::CanvasGroup* group = canvasGroup.Get();
  if (group == nullptr) return;
  // The controller is tested before its instance is used; without it or its player data the hint
  // stays hidden.
  CPlayerDataManager* data = CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager();
  const bool show = data != nullptr && data->Progress().TutorialState == ETutorialState::SpinArenaWheel;
  group->alpha = show ? 1.0f : 0.0f;
  // The template puts this part on the menu's root, so switching the hint's object off leaves the
  // part itself active for the next opening. SetActive is called only when the state really
  // changes.
  if (group->gameObject().activeSelf() != show) group->gameObject().SetActive(show);
}

}  // namespace Cobaltfern
