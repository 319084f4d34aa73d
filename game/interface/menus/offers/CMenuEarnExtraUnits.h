#pragma once
// The earn-extra-units offer that may follow a paid purchase: two cards of the units it gives
// (from the bought type's reward list) and a button that gives them for a rewarded video. With
// no room for the units the button only clicks (the units' toast says why); a failed video
// gives nothing and the button works again; a video that pays gives the units once and closes
// the offer. The close button and the back key leave it. Every close reports the
// "EarnExtraUnits" event (taken, and whether by video).

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/presentation/ui/CUiImage.h"
#include "engine/presentation/ui/CUiText.h"
#include "game/core/Enums.h"
#include "game/interface/menus/CMenuCobaltfern.h"

namespace platform::ui {
class RectTransform;
}

namespace Cobaltfern {

class CAdsManagerCobaltfern;
class CButtonOnClickAction;
class CMenuEarnExtraUnits;
class CPlayerDataAd;
class CPlayerDataManager;
class CUiUnit;

// The layout a text had when it was made, to put it back after it was stretched.
struct SRewardTextPosition {
  SRewardTextPosition() = default;
  explicit SRewardTextPosition(platform::ui::RectTransform* rect);

  // The recorded layout when `toDefault`, else zero position and zero size offset (the text
  // stretched over its parent).
  void SetPosition(bool toDefault) const;

  platform::ui::RectTransform* rectTransform = nullptr;
  glm::vec2 defaultTextAnchoredPosition{0.0f};
  glm::vec2 defaultTextSizeDelta{0.0f};
};

class CMenuEarnExtraUnitsAdButton : public platform::Component {
 public:
  // Plays a rewarded video: exactly one of the two callbacks runs, once, on the main thread.
  using RewardedPlayer = std::function<void(std::function<void()> onFinish, std::function<void()> onFailed)>;

  // Set by the template.
  ZuvoEngine::CUiImage icon;  // the video icon
  ZuvoEngine::CUiText text;
  platform::Ref<CButtonOnClickAction> button;
  // How a press plays its video; empty: the game root's ads manager.
  RewardedPlayer rewardedPlayer;

  void Init(CMenuEarnExtraUnits* menu);
  // The video look once the record's free offer is taken (always, for this source), else the
  // free look: the text over the whole button and no icon.
  void Repaint();
  void SetText();
  void SetIcon();
  void OnClick();

  bool IsProcessing() const { return isProcessing; }

 private:
  bool FreeRewardTaken() const;

  CAdsManagerCobaltfern* adsManager = nullptr;
  CMenuEarnExtraUnits* parentMenu = nullptr;
  SRewardTextPosition textPosition;
  bool isProcessing = false;
};

class CMenuEarnExtraUnits : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuEarnExtraUnits";
  static void RegisterTemplate();

  enum class EOfferTaken : std::int32_t { No = 0, ViaFreeOffer = 1, ViaAd = 2, ViaCrystals = 3 };

  // Set by the template: the unit cards in their row (unit1 and unit2 first), and how to add one
  // more card to the row when an offer grants more units than there are cards.
  std::vector<platform::Ref<CUiUnit>> cards;
  std::function<CUiUnit*()> makeCard;
  platform::Ref<CMenuEarnExtraUnitsAdButton> adButton;

  int GetMenuId() const override { return ToId(EMenuId::EarnExtraUnits); }
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // The opener's hand-over: the offer is for `type`; one card shows each unit it grants, the
  // cards left over are hidden.
  void SetMenu(EUnitType type);
  // The cards shown now, in order.
  std::vector<CUiUnit*> ShownCards() const;
  void MenuOpenStart() override;
  void MenuCloseStart() override;

  // Every unit of every reward of the type's list, in order.
  std::vector<EUnit> GetRewardUnits() const;
  // Room for all of them (else the units' toast shows).
  bool HasSpaceForExtraUnits() const;
  // Gives the units of the type's rewards, records how, and closes the offer.
  void SpawnUnits(EOfferTaken how);

  EUnitType UnitType() const { return unitType; }
  EOfferTaken OfferTaken() const { return offerTaken; }
  // The offer's ad record (source EarnExtraUnits); none without player data.
  CPlayerDataAd* AdData() const;
  // Counts the openings: a video that ends after its opening is over gives nothing.
  int Opening() const { return opening; }

 private:
  CPlayerDataManager* playerDataManager = nullptr;
  EUnitType unitType = EUnitType::None;
  EOfferTaken offerTaken = EOfferTaken::No;
  int opening = 0;
};

}  // namespace Cobaltfern
