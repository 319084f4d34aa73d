#pragma once
// The roulette's claim button: a rewarded video, and when it has played to its end the strip
// rolls for the reward. While the video runs the button shows as unusable and a second press is
// ignored; a video that fails or is closed leaves the button usable for another try.

#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/presentation/ui/CUiImage.h"
#include "engine/presentation/ui/CUiText.h"
#include "platform/core/Component.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace ZuvoEngine {
class CTweener;
}

namespace Cobaltfern {

class CAdsManagerCobaltfern;
class CButtonOnClickAction;
class CButtonUnusableVisual;
class CMenuUnitForFree;
class CPlayerDataAd;
class CPlayerDataManager;

class CMenuUnitForFreeClaimButton : public platform::Component {
 public:
  // Plays a rewarded video: exactly one of the two callbacks runs, once, on the main thread.
  using RewardedPlayer = std::function<void(std::function<void()> onFinish, std::function<void()> onFailed)>;

  // Set by the template.
  platform::Ref<platform::ui::Image> iconImage;
  platform::Ref<platform::ui::Text> label;
  platform::Ref<CButtonOnClickAction> button;
  platform::Ref<ZuvoEngine::CTweener> tweener;
  // How the video is played; empty: the game root's ads manager.
  RewardedPlayer rewardedPlayer;

  CMenuUnitForFreeClaimButton();
  ~CMenuUnitForFreeClaimButton() override;

  void Init(CMenuUnitForFree* menu, CPlayerDataManager* data);
  // The text and the video icon by the ad record; the pulse; the unusable look while processing.
  void Repaint();
  void OnClick();

  bool IsProcessing() const { return isProcessing; }
  bool IconShown() const;
  bool LooksUnusable() const { return looksUnusable; }

 protected:
  void OnDestroyed() override;

 private:
  struct STextPosition {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{0.0f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
  };
  void RefreshVisual();
  void PlayRewarded(std::function<void()> onFinish, std::function<void()> onFailed);
  void PlaceText(bool withIcon);

  ZuvoEngine::CUiImage icon;
  ZuvoEngine::CUiText text;
  CAdsManagerCobaltfern* adsManager = nullptr;
  platform::Ref<CMenuUnitForFree> parentMenu;
  CPlayerDataAd* adData = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  std::unique_ptr<CButtonUnusableVisual> unusableVisual;
  STextPosition rewardTextPosition;
  bool isProcessing = false;
  bool looksUnusable = false;
};

}  // namespace Cobaltfern
