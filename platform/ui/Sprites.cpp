#include "platform/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace platform::ui::Sprites {
namespace {

// A white image whose alpha is the coverage of a shape given by its signed distance (pixels,
// negative inside) at each pixel centre.
template <class Distance>
platform::Image Shape(int width, int height, Distance&& distance) {
  platform::Image image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  image.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      image.pixels[static_cast<std::size_t>((y * width + x) * 4 + 3)] =
          static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  return image;
}

}  // namespace

const Sprite& RoundedRect(int radius) {
  static std::map<int, Sprite> made;
  radius = std::max(radius, 1);
  if (auto it = made.find(radius); it != made.end() && Textures::Info(it->second.texture) != nullptr) return it->second;
  // Corners plus a two-pixel middle that stretches.
  const int size = radius * 2 + 2;
  const float r = static_cast<float>(radius);
  const float half = static_cast<float>(size) * 0.5f;
  platform::Image image = Shape(size, size, [&](float x, float y) {
    // Distance to a rounded box: the box shrunk by the radius, then grown back round.
    const float qx = std::max(std::abs(x - half) - (half - r), 0.0f);
    const float qy = std::max(std::abs(y - half) - (half - r), 0.0f);
    return std::sqrt(qx * qx + qy * qy) - r;
  });
  Sprite sprite;
  sprite.texture = Textures::Create(std::move(image), "ui-rounded-" + std::to_string(radius));
  sprite.rect = {0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)};
  sprite.border = glm::vec4(r);
  return made[radius] = sprite;
}

const Sprite& Circle(int diameter) {
  static std::map<int, Sprite> made;
  diameter = std::max(diameter, 2);
  if (auto it = made.find(diameter); it != made.end() && Textures::Info(it->second.texture) != nullptr) {
    return it->second;
  }
  const float r = static_cast<float>(diameter) * 0.5f;
  platform::Image image =
      Shape(diameter, diameter, [&](float x, float y) { return std::hypot(x - r, y - r) - (r - 1.0f); });
  Sprite sprite;
  sprite.texture = Textures::Create(std::move(image), "ui-circle-" + std::to_string(diameter));
  sprite.rect = {0.0f, 0.0f, static_cast<float>(diameter), static_cast<float>(diameter)};
  return made[diameter] = sprite;
}

}  // namespace platform::ui::Sprites
