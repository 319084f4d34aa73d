/*
 * Draws unit pictures from layered distance shapes and keeps each finished one as a sprite. Both
 * Of overloads settle on a key and pass it to Make, which returns the kept sprite while its
 * texture still exists. Otherwise Make fetches the model's look, lets Tank or Helicopter turn it
 * into an ordered list of shapes, has Paint rasterise that list and stores the result. Shape
 * coordinates are pixels with y growing downwards, while the looks give sizes in model units. The
 * map behind Made is the state that calls share.
 */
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

#include "game/arena/units/UnitLooks.h"
#include "game/core/CConfigUnit.h"
#include "platform/render/Image.h"

namespace Cobaltfern::UnitPictures {
namespace {

using Distance = std::function<float(glm::vec2)>;

// One painted part. Paint turns the distance at each pixel centre into coverage, so it has to be a
// true pixel distance near the edge, or the soft edge and the outline come out at the wrong width.
struct Shape {
  Distance distance;  // signed, in pixels, negative inside
  glm::vec4 color;
};

// Reads the channels as 0xRRGGBB with alpha one: 0x3A3F35 gives 58, 63 and 53, each over 255.
glm::vec4 Rgb(int hex) {
  return glm::vec4(static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(hex & 0xFF) / 255.0f, 1.0f);
}

// Moves each channel towards white by `amount`, where 0 keeps the colour and 1 gives white. Alpha
// is set to one, not carried over.
glm::vec4 Lighter(const glm::vec4& c, float amount) {
  return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), 1.0f);
}
// Scales the channels towards black: an amount of 0.35 keeps 65 percent of each.
glm::vec4 Darker(const glm::vec4& c, float amount) { return glm::vec4(glm::vec3(c) * (1.0f - amount), 1.0f); }

// A rounded rectangle whose outer size stays `half`: the corner radius comes off the inner box and
// is given back at the end. With half (10, 5) and radius 2, a point 12 to the right of the centre
// has q = (4, -3), so the result is 4 - 2 = 2 pixels outside. A radius above the smaller half side
// would draw the shape too small.
Distance Box(glm::vec2 centre, glm::vec2 half, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Distance Disc(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

// A line with round ends, which reach halfThickness beyond a and b. The two points must differ,
// since the squared length between them is a divisor.
Distance Bar(glm::vec2 a, glm::vec2 b, float halfThickness) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    // The share of the way from a to b where the nearest point of the line lies. The clamp holds
    // it on the segment; without it the bar would run on for ever both ways.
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
  // Lays a colour over a pixel whose colour is stored unmultiplied by alpha, hence the division by
  // outA. Half coverage over an empty pixel gives alpha 0.5 with the full colour, so soft edges do
  // not darken. The early return also keeps outA from being zero there, as the shapes' colours are
  // opaque.
  const auto blend = [&](glm::vec4& dst, const glm::vec4& color, float coverage) {
    if (coverage <= 0.0f) return;
    const float a = coverage * color.a;
    const float outA = a + dst.a * (1.0f - a);
    const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
    dst = glm::vec4(rgb, outA);
  };
  for (int pass = 0; pass < 2; ++pass) {
    // Only the picture's own pixels are sampled, so any part of a shape that reaches past the
    // border is cut off.
    for (const Shape& shape : shapes) {
      for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
          const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          float d = shape.distance(p);
          // Taking pixels off the distance grows the shape: a centre 2.8 pixels outside becomes
          // -0.2, which gives ink coverage of 0.7.
          if (pass == 0) d -= kOutline;
          // Coverage falls from one to zero over a single pixel across the edge: a distance of
          // -0.5 is full, 0 is half and 0.5 is none.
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
  // Four bytes per pixel in RGBA order, row y = 0 first. The clamp keeps each rounded value within
  // a byte.
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      image.pixels[i * 4 + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f));
    }
  }
  return image;
}

