#include "game/interface/tooltip/UnitPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/core/CConfigUnit.h"
#include "platform/render/Image.h"

namespace Cobaltfern::UnitPictures {
namespace {

using Distance = std::function<float(glm::vec2)>;

struct Shape {
  Distance distance;  // signed, in pixels, negative inside
  glm::vec4 color;
};

glm::vec4 Rgb(int hex) {
  return glm::vec4(static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(hex & 0xFF) / 255.0f, 1.0f);
}

glm::vec4 Lighter(const glm::vec4& c, float amount) {
  return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), 1.0f);
}
glm::vec4 Darker(const glm::vec4& c, float amount) { return glm::vec4(glm::vec3(c) * (1.0f - amount), 1.0f); }

Distance Box(glm::vec2 centre, glm::vec2 half, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Distance Disc(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Distance Bar(glm::vec2 a, glm::vec2 b, float halfThickness) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfThickness;
  };
}

// Every shape's outline first (the silhouette grown by a few pixels in a dark ink), then the
// shapes themselves in order, so later parts lie over earlier ones.
platform::Image Paint(const std::vector<Shape>& shapes) {
  constexpr float kOutline = 3.0f;
  const glm::vec4 ink(0.08f, 0.09f, 0.10f, 1.0f);
  std::vector<glm::vec4> pixels(static_cast<std::size_t>(Size * Size), glm::vec4(0.0f));
  const auto blend = [&](glm::vec4& dst, const glm::vec4& color, float coverage) {
    if (coverage <= 0.0f) return;
    const float a = coverage * color.a;
    const float outA = a + dst.a * (1.0f - a);
    const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
    dst = glm::vec4(rgb, outA);
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Shape& shape : shapes) {
      for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
          const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          float d = shape.distance(p);
          if (pass == 0) d -= kOutline;
          blend(pixels[static_cast<std::size_t>(y * Size + x)], pass == 0 ? ink : shape.color,
                std::clamp(0.5f - d, 0.0f, 1.0f));
        }
      }
    }
  }
  platform::Image image;
  image.width = Size;
  image.height = Size;
  image.channels = 4;
  image.pixels.resize(static_cast<std::size_t>(Size * Size * 4));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      image.pixels[i * 4 + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f));
    }
  }
  return image;
}

// A tank from the side, facing right: tracks with road wheels, the hull with a lighter top, the
// turret and its barrels. Rank makes everything a little bigger and adds barrels at 4 and 8.
std::vector<Shape> Tank(int rank, const glm::vec4& body) {
  const float r = static_cast<float>(rank);
  std::vector<Shape> shapes;
  const float trackHalf = 38.0f + r * 1.4f;
  shapes.push_back({Box({64.0f, 94.0f}, {trackHalf, 12.0f}, 12.0f), Rgb(0x3A3F35)});
  const int wheels = 4 + rank / 3;
  for (int i = 0; i < wheels; ++i) {
    const float t = wheels > 1 ? static_cast<float>(i) / static_cast<float>(wheels - 1) : 0.5f;
    shapes.push_back({Disc({64.0f - trackHalf + 11.0f + t * (trackHalf * 2.0f - 22.0f), 94.0f}, 6.0f), Rgb(0x6E7366)});
  }
  const float hullHalf = 40.0f + r * 1.4f;
  const float hullHeight = 9.0f + r * 0.4f;
  shapes.push_back({Box({64.0f, 78.0f - hullHeight * 0.5f}, {hullHalf, hullHeight}, 5.0f), body});
  shapes.push_back({Box({64.0f, 72.0f - hullHeight * 1.4f}, {hullHalf - 6.0f, 3.0f}, 3.0f), Lighter(body, 0.25f)});
  const float turretHalf = 17.0f + r * 1.1f;
  const float turretHeight = 9.0f + r * 0.6f;
  const glm::vec2 turret(56.0f, 64.0f - hullHeight - turretHeight);
  const int barrels = 1 + (rank >= 4 ? 1 : 0) + (rank >= 8 ? 1 : 0);
  const float barrelHalf = 2.5f + r * 0.2f;
  for (int i = 0; i < barrels; ++i) {
    const float dy = (static_cast<float>(i) - static_cast<float>(barrels - 1) * 0.5f) * (barrelHalf * 2.0f + 3.0f);
    shapes.push_back({Bar({turret.x + turretHalf - 4.0f, turret.y + dy}, {121.0f, turret.y + dy - 3.0f}, barrelHalf),
                      Darker(body, 0.2f)});
  }
  shapes.push_back({Box(turret, {turretHalf, turretHeight}, turretHeight * 0.8f), Lighter(body, 0.1f)});
  shapes.push_back({Disc({turret.x - turretHalf * 0.35f, turret.y - turretHeight * 0.6f}, 3.0f + r * 0.2f),
                    Darker(body, 0.3f)});
  return shapes;
}

