#pragma once
// Small components on the game's canvases: the safe-area fitter, the frames-per-second label,
// the version label and the game's localised label.

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/CTextTranslation.h"
#include "platform/core/Object.h"

namespace platform::ui {
class Canvas;
class RectTransform;
class Text;
}  // namespace platform::ui

namespace Cobaltfern {

enum class EAdsBannerType : std::int32_t;
class CPlayerDataManager;

// Keeps its rectangle inside the device's safe area, less the room of a shown banner.
class CUiSafeArea : public platform::Component {
 public:
  // Computes the safe rectangle (pixels: x, y, width, height) and applies it when it changed.
  void Refresh();
  // The rectangle for this screen and banner: the safe area, shrunk for a loading or shown banner.
  // `bannerShown` is true while the banner is loading or shown.
  static glm::vec4 SafeRect(glm::vec4 safeArea, bool bannerShown, EAdsBannerType bannerType, float dpi,
                            float screenWidth, float canvasScale);
  glm::vec4 ActiveArea() const { return activeArea; }

 protected:
  void OnCreated() override;
  void OnUpdate() override;

 private:
  platform::ui::RectTransform* rectTransform = nullptr;
  platform::ui::Canvas* canvas = nullptr;
  glm::vec4 activeArea{0.0f};
};

// "60/60": the smoothed frame rate and the target.
class CUiFpsCounter : public platform::Component {
 public:
  float CurrentValue() const { return currentValue; }

 protected:
  void OnCreated() override;
  void OnUpdate() override;

 private:
  platform::ui::Text* label = nullptr;
  float currentValue = 0.0f;
  float delta = 0.0f;
};

// The version and the player's id: "0.1.0a_1a2b3c4d-5e6".
class CUiGameVersion : public platform::Component {
 public:
  // A small label in the bottom-left corner, on its own canvas under the gameplay root.
  static void Build(platform::GameObject& parent);

  void Init();
  void UpdateLabel(const std::string& playerId);
  const std::string& Label() const { return text; }

 private:
  platform::ui::Text* label = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  std::string text;
};

// The game's localised label.
class CTextTranslationCobaltfern : public ZuvoEngine::CTextTranslation {};

}  // namespace Cobaltfern
