/*
 * Keeps room for the banner in the interface: a spacer is built flat at one screen edge, gets its
 * height in Init, and is then switched on and off by the banner's state events until it is
 * destroyed.
 */
#include "game/services/ads/CAdsBannerGraphics.h"

#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

CAdsBannerGraphics& CAdsBannerGraphics::Build(platform::GameObject& parent, EAdsBannerType type) {
  const bool top = type == EAdsBannerType::Top;
  platform::ui::RectTransform& rect =
      platform::ui::CreateUiObject(top ? "BannerSpacerTop" : "BannerSpacerBottom", nullptr);
  rect.transform().SetParent(&parent.transform(), false);
  // Both anchors share one y, so the rectangle spans the parent's width and has no height of its
  // own yet. The pivot on the same edge makes it grow inwards: down from the top, up from the
  // bottom.
  rect.SetAnchors(glm::vec2(0.0f, top ? 1.0f : 0.0f), glm::vec2(1.0f, top ? 1.0f : 0.0f));
  rect.SetPivot(glm::vec2(0.5f, top ? 1.0f : 0.0f));
  rect.SetSizeDelta(glm::vec2(0.0f, 0.0f));
  auto* spacer = rect.gameObject().AddComponent<CAdsBannerGraphics>();
  spacer->type = type;
  spacer->content = &rect;
  return *spacer;
}

float CAdsBannerGraphics::ContentHeight() {
  const float screenHeight = static_cast<float>(platform::Screen::height());
  // On a screen 2400 pixels high with a 150-pixel banner this is 0.875 x 150 x 2 + 250 = 512.5.
  return (2100.0f / screenHeight) * CAdsBanner::Size() * 2.0f + 250.0f;
}

void CAdsBannerGraphics::Init(CAdsManagerCobaltfern* manager) {
  adsManager = manager;
  if (platform::ui::RectTransform* rect = content.Get()) {
    rect->SetSizeWithCurrentAnchors(platform::ui::Axis::Vertical, ContentHeight());
  }
  // The banner must exist by now, or this spacer never follows it. The current state is not read,
  // so the spacer stays hidden until the next change.
  if (manager != nullptr && manager->Banner() != nullptr) {
    manager->Banner()->OnStateChanged.AddListener({this, &CAdsBannerGraphics::OnBannerChanged});
  }
  gameObject().SetActive(false);
}

void CAdsBannerGraphics::OnBannerChanged(SAdsBannerInfo info) {
  if (info.Type != type) {
    gameObject().SetActive(false);
    return;
  }
  switch (info.State) {
    case EAdsBannerState::Loading:
    case EAdsBannerState::Active: gameObject().SetActive(true); break;
    case EAdsBannerState::Disabled: gameObject().SetActive(false); break;
    case EAdsBannerState::None: break;
  }
}

void CAdsBannerGraphics::OnDestroyed() {
  CAdsManagerCobaltfern* manager = adsManager.Get();
  if (manager != nullptr && manager->Banner() != nullptr) {
    // Without this the banner would go on calling a destroyed spacer.
    manager->Banner()->OnStateChanged.RemoveListener({this, &CAdsBannerGraphics::OnBannerChanged});
  }
}

}  // namespace Cobaltfern