// A helicopter from the side, facing right: the tail boom and its rotor, the skids, the body with
// its window, and the main rotor, longer with rank and doubled (coaxial) from rank 7.
std::vector<Shape> Helicopter(int rank, const glm::vec4& body) {
  const float r = static_cast<float>(rank);
  const glm::vec4 metal = Rgb(0x3A3F45);
  const glm::vec4 blades = Rgb(0x2E3238);
  std::vector<Shape> shapes;
  const float bodyHalf = 28.0f + r * 1.3f;
  const float bodyHeight = 17.0f + r * 0.5f;
  const glm::vec2 centre(66.0f, 72.0f);
  shapes.push_back({Bar({centre.x - bodyHalf * 0.5f, centre.y - 4.0f}, {12.0f, 58.0f}, 4.0f + r * 0.2f), body});
  shapes.push_back({Bar({6.0f, 48.0f}, {18.0f, 68.0f}, 2.5f), metal});
  const float skids = 104.0f;
  shapes.push_back({Bar({centre.x - bodyHalf * 0.6f, skids}, {centre.x + bodyHalf * 0.7f, skids}, 2.5f), metal});
  const float bottom = centre.y + bodyHeight;
  shapes.push_back({Bar({centre.x - bodyHalf * 0.3f, bottom}, {centre.x - bodyHalf * 0.4f, skids}, 2.0f), metal});
  shapes.push_back({Bar({centre.x + bodyHalf * 0.4f, bottom}, {centre.x + bodyHalf * 0.5f, skids}, 2.0f), metal});
  shapes.push_back({Box(centre, {bodyHalf, bodyHeight}, bodyHeight * 0.95f), body});
  shapes.push_back({Box({centre.x, centre.y - bodyHeight * 0.55f}, {bodyHalf * 0.75f, 3.0f}, 3.0f),
                    Lighter(body, 0.25f)});
  shapes.push_back({Disc({centre.x + bodyHalf * 0.55f, centre.y - 2.0f}, 8.0f + r * 0.3f), Rgb(0xA8D0E6)});
  const float mastTop = centre.y - bodyHeight - 10.0f;
  shapes.push_back({Bar({centre.x, centre.y - bodyHeight}, {centre.x, mastTop}, 3.0f), metal});
  const float rotorHalf = 40.0f + r * 2.2f;
  shapes.push_back({Bar({centre.x - rotorHalf, mastTop}, {centre.x + rotorHalf, mastTop}, 2.5f), blades});
  if (rank >= 7) {
    const float upper = mastTop - 7.0f;
    shapes.push_back({Bar({centre.x - rotorHalf * 0.9f, upper}, {centre.x + rotorHalf * 0.9f, upper}, 2.5f), blades});
  }
  shapes.push_back({Disc({centre.x, mastTop}, 4.0f), Rgb(0x5A6068)});
  return shapes;
}

std::map<std::string, platform::Sprite>& Made() {
  static std::map<std::string, platform::Sprite> made;
  return made;
}

const platform::Sprite& Make(const std::string& key, EUnitType type, int rank) {
  auto& made = Made();
  if (auto it = made.find(key); it != made.end() && platform::Textures::Info(it->second.texture) != nullptr) {
    return it->second;
  }
  rank = std::clamp(rank, 1, 10);
  std::vector<Shape> shapes;
  switch (type) {
    case EUnitType::Helicopter: shapes = Helicopter(rank, Rgb(0x7C8A99)); break;
    case EUnitType::Boss: shapes = Tank(10, Rgb(0xA84A2E)); break;
    default: shapes = Tank(rank, Rgb(0x6B7A3A)); break;
  }
  platform::Sprite sprite;
  sprite.texture = platform::Textures::Create(Paint(shapes), "unit-picture-" + key);
  sprite.rect = {0.0f, 0.0f, static_cast<float>(Size), static_cast<float>(Size)};
  return made[key] = sprite;
}

}  // namespace

const platform::Sprite& Of(const CConfigUnit& record) {
  const int rank = static_cast<int>(record.Rank());
  const std::string key = record.Image().empty() ? fmt::format("{}-{}", record.Type(), rank) : record.Image();
  return Make(key, record.Type(), rank);
}

const platform::Sprite& Of(EUnitType type, int rank) {
  const int clamped = std::clamp(rank, 1, 10);
  return Make(fmt::format("{}-{}", type, clamped), type, clamped);
}

}  // namespace Cobaltfern::UnitPictures
