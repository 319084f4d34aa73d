/*
 * Keeps a rectangle inside the safe area, shows a smoothed frame rate and prints the version with
 * the player's id. The first two poll by frame count from OnUpdate, so nothing has to tell them
 * about a banner or a rate change. The version label does not poll: Build only makes the objects,
 * Init finds the text and the player data, and a later id must come in through UpdateLabel.
 */
#include "game/interface/CScreenUtilities.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/CConfigVersion.h"
#include "engine/core/CExtension.h"
#include "engine/core/CPlatform.h"
#include "engine/core/CScreen.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/services/ads/CAdsBanner.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

// ---- CUiSafeArea ----

void CUiSafeArea::OnCreated() {
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  canvas = ZuvoEngine::CExtension::GetRootCanvas(this);
  Refresh();
}

void CUiSafeArea::OnUpdate() {
  // At 60 frames a second this checks twice a second, so a new banner is allowed for within about
  // half a second.
  if (platform::Time::frameCount() % 30 == 0) Refresh();
}

// The origin is at the bottom, so a bottom banner raises y and cuts the height, while a top one
// only cuts the height. On a 1080x1920 screen at 320 dpi, density is 2 and 2 * 720 exceeds 1080,
// so the banner counts as 2 * 50 = 100 pixels. With a canvas scale of 1.5 the margin is 105, and a
// bottom banner turns (0, 0, 1080, 1920) into (0, 205, 1080, 1715).
glm::vec4 CUiSafeArea::SafeRect(glm::vec4 safeArea, bool bannerShown, EAdsBannerType bannerType, float dpi,
                                float screenWidth, float canvasScale) {
  if (!bannerShown) return safeArea;
  const float density = dpi / 160.0f;
  const float bannerHeight = density * (density * 720.0f < screenWidth ? 90.0f : 50.0f);
  const float margin = 70.0f * canvasScale;
  const float room = bannerHeight + margin;
  if (bannerType == EAdsBannerType::Bottom) {
    safeArea.w -= room;
    safeArea.y += room;
  } else if (bannerType == EAdsBannerType::Top) {
    safeArea.w -= room;
  }
  return safeArea;
}

void CUiSafeArea::Refresh() {
  const CAdsBanner* banner = nullptr;
  if (!CBaseGame::IsNull()) {
    if (CAdsManagerCobaltfern* ads = CBaseGame::Instance()->AdsManager()) banner = ads->Banner();
  }
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  const glm::vec4 area = SafeRect(platform::Screen::safeArea(), banner != nullptr && banner->IsActive(),
                                  banner != nullptr ? banner->ActiveType() : EAdsBannerType::None, platform::Screen::dpi(),
                                  static_cast<float>(ZuvoEngine::CScreen::width()), scale);
  // The same inputs give the same floats, so an unchanged screen skips the anchor update.
  if (area == activeArea) return;
  activeArea = area;
  if (rectTransform == nullptr) return;
  const glm::vec2 screen = ZuvoEngine::CScreen::Size();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  rectTransform->SetAnchors(glm::vec2(area.x / screen.x, area.y / screen.y),
                            glm::vec2((area.x + area.z) / screen.x, (area.y + area.w) / screen.y));
}

// ---- CUiFpsCounter ----

void CUiFpsCounter::OnCreated() { label = gameObject().GetComponent<platform::ui::Text>(); }

void CUiFpsCounter::OnUpdate() {
  // Moves a tenth of the way to the latest frame time, which evens out single slow frames;
  // unscaled time keeps a changed game speed out of the figure.
  delta += (platform::Time::unscaledDeltaTime() - delta) * 0.1f;
  if (platform::Time::frameCount() % 10 != 0 || delta <= 0.0f) return;
  const float fps = 1.0f / delta;
  // Compared with the last accepted value, so slow drift adds up: after 60.0, 59.7 is skipped but
  // 59.4 gets through and shows as 59.
  if (std::abs(fps - currentValue) < 0.5f) return;
  currentValue = fps;
  if (label != nullptr) {
    // "{0:0.}/{1}": no decimals, rounded.
    label->SetText(fmt::format("{}/{}", static_cast<long long>(std::lround(fps)), platform::Application::targetFrameRate()));
  }
}

// ---- CUiGameVersion ----

void CUiGameVersion::Build(platform::GameObject& parent) {
  platform::ui::RectTransform& root = platform::ui::CreateUiObject("GameVersion", nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = 1;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  platform::ui::RectTransform& labelRect = platform::ui::CreateUiObject("Label", &root);
  labelRect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
  labelRect.SetPivot(glm::vec2(0.0f));
  // In the strip under the arena menu's bottom row (its buttons start 22 units up).
  labelRect.SetSizeDelta(glm::vec2(400.0f, 18.0f));
  // Spans 2 to 20 units up, clear of that row.
  labelRect.SetAnchoredPosition(glm::vec2(8.0f, 2.0f));
  auto* text = labelRect.gameObject().AddComponent<platform::ui::Text>();
  text->SetFontSize(14.0f);
  text->SetColor(platform::Color(1.0f, 1.0f, 1.0f, 0.5f));
  text->raycastTarget = false;
  labelRect.gameObject().AddComponent<CUiGameVersion>();
}

void CUiGameVersion::Init() {
  label = gameObject().GetComponent<platform::ui::Text>();
  if (!CGameController::IsNull()) playerDataManager = CGameController::Instance()->PlayerDataManager();
  UpdateLabel(playerDataManager != nullptr ? playerDataManager->Profile().Id : std::string());
}

void CUiGameVersion::UpdateLabel(const std::string& playerId) {
  const char* platformMark = ZuvoEngine::CPlatform::IsAndroidPlatform() ? "a" : "i";
  const ZuvoEngine::CConfigVersion* config = ZuvoEngine::CConfigVersion::Instance();
  text = (config != nullptr ? config->FullVersion() : std::string()) + platformMark + "_" + playerId;
  if (label != nullptr) label->SetText(text);
}

}  // namespace Cobaltfern