// A tank from the side, facing right, drawn from its model's look at one scale for every rank
// (so a bigger model makes a bigger picture): the tracks with their road wheels and skirts, the
// hull with a lighter top, the turret with its cupola, launchers and antenna, and the barrels.
std::vector<Shape> Tank(const platform::TankLook& look, const glm::vec4& body) {
  constexpr float k = 48.0f;  // pixels per model unit
  const float cx = 52.0f;
  const float ground = 90.0f;
  // Heights run up from the ground while rows run down: the hull's top at height 0.5 lands on row
  // 90 - 24 = 66.
  const auto Y = [&](float height) { return ground - height * k; };
  // The lower limits keep a look with missing or tiny sizes drawable. The hull hangs down from
  // height 0.5, so the 0.45 cap leaves its bottom at least 0.05 above the ground.
  const float length = std::max(look.length, 0.4f);
  const float hullHeight = std::clamp(look.hullHeight, 0.1f, 0.45f);
  const float r = std::max(look.turretRadius, 0.1f);
  const float h = std::max(look.turretHeight, 0.08f);
  std::vector<Shape> shapes;
  shapes.push_back({Box({cx, Y(0.175f)}, {length * 0.5f * k, 0.175f * k}, 0.16f * k), Rgb(0x3A3F35)});
  const int wheels = std::clamp(look.wheels, 0, 12);
  if (wheels > 0) {
    // Many wheels shrink to fit the length: at length 2, five wheels keep the full 0.13 radius,
    // while eight get 1.9 / 8 * 0.45, about 0.107.
    const float wheel = std::min(0.13f, (length - 0.1f) / static_cast<float>(wheels) * 0.45f);
    for (int i = 0; i < wheels; ++i) {
      // A single wheel sits in the middle, which also avoids dividing by wheels - 1 = 0.
      const float t = wheels > 1 ? static_cast<float>(i) / static_cast<float>(wheels - 1) : 0.5f;
      // The row is shortened by 2.2 wheel radii, so the outer wheels end just inside the tracks.
      const float z = (t - 0.5f) * (length - 2.2f * wheel);
      shapes.push_back({Disc({cx + z * k, Y(wheel + 0.03f)}, wheel * k), Rgb(0x6E7366)});
    }
  }
  if (look.skirts) shapes.push_back({Box({cx, Y(0.26f)}, {length * 0.46f * k, 0.08f * k}, 2.0f), Darker(body, 0.1f)});
  const float hullHalf = length * 0.44f * k;
  shapes.push_back({Box({cx, Y(0.5f - hullHeight * 0.5f)}, {hullHalf, hullHeight * 0.5f * k}, 4.0f), body});
  shapes.push_back({Box({cx, Y(0.5f) + 2.5f}, {hullHalf - 5.0f, 2.5f}, 2.5f), Lighter(body, 0.25f)});
  const glm::vec2 turret(cx - 0.05f * k, Y(0.5f + h * 0.5f));
  const int barrels = std::clamp(look.barrels, 1, 4);
  const float barrelHalf = std::max(look.barrelRadius, 0.02f) * k;
  const float barrelLength = std::max(look.barrelLength, 0.2f) * k;
  const float barrelY = Y(0.66f);
  for (int i = 0; i < barrels; ++i) {
    // Stacks the barrels evenly about barrelY with a two-pixel gap. Two barrels of radius 0.05 are
    // 2.4 pixels in half thickness, so the step is 6.8 and they sit at -3.4 and 3.4.
    const float dy = (static_cast<float>(i) - static_cast<float>(barrels - 1) * 0.5f) * (barrelHalf * 2.0f + 2.0f);
    const glm::vec2 root(cx + 0.3f * k - 0.2f * r * k, barrelY + dy);
    // The tip is raised by a twentieth of the barrel's length.
    const glm::vec2 tip(cx + 0.3f * k + barrelLength, barrelY + dy - barrelLength * 0.05f);
    shapes.push_back({Bar(root, tip, barrelHalf), Darker(body, 0.35f)});
    if (look.muzzleBrake) {
      shapes.push_back({Bar(tip - glm::vec2(0.1f * k, 0.0f), tip, barrelHalf * 1.45f), Darker(body, 0.45f)});
    }
  }
  const bool round = look.turretSides >= 12;
  // Twelve or more sides count as a round turret, with corners at nine tenths of its half height;
  // four sides stay nearly square, and other counts get a modest rounding.
  const float corner = round ? h * 0.5f * k * 0.9f : look.turretSides == 4 ? 1.5f : 3.5f;
  // Pushed after the barrels, so the turret covers whatever part of their roots it reaches.
  shapes.push_back({Box(turret, {r * k, h * 0.5f * k}, corner), Lighter(body, 0.1f)});
  shapes.push_back({Box({turret.x - r * 0.4f * k, turret.y - h * 0.5f * k - 2.0f}, {r * 0.25f * k, 0.05f * k + 1.0f}, 2.0f),
                    Darker(body, 0.15f)});
  // Only whether there are pods matters here; their number does not change the drawing.
  if (look.rocketPods > 0) {
    const glm::vec2 pod(turret.x, Y(0.5f + h * 0.6f));
    shapes.push_back({Box(pod, {r * 0.9f * k, 0.1f * k}, 2.0f), Darker(body, 0.25f)});
    for (const float dy : {-0.05f, 0.05f}) {
      shapes.push_back({Disc({pod.x + r * 0.9f * k - 2.0f, pod.y + dy * k}, 1.8f), Rgb(0x2A2E28)});
    }
  }
  if (look.antenna) {
    const float x = turret.x - r * 0.6f * k;
    shapes.push_back({Bar({x, turret.y - h * 0.5f * k}, {x - 4.0f, turret.y - h * 0.5f * k - 0.6f * k}, 1.0f),
                      Rgb(0x2A2E28)});
  }
  return shapes;
}

