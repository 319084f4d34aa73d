/*
 * Compares new values with a copy of the image's colour and sprite, so repeated writes stop here.
 * Init fills that copy and has to run again if other code changes the image directly, or later
 * comparisons use old values. The enabled flag has no copy and is read from the image itself.
 */
#include "engine/presentation/ui/CUiImage.h"

namespace ZuvoEngine {
namespace {

bool SameSprite(const platform::Sprite& a, const platform::Sprite& b) {
  return a.texture == b.texture && a.rect == b.rect && a.border == b.border && a.pixelsPerUnit == b.pixelsPerUnit;
}

}  // namespace

void CUiImage::Init(platform::ui::Image* wrapped) {
  if (wrapped != nullptr) image = wrapped;
  platform::ui::Image* target = image.Get();
  BaseInit(target);
  if (target == nullptr) return;
  currentColor = target->color();
  defaultColor = currentColor;
  fillAmount = target->fillAmount();
  if (target->hasSprite()) {
    currentSprite = target->sprite();
  } else {
    currentSprite.reset();
  }
}

void CUiImage::SetActive(bool state) {
  platform::ui::Image* target = image.Get();
  if (target != nullptr && target->enabled() != state) target->SetEnabled(state);
}

void CUiImage::SetSprite(const platform::Sprite* sprite) {
  platform::ui::Image* target = image.Get();
  if (target == nullptr) return;
  if (sprite == nullptr) {
    // An empty cache means the image already shows no sprite.
    if (!currentSprite) return;
    currentSprite.reset();
    target->ClearSprite();
    return;
  }
  if (currentSprite && SameSprite(*currentSprite, *sprite)) return;
  currentSprite = *sprite;
  target->SetSprite(*sprite);
}

void CUiImage::SetColor(const platform::Color& color) {
  currentColor = color;
  if (platform::ui::Image* target = image.Get()) target->SetColor(color);
}

void CUiImage::SetColor(const platform::Color& color, bool setAlpha) {
  if (!setAlpha) {
    if (IsRGBEqual(color, currentColor)) return;
    // With (0, 0, 0, 0.5) cached, asking for (1, 0, 0, 1) writes (1, 0, 0, 0.5).
    SetColor(platform::Color(color.r, color.g, color.b, currentColor.a));
    return;
  }
  if (IsRGBEqual(color, currentColor) && IsFloatEqual(color.a, currentColor.a)) return;
  SetColor(color);
}

}  // namespace ZuvoEngine
