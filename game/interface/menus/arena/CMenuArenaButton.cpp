/*
 * Passes presses on the arena menu's buttons to CMenuArena and shows the state it sends back. The
 * base button wires the click, and the fight and unit buttons put their own action in
 * OnButtonClick. In the other direction the menu pushes price, unit and background into a unit
 * button, which hands them to its picture, badge and price display. The level and the tutorial
 * state come from listeners on the player's progress, each guarded by a flag so that a repeated
 * Init adds it once.
 */
#include "game/interface/menus/arena/CMenuArenaButton.h"

#include <fmt/format.h>

#include "engine/core/CExtension.h"
#include "engine/core/CTranslation.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/interface/buttons/CButtonVariableGraphics.h"
#include "game/core/GameSound.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/tooltip/UnitPictures.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/CUiTier.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

CGameController* GameRoot() { return CGameController::IsNull() ? nullptr : CGameController::Instance(); }

CPlayerDataManager* RootPlayerData() {
  CGameController* root = GameRoot();
  return root != nullptr ? root->PlayerDataManager() : nullptr;
}

}  // namespace

// ---- CMenuArenaButton

void CMenuArenaButton::Init(CMenuArena* pMenu) {
  CMenuArenaComponent::Init(pMenu);
  RegisterEvents();
}

void CMenuArenaButton::RegisterEvents() {
  platform::ui::Button* b = button.Get();
  // Without a button the listener id stays 0, so a later call can still wire it.
  if (b == nullptr) {
    platform::Log::Error("{0} has no button to press", gameObject().name());
    return;
  }
  if (clickListener != 0) return;  // wired once
  clickListener = b->onClick.AddListener([this] { OnButtonClick(); });
}

void CMenuArenaButton::UnregisterEvents() {
  // This clears every listener on the button's click, including those added by other code. The id
  // goes back to 0 so that RegisterEvents can wire the button again.
  if (platform::ui::Button* b = button.Get()) b->onClick.RemoveAllListeners();
  clickListener = 0;
}

void CMenuArenaButton::OnButtonClick() { PlaySound(EAudio::Click); }

void CMenuArenaButton::SetInteractable(bool state) {
  if (platform::ui::Button* b = button.Get(); b != nullptr && b->interactable() != state) b->SetInteractable(state);
}

// ---- CMenuArenaButtonFight

std::string CMenuArenaButtonFight::LevelText(int level) { return fmt::format("Level {}", level); }

void CMenuArenaButtonFight::Init(CMenuArena* pMenu) {
  CMenuArenaButton::Init(pMenu);
  if (CButtonVariableGraphics* look = graphics.Get()) look->Init();
  // Kept beside the player data to tell, when unregistering, whether the root that owns the data
  // is still there.
  gameController = GameRoot();
  playerDataManager = RootPlayerData();
  // Without player data the button still takes presses, but shows no level and follows no changes.
  if (playerDataManager == nullptr) return;
  // The listener reports only later changes, so the current level is shown here once.
  ShowLevel(playerDataManager->Progress().Level);
  if (!listensToLevel) {
    playerDataManager->Progress().OnLevelChanged.AddListener({this, &CMenuArenaButtonFight::OnLevelChanged});
    listensToLevel = true;
  }
}

void CMenuArenaButtonFight::UnregisterEvents() {
  CMenuArenaButton::UnregisterEvents();
  // The record goes with the gameplay root: once the root is gone there is nothing to leave.
  if (listensToLevel && playerDataManager != nullptr && gameController) {
    playerDataManager->Progress().OnLevelChanged.RemoveListener({this, &CMenuArenaButtonFight::OnLevelChanged});
  }
  listensToLevel = false;
}

void CMenuArenaButtonFight::OnButtonClick() {
  // When the battle starts the menu has already played the fight sound, so the ordinary click is
  // heard only when no battle could start.
  if (menu != nullptr && menu->OnButtonFightClick()) return;
  CMenuArenaButton::OnButtonClick();
}

void CMenuArenaButtonFight::ShowLevel(int level) {
  platform::ui::Text* text = labelLevel.Get();
  if (text == nullptr) return;
  std::string shown = LevelText(level);
  // The text is set only when it differs, so an unchanged level does not touch the label.
  if (text->text() != shown) text->SetText(std::move(shown));
}

// ---- CMenuArenaButtonUnitCurrency

void CMenuArenaButtonUnitCurrency::Init() {
  if (ZuvoEngine::CMultiImageBase* picture = icon.Get()) {
    picture->Init();
    picture->SetImage(IconCurrency);
  }
  if (CUiNumber* number = label.Get()) number->Init();
}

void CMenuArenaButtonUnitCurrency::SetPrice(const Quad& price) {
  isFree = false;
  SetIcon(IconCurrency);
  if (CUiNumber* number = label.Get()) number->Set(price);
}

void CMenuArenaButtonUnitCurrency::SetFree() {
  isFree = true;
  SetIcon(IconVideo);
  // If the translation is missing, the key itself is shown.
  std::string text = ZuvoEngine::CTranslation::Instance()->GetText("Generic.Free").value_or("Generic.Free");
  if (CUiNumber* number = label.Get()) number->Set(text);
}

void CMenuArenaButtonUnitCurrency::SetIcon(int index) {
  ZuvoEngine::CMultiImageBase* picture = icon.Get();
  // The menu sends prices at each balance change, so an icon that is already showing is left
  // alone.
  if (picture == nullptr || picture->ActiveIndex() == index) return;
  picture->SetImage(index);
}

// ---- CMenuArenaButtonUnit