// A helicopter from the side, facing right, drawn from its model's look at one scale for every
// rank: the tail boom with its fin and rotor, skids or wheels, weapon pods, the body with its
// window, and the main rotor seen a little from above so its blades can be counted (two rotors
// for a coaxial one).
std::vector<Shape> Helicopter(const platform::HelicopterLook& look, const glm::vec4& body) {
  // Smaller than the tank's scale, so sizes compare between helicopters but not between a
  // helicopter and a tank.
  constexpr float k = 36.0f;  // pixels per model unit
  const glm::vec4 metal = Rgb(0x3A3F45);
  const glm::vec4 blades = Rgb(0x2E3238);
  const glm::vec2 centre(76.0f, 74.0f);
  const float halfLength = std::max(look.length, 0.3f) * 0.5f * k;
  const float halfHeight = std::max(look.height, 0.2f) * 0.5f * k;
  const float tail = std::max(look.tailLength, 0.3f) * k;
  std::vector<Shape> shapes;
  // The boom starts inside the body, which is pushed later and hides the join.
  const glm::vec2 tailRoot(centre.x - halfLength * 0.7f, centre.y - 0.05f * k);
  const glm::vec2 tailEnd(tailRoot.x - tail, tailRoot.y - 0.1f * k);
  shapes.push_back({Bar(tailRoot, tailEnd, 0.1f * k), body});
  shapes.push_back({Bar(tailEnd + glm::vec2(2.0f, 0.0f), tailEnd + glm::vec2(-3.0f, -0.35f * k), 2.5f), Darker(body, 0.15f)});
  shapes.push_back({Disc(tailEnd + glm::vec2(1.0f, 1.0f), 0.16f * k), Rgb(0x5A6068)});
  const float foot = centre.y + halfHeight + 0.12f * k;
  if (look.wheels) {
    for (const float z : {0.4f, -0.6f}) {
      const float x = centre.x + z * halfLength;
      shapes.push_back({Bar({x, centre.y + halfHeight - 2.0f}, {x, foot}, 1.5f), metal});
      shapes.push_back({Disc({x, foot}, 0.07f * k + 1.0f), metal});
    }
  } else {
    const float skid = halfLength * 1.6f;
    shapes.push_back({Bar({centre.x - skid * 0.5f, foot}, {centre.x + skid * 0.55f, foot}, 2.0f), metal});
    for (const float z : {0.22f, -0.22f}) {
      shapes.push_back({Bar({centre.x + z * skid, centre.y + halfHeight - 2.0f}, {centre.x + z * skid, foot}, 1.5f), metal});
    }
  }
  shapes.push_back({Box(centre, {halfLength, halfHeight}, halfHeight * 0.95f), body});
  shapes.push_back({Box({centre.x - halfLength * 0.1f, centre.y - halfHeight * 0.55f}, {halfLength * 0.6f, 2.5f}, 2.5f),
                    Lighter(body, 0.25f)});
  shapes.push_back({Disc({centre.x + halfLength * 0.55f, centre.y - halfHeight * 0.15f}, halfHeight * 0.55f), Rgb(0xA8D0E6)});
  // Rounds down to an even count, since each bar drawn below stands for a pair: three pods give
  // one bar, four give two, and one gives none.
  const int pods = std::clamp(look.pods, 0, 4) / 2 * 2;
  for (int i = 0; i < pods / 2; ++i) {
    const float y = centre.y + halfHeight * 0.25f + static_cast<float>(i) * 0.14f * k;
    const float x = centre.x + 0.1f * k - static_cast<float>(i) * 0.1f * k;
    shapes.push_back({Bar({x - 0.2f * k, y}, {x + 0.2f * k, y}, 0.07f * k), metal});
  }
  const float mastTop = centre.y - 0.55f * k;
  shapes.push_back({Bar({centre.x, centre.y - halfHeight + 2.0f}, {centre.x, mastTop}, 2.5f), metal});
  const int count = std::clamp(look.blades, 2, 8);
  const float radius = std::max(look.rotorDiameter, 0.4f) * 0.5f * k;
  for (int layer = 0; layer < (look.coaxial ? 2 : 1); ++layer) {
    const float y = mastTop - static_cast<float>(layer) * 0.14f * k;
    // A second rotor is turned by half the angle between blades, so its blades show between those
    // of the first: 45 degrees for four blades.
    const float offset = static_cast<float>(layer) * 3.14159265f / static_cast<float>(count) + 0.3f;
    for (int i = 0; i < count; ++i) {
      const float a = offset + 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
      // The vertical part is squeezed to 0.22, which turns the rotor's circle into a flat ellipse.
      shapes.push_back({Bar({centre.x, y}, {centre.x + std::cos(a) * radius, y + std::sin(a) * radius * 0.22f}, 1.8f), blades});
    }
    shapes.push_back({Disc({centre.x, y}, 3.5f), Rgb(0x5A6068)});
  }
  return shapes;
}

