/*
 * Holds the pixel side of the drawn pictures: a canvas that starts transparent, the blending that
 * Fill applies to each pixel, and the conversion to an 8-bit texture or a sprite covering all of
 * it.
 */
#include "game/interface/CodePictures.h"

#include <cstdint>
#include <utility>

#include "platform/render/Image.h"

namespace Cobaltfern::CodePictures {

Picture::Picture(int width, int height)
    : w(width), h(height), px(static_cast<std::size_t>(width * height), platform::Color(0.0f)) {}

void Picture::Blend(platform::Color& dst, const platform::Color& color, float coverage) {
  if (coverage <= 0.0f) return;
  const float a = color.a * coverage;
  const float outA = a + dst.a * (1.0f - a);
  if (outA <= 0.0f) return;
  // Colours are stored without alpha multiplied in, hence the division by outA. Opaque red at
  // coverage 0.5 over an empty pixel stays full red with alpha 0.5, so smoothed edges don't
  // darken.
  for (int i = 0; i < 3; ++i) dst[i] = (color[i] * a + dst[i] * dst.a * (1.0f - a)) / outA;
  dst.a = outA;
}

platform::TextureId Picture::ToTexture(const std::string& name) const {
  platform::Image image;
  image.width = w;
  image.height = h;
  image.channels = 4;
  image.pixels.resize(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < px.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      image.pixels[i * 4 + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(px[i][c], 0.0f, 1.0f) * 255.0f));
    }
  }
  return platform::Textures::Create(std::move(image), name);
}

platform::Sprite Picture::ToSprite(const std::string& name, float pixelsPerUnit) const {
  platform::Sprite sprite;
  sprite.texture = ToTexture(name);
  sprite.rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  sprite.pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace Cobaltfern::CodePictures
