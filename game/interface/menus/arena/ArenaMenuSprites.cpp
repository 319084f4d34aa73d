/*
 * Draws two small icons on the CPU and hands them out as sprites. Each icon is a series of shapes
 * written as distance functions: Canvas turns distance into coverage, blends the colour into a
 * float buffer, then converts the buffer to 8-bit RGBA and creates a texture from it. The order of
 * the Fill calls is the order of the layers. An icon is built on the first call of its function,
 * and later calls return the same sprite.
 */
#include "game/interface/menus/arena/ArenaMenuSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

namespace Cobaltfern::ArenaMenuSprites {
namespace {

using glm::vec2;
using platform::Color;

// Shapes by their signed distance in pixels (negative inside, y up), each laid over the ones
// before with its edge smoothed over one pixel.
class Canvas {
 public:
  Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height), Color(0.0f)) {}

  template <class Distance>
  void Fill(Distance&& distance, const Color& color) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Samples the pixel's centre. Rows are stored from the top while shapes have y up, so on a
        // canvas 96 high row 0 samples y = 95.5 and row 95 samples y = 0.5.
        const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(h - y) - 0.5f);
        // A distance of 0 gives coverage 0.5, -0.5 or less gives 1, and 0.5 or more gives 0.
        const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
        if (coverage <= 0.0f) continue;
        Color& dst = px[static_cast<std::size_t>(y * w + x)];
        const float a = color.a * coverage;
        const float outA = a + dst.a * (1.0f - a);
        if (outA <= 0.0f) continue;
        // Colour is stored without alpha multiplied in, hence the division: white at coverage 0.5
        // over an empty pixel stays 1.0 with alpha 0.5. The old dst.a is needed here, so it is
        // replaced only afterwards.
        for (int i = 0; i < 3; ++i) dst[i] = (color[i] * a + dst[i] * dst.a * (1.0f - a)) / outA;
        dst.a = outA;
      }
    }
  }

  platform::Sprite ToSprite(const std::string& name, float pixelsPerUnit) const {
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
    platform::Sprite sprite;
    sprite.texture = platform::Textures::Create(std::move(image), name);
    sprite.rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    sprite.pixelsPerUnit = pixelsPerUnit;
    return sprite;
  }

 private:
  int w;
  int h;
  std::vector<Color> px;
};

// Signed distance to a box with rounded corners; `half` includes the radius. With half (44, 34)
// and r 14, the centre gives q = (-30, -20) and so -20 - 14 = -34, the distance to the nearest
// side.
float Box(vec2 p, vec2 c, vec2 half, float r) {
  const vec2 q = glm::abs(p - c) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Distance to the segment a-b, less `r`: a stroke with round ends.
float Capsule(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a;
  const vec2 ba = b - a;
  // The clamp keeps the nearest point on the segment, which rounds the ends. The points a and b
  // must differ, or this divides by zero.
  const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * t) - r;
}

// A triangle given by its corners in counter-clockwise order.
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  const auto edge = [p](vec2 u, vec2 v) {
    const vec2 e = v - u;
    // The inside lies left of each edge, so this normal points outwards: an edge along (1, 0)
    // gives (0, -1).
    const vec2 n = glm::normalize(vec2(e.y, -e.x));
    return glm::dot(p - u, n);
  };
  return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kVideoRed{0.90f, 0.28f, 0.30f, 1.0f};
constexpr Color kVideoEdge{0.62f, 0.14f, 0.17f, 1.0f};

}  // namespace

const platform::Sprite& Video() {
  static const platform::Sprite sprite = [] {
    Canvas pic(96, 96);
    pic.Fill([](vec2 p) { return Box(p, vec2(48.0f, 46.0f), vec2(44.0f, 34.0f), 14.0f); }, kVideoEdge);
    // The red box ends at y = 17 and the dark one at y = 12, which leaves a dark strip of 5 pixels
    // at the bottom.
    pic.Fill([](vec2 p) { return Box(p, vec2(48.0f, 49.0f), vec2(44.0f, 32.0f), 14.0f); }, kVideoRed);
    pic.Fill([](vec2 p) { return Triangle(p, vec2(38.0f, 30.0f), vec2(66.0f, 49.0f), vec2(38.0f, 68.0f)) - 2.0f; },
             kWhite);
    return pic.ToSprite("arena-menu-video", 200.0f);
  }();
  return sprite;
}

const platform::Sprite& Swords() {
  static const platform::Sprite sprite = [] {
    Canvas pic(128, 128);
    // The two passes mirror each other about x = 64: side 1 runs from x = 34 to 106, side -1 from
    // 94 to 22, so the blades cross.
    for (const float side : {-1.0f, 1.0f}) {
      const vec2 tip(64.0f + side * 42.0f, 112.0f);
      const vec2 hilt(64.0f - side * 30.0f, 30.0f);
      const vec2 dir = glm::normalize(tip - hilt);
      const vec2 across(dir.y, -dir.x);
      // Blade, guard and grip.
      pic.Fill([=](vec2 p) { return Capsule(p, hilt + dir * 10.0f, tip, 7.0f); }, kWhite);
      pic.Fill([=](vec2 p) { return Capsule(p, hilt + dir * 8.0f + across * 16.0f, hilt + dir * 8.0f - across * 16.0f, 5.0f); },
               kWhite);
      pic.Fill([=](vec2 p) { return Capsule(p, hilt - dir * 14.0f, hilt + dir * 8.0f, 5.0f); }, kWhite);
    }
    return pic.ToSprite("arena-menu-swords", 200.0f);
  }();
  return sprite;
}

}  // namespace Cobaltfern::ArenaMenuSprites
