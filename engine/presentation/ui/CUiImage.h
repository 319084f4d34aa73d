#pragma once
// A UI image behind a wrapper that writes its sprite, enabled flag and colour only on a change.

#include <optional>

#include "engine/presentation/ui/CUiGraphicBase.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace ZuvoEngine {

class CUiImage : public CUiGraphicBase {
 public:
  CUiImage() = default;
  explicit CUiImage(platform::ui::Image* wrapped) { Init(wrapped); }

  // Adopts `wrapped` (none keeps the image already set) and reads its colour, fill amount and
  // sprite.
  void Init(platform::ui::Image* wrapped = nullptr);

  // Enables or disables the image only when its enabled flag differs.
  void SetActive(bool state);
  // Writes the sprite (none clears it) only when it differs from the last one.
  void SetSprite(const platform::Sprite* sprite);
  void SetSprite(const platform::Sprite& sprite) { SetSprite(&sprite); }
  // Caches and writes the colour, always.
  void SetColor(const platform::Color& color);
  // Without setAlpha: nothing when equal in colour to the last colour, else the new red, green
  // and blue with the last alpha. With setAlpha: nothing when equal in colour and alpha (within
  // 0.00001), else the whole colour.
  void SetColor(const platform::Color& color, bool setAlpha);

  platform::ui::Image* Image() const { return image.Get(); }
  const platform::Color& CurrentColor() const { return currentColor; }
  // The fill amount read at set-up; setting it stores the value only.
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value) { fillAmount = value; }
  const platform::Color& DefaultColor() const { return defaultColor; }
  void SetDefaultColor(const platform::Color& color) { defaultColor = color; }

 private:
  platform::Ref<platform::ui::Image> image;
  platform::Color currentColor{1.0f};
  std::optional<platform::Sprite> currentSprite;
  float fillAmount = 1.0f;
  platform::Color defaultColor{1.0f};
};

}  // namespace ZuvoEngine
