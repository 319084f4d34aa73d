#pragma once
// Pictures the game draws in code (coins, badges, icons, the wheel): shapes given by their signed
// distance in pixels (negative inside), y pointing up, each laid over the ones before with its
// edge smoothed over one pixel.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/render/Texture.h"

namespace Cobaltfern::CodePictures {

class Picture {
 public:
  Picture(int width, int height);

  // Fills the shape; only inside the box (x0, y0, bw, bh), in the same pixels with y up, when
  // one is given, which keeps many small shapes on a big picture cheap.
  template <class Distance>
  void Fill(Distance&& distance, const platform::Color& color, int x0 = 0, int y0 = 0, int bw = -1, int bh = -1) {
    if (bw < 0) bw = w;
    if (bh < 0) bh = h;
    for (int y = std::max(0, y0); y < std::min(h, y0 + bh); ++y) {
      for (int x = std::max(0, x0); x < std::min(w, x0 + bw); ++x) {
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        Blend(px[static_cast<std::size_t>((h - 1 - y) * w + x)], color, std::clamp(0.5f - distance(p), 0.0f, 1.0f));
      }
    }
  }

  platform::TextureId ToTexture(const std::string& name) const;
  platform::Sprite ToSprite(const std::string& name, float pixelsPerUnit = 100.0f) const;

  int w;
  int h;

 private:
  static void Blend(platform::Color& dst, const platform::Color& color, float coverage);
  std::vector<platform::Color> px;  // rows from the top
};

inline platform::Color Darker(const platform::Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

inline float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

inline float Ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) { return std::abs(Circle(p, c, r)) - halfWidth; }

// A box centred on c with half extents `half` and corners rounded by r.
inline float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// The segment a-b thickened by r.
inline float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a;
  const glm::vec2 ba = b - a;
  const float t = glm::dot(ba, ba) > 0.0f ? std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * t) - r;
}

// A closed polygon by its corners.
template <std::size_t N>
float Polygon(glm::vec2 p, const std::array<glm::vec2, N>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
    const glm::vec2 e = v[j] - v[i];
    const glm::vec2 w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

}  // namespace Cobaltfern::CodePictures
