#pragma once
// A spacer that makes room for the banner at one position: shown while the banner there loads
// or is up, hidden otherwise; its content's height is the room the banner takes in UI units.

#include "game/services/ads/CAdsBanner.h"
#include "platform/core/Component.h"

namespace platform::ui {
class RectTransform;
}

namespace Cobaltfern {

class CAdsManagerCobaltfern;

class CAdsBannerGraphics : public platform::Component {
 public:
  // A spacer for `type` under `parent`: a UI rectangle across the screen's edge of that position.
  static CAdsBannerGraphics& Build(platform::GameObject& parent, EAdsBannerType type);

  // (2100 / screen height) x h x 2 + 250, h the banner's height in pixels on this screen.
  static float ContentHeight();

  // Sets the content's height, follows the banner's changes and hides this object.
  void Init(CAdsManagerCobaltfern* manager);

  EAdsBannerType type = EAdsBannerType::None;
  platform::Ref<platform::ui::RectTransform> content;

 protected:
  void OnDestroyed() override;

 private:
  void OnBannerChanged(SAdsBannerInfo info);

  platform::Ref<CAdsManagerCobaltfern> adsManager;
};

}  // namespace Cobaltfern
