#pragma once
// The arena menu's buttons. Each is an arena menu part that wires its UI button's click at the
// menu's set-up and plays the click sound when pressed:
//   CMenuArenaButtonFight  the fight button with the level label ("Level 7"): asks the menu to
//                          start the battle and only clicks when that is refused;
//   CMenuArenaButtonUnit   one buy button per unit type: the unit's picture and tier badge, the
//                          price of the next unit (or the free-by-video look), and the background
//                          that shows when the earn-extra-units offer is ready.
// CMenuArenaButtonUnitCurrency is the buy button's price: the coin or video icon and the amount.

#include <string>

#include "game/core/Enums.h"
#include "game/core/Quad.h"
#include "game/interface/menus/arena/IMenuArenaComponent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace platform::ui

namespace ZuvoEngine {
class CMultiImageBase;
}

namespace Cobaltfern {

class CButtonVariableGraphics;
class CGameController;
class CPlayerDataManager;
class CUiNumber;
class CUiTier;

class CMenuArenaButton : public CMenuArenaComponent {
 public:
  // Set by the template.
  platform::Ref<platform::ui::Button> button;

  // Keeps the menu, then wires the click.
  void Init(CMenuArena* pMenu) override;
  virtual void RegisterEvents();
  // Removes every click listener of the button.
  virtual void UnregisterEvents();
  // The click sound.
  virtual void OnButtonClick();
  void SetInteractable(bool state);

 protected:
  void OnDestroyed() override { UnregisterEvents(); }

 private:
  platform::ui::ListenerId clickListener = 0;
};

class CMenuArenaButtonFight : public CMenuArenaButton {
 public:
  // Set by the template.
  platform::Ref<CButtonVariableGraphics> graphics;
  platform::Ref<platform::ui::Text> labelLevel;

  // The pressed look, the current level, and the level's changes from then on.
  void Init(CMenuArena* pMenu) override;
  void UnregisterEvents() override;
  // The battle starts, or, when it cannot, the click sound plays.
  void OnButtonClick() override;
  // "Level " and the level in decimal (the word is the same in every language).
  void ShowLevel(int level);
  static std::string LevelText(int level);

 private:
  void OnLevelChanged(int level) { ShowLevel(level); }

  CPlayerDataManager* playerDataManager = nullptr;
  platform::Ref<CGameController> gameController;
  bool listensToLevel = false;
};

class CMenuArenaButtonUnitCurrency : public platform::Component {
 public:
  static constexpr int IconCurrency = 0;
  static constexpr int IconVideo = 1;

  // Set by the template: image 0 the coin, image 1 the video.
  platform::Ref<ZuvoEngine::CMultiImageBase> icon;
  platform::Ref<CUiNumber> label;

  void Init();
  // The coin and the amount.
  void SetPrice(const Quad& price);
  // The video icon and the localised "Generic.Free".
  void SetFree();
  void SetIcon(int index);
  bool IsFree() const { return isFree; }

 private:
  bool isFree = false;
};

class CMenuArenaButtonUnit : public CMenuArenaButton {
 public:
  static constexpr float FadeDelay = 0.5f;
  static constexpr float FadeDuration = 0.3f;
  static constexpr int BgDefault = 0;
  static constexpr int BgOfferReady = 1;

  // The helicopter button waits for the tutorial's step that teaches it (BuyUnitHelicopter) and
  // shows from then on. Tests of the buttons alone may switch the rule off.
  static inline bool followsTutorial = true;
  static bool VisibleInTutorial(ETutorialState state) { return state > ETutorialState::PlaySecondLevel; }

  // Set by the template.
  EUnitType type = EUnitType::None;
  platform::Ref<platform::ui::Image> iconUnit;
  platform::Ref<CMenuArenaButtonUnitCurrency> currencyVisual;
  platform::Ref<ZuvoEngine::CMultiImageBase> bgImage;
  platform::Ref<CUiTier> tier;

  void Init(CMenuArena* pMenu) override;
  // The click sound, then the menu's buy flow for this type.
  void OnButtonClick() override;

  // The unit's picture and tier, and the background for the earn-extra offer.
  void SetUnit(EUnit unit);
  // Background 1 while the earn-extra offer can be made for this button, else 0.
  void SetBg(bool offerReady);
  void SetPrice(const Quad& price);
  void SetFree();
  // Fades the button in or out after FadeDelay over FadeDuration; at the end it takes presses
  // (or not) with the value. A running fade is replaced.
  void SetVisible(bool state);
  void OnTutorialChanged(ETutorialState state);

  bool IsFading() const { return stateTween.IsActive(); }
  platform::ui::CanvasGroup* CanvasGroup() const;

 protected:
  void OnDestroyed() override;

 private:
  // Whether the tutorial lets this button show.
  bool ShownBy(ETutorialState state) const;

  CPlayerDataManager* playerDataManager = nullptr;
  platform::Ref<CGameController> gameController;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  platform::TweenHandle stateTween;
  bool listensToTutorial = false;
  // The unit whose picture the icon shows and that picture's texture: showing the same unit
  // again (each time the arena menu opens) looks nothing up.
  EUnit pictureUnit = EUnit::None;
  unsigned pictureTexture = 0;
};

}  // namespace Cobaltfern
