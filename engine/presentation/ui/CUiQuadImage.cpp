/*
 * Draws the image the base way until texture coordinates are set, then as one quad showing that
 * part of the texture. Clearing drops only the flag that Draw tests; the old coordinates stay
 * stored.
 */
#include "engine/presentation/ui/CUiQuadImage.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ZuvoEngine {

void CUiQuadImage::SetUvRect(const platform::Rect& value) {
  uv = value;
  hasUv = true;
}

void CUiQuadImage::ClearUvRect() { hasUv = false; }

void CUiQuadImage::Draw(platform::IRenderer& renderer, const platform::Rect& screenRect, glm::vec2 scale,
                        float alpha) {
  if (!hasUv) {
    Image::Draw(renderer, screenRect, scale, alpha);
    return;
  }
  // The rectangle's own size on screen, about the centre of what the canvas placed.
  const glm::vec2 size = rectTransform().size();
  const glm::vec3 lossy = transform().lossyScale();
  // A mirrored transform has a negative scale: 100 wide at -0.5 must still give 50.
  const float width = std::abs(size.x * lossy.x);
  const float height = std::abs(size.y * lossy.y);
  const float cx = screenRect.x + screenRect.width * 0.5f;
  const float cy = screenRect.y + screenRect.height * 0.5f;
  platform::UiQuad quad;
  // The rectangle starts at its corner: centre 200 and width 50 start at 175.
  quad.rect = {cx - width * 0.5f, cy - height * 0.5f, width, height};
  quad.uv = uv;
  quad.color = DrawColor(alpha);
  quad.texture = hasSprite() ? sprite().texture : 0;
  quad.material = material().get();
  renderer.DrawQuad(quad);
}

}  // namespace ZuvoEngine