void CMenuArenaButtonUnit::Init(CMenuArena* pMenu) {
  CMenuArenaButton::Init(pMenu);
  canvasGroup = gameObject().GetComponent<platform::ui::CanvasGroup>();
  // The parts are set up here because the menu's first UpdateData, which runs after all parts'
  // Init, pushes values into them.
  if (CUiTier* badge = tier.Get()) badge->Init();
  if (CMenuArenaButtonUnitCurrency* price = currencyVisual.Get()) price->Init();
  if (ZuvoEngine::CMultiImageBase* background = bgImage.Get()) background->Init();
  gameController = GameRoot();
  playerDataManager = RootPlayerData();
  if (playerDataManager == nullptr) return;
  if (!listensToTutorial) {
    playerDataManager->Progress().OnTutorialChanged.AddListener({this, &CMenuArenaButtonUnit::OnTutorialChanged});
    listensToTutorial = true;
  }
  // At set-up the helicopter button takes its tutorial state at once, without the fade that later
  // changes use.
  if (type == EUnitType::Helicopter) {
    ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup.Get(), ShownBy(playerDataManager->Progress().TutorialState));
  }
}

void CMenuArenaButtonUnit::OnDestroyed() {
  CMenuArenaButton::OnDestroyed();
  // The fade works on this button's canvas group, so it is stopped before the button goes.
  stateTween.Kill();
  if (listensToTutorial && playerDataManager != nullptr && gameController) {
    playerDataManager->Progress().OnTutorialChanged.RemoveListener({this, &CMenuArenaButtonUnit::OnTutorialChanged});
  }
  listensToTutorial = false;
}

void CMenuArenaButtonUnit::OnButtonClick() {
  // The click sounds before the menu decides, so it is heard even when the purchase is refused.
  CMenuArenaButton::OnButtonClick();
  if (menu != nullptr) menu->OnButtonUnitClick(type);
}

void CMenuArenaButtonUnit::SetUnit(EUnit unit) {
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  const CConfigUnit* record = resources != nullptr ? resources->Units().GetConfig(unit) : nullptr;
  platform::ui::Image* picture = iconUnit.Get();
  // The picture counts as shown only if the unit is the same, the image still has the texture set
  // here and that texture still exists. If one of these fails, the picture is fetched again.
  const bool shown = picture != nullptr && unit == pictureUnit && picture->sprite().texture == pictureTexture &&
                     platform::Textures::Info(pictureTexture) != nullptr;
  if (picture != nullptr && record != nullptr && !shown) {
    const platform::Sprite& sprite = UnitPictures::Of(*record);
    if (picture->sprite().texture != sprite.texture) {
      picture->SetSprite(sprite);
      picture->SetNativeSize();
    }
    pictureUnit = unit;
    pictureTexture = sprite.texture;
  }
  if (CUiTier* badge = tier.Get()) badge->Set(unit);
  // Relies on the menu having stored the type's current price first, as UpdateData does: a unit
  // the player cannot pay for gets the default background.
  SetBg(menu != nullptr && menu->CanSpawnExtraUnits(type));
}

void CMenuArenaButtonUnit::SetBg(bool offerReady) {
  ZuvoEngine::CMultiImageBase* background = bgImage.Get();
  const int index = offerReady ? BgOfferReady : BgDefault;
  if (background == nullptr || background->ActiveIndex() == index) return;
  background->SetImage(index);
}

void CMenuArenaButtonUnit::SetPrice(const Quad& price) {
  if (CMenuArenaButtonUnitCurrency* visual = currencyVisual.Get()) visual->SetPrice(price);
}

void CMenuArenaButtonUnit::SetFree() {
  if (CMenuArenaButtonUnitCurrency* visual = currencyVisual.Get()) visual->SetFree();
}

platform::ui::CanvasGroup* CMenuArenaButtonUnit::CanvasGroup() const { return canvasGroup.Get(); }

void CMenuArenaButtonUnit::SetVisible(bool state) {
  // Stops a fade still running, so that two fades do not pull the alpha in opposite directions and
  // the older one cannot apply its outdated state at its end.
  stateTween.Kill();
  platform::ui::CanvasGroup* group = canvasGroup.Get();
  if (group == nullptr) return;
  const platform::Ref<CMenuArenaButtonUnit> self(this);
  stateTween = platform::Tweens::Sequence();
  stateTween.AppendInterval(FadeDelay);
  stateTween.Append(platform::Tweens::Fade(*group, state ? 1.0f : 0.0f, FadeDuration));
  stateTween.SetTarget(group);
  // The canvas is switched to its final state only after the fade, so the alpha change can be seen
  // first. The Ref covers a button destroyed before the fade ends.
  stateTween.OnComplete([self, state] {
    CMenuArenaButtonUnit* button = self.Get();
    if (button == nullptr) return;
    ZuvoEngine::CExtension::SetEnableCanvas(button->canvasGroup.Get(), state);
    // The finished handle is dropped, so a later Kill has no old tween to act on.
    button->stateTween = {};
  });
}

bool CMenuArenaButtonUnit::ShownBy(ETutorialState state) const {
  // Only a helicopter button that follows the tutorial depends on the state; for a tank button, or
  // with followsTutorial off, this is true in every state.
  return type != EUnitType::Helicopter || !followsTutorial || VisibleInTutorial(state);
}

void CMenuArenaButtonUnit::OnTutorialChanged(ETutorialState state) {
  // Other types ignore the change, so their visibility is never animated from here.
  if (type == EUnitType::Helicopter) SetVisible(ShownBy(state));
}

}  // namespace Cobaltfern