// Built on the first call. Entries are not erased, and a map keeps its elements in place as others
// are added, so the sprite references handed out stay valid.
std::map<std::string, platform::Sprite>& Made() {
  static std::map<std::string, platform::Sprite> made;
  return made;
}

// The picture of a unit of `type` whose model asset is `graphics`.
const platform::Sprite& Make(const std::string& key, EUnitType type, const std::string& graphics) {
  auto& made = Made();
  // A kept sprite counts only while its texture is still known. Otherwise the picture is drawn
  // again into the same entry, so references given out earlier see the new texture.
  if (auto it = made.find(key); it != made.end() && platform::Textures::Info(it->second.texture) != nullptr) {
    return it->second;
  }
  const SUnitLook& look = UnitLooks::Of(graphics, type);
  // The body in the model's tint under the light; a boss is only ever an enemy, so it wears the
  // share of rust red enemies take in battle.
  glm::vec4 body(glm::vec3(look.tint) * 0.8f, 1.0f);
  if (type == EUnitType::Boss) body = glm::vec4(glm::mix(glm::vec3(body), glm::vec3(0.66f, 0.29f, 0.18f), 0.6f), 1.0f);
  const std::vector<Shape> shapes = look.isHelicopter ? Helicopter(look.helicopter, body) : Tank(look.tank, body);
  platform::Sprite sprite;
  sprite.texture = platform::Textures::Create(Paint(shapes), "unit-picture-" + key);
  sprite.rect = {0.0f, 0.0f, static_cast<float>(Size), static_cast<float>(Size)};
  return made[key] = sprite;
}

}  // namespace

// Records that share an image path share one picture, drawn from whichever was asked for first.
// Without a path the key has the same form as in the overload below, so equal types and ranks meet
// in one entry.
const platform::Sprite& Of(const CConfigUnit& record) {
  const int rank = static_cast<int>(record.Rank());
  const std::string key = record.Image().empty() ? fmt::format("{}-{}", record.Type(), rank) : record.Image();
  return Make(key, record.Type(), record.Graphics());
}

const platform::Sprite& Of(EUnitType type, int rank) {
  // Clamped before the key is built, so out-of-range ranks add no entries: 0 uses the picture of
  // rank 1 and 14 that of rank 10.
  const int clamped = std::clamp(rank, 1, 10);
  const std::string key = fmt::format("{}-{}", type, clamped);
  // A picture already made needs no look-up of its record.
  if (auto it = Made().find(key); it != Made().end() && platform::Textures::Info(it->second.texture) != nullptr) {
    return it->second;
  }
  return Make(key, type, UnitLooks::GraphicsOf(type, clamped));
}

}  // namespace Cobaltfern::UnitPictures
