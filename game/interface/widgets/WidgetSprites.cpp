/*
 * Draws the pictures of the number and unit widgets from distance functions, which are negative
 * inside a shape and give the distance to its edge in pixels. Each public function passes a key
 * and a drawing lambda to Cached, which draws on the first request and again once the texture is
 * gone. A drawing lays its fills one over another, so their order decides what stays visible. Find
 * maps the sprite paths of configuration records to these same pictures, and the two list
 * functions set the sprite order that the tier widgets index into.
 */
#include "game/interface/widgets/WidgetSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "game/interface/CodePictures.h"
#include "platform/render/Image.h"

namespace Cobaltfern::WidgetSprites {
namespace {

using glm::vec2;
using platform::Color;
using namespace CodePictures;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCoinRim{0.79f, 0.54f, 0.08f, 1.0f};
constexpr Color kCoinRing{0.88f, 0.65f, 0.15f, 1.0f};
constexpr Color kCoinShine{1.0f, 0.90f, 0.54f, 0.85f};
constexpr Color kBossRust{0.66f, 0.26f, 0.16f, 1.0f};

// Pictures that CMultiImageBase sizes: its native size is the sprite's pixels, so these are drawn
// at the size they show at. Statistic icons are drawn on a 96-pixel design scaled to 40.
constexpr int kStatisticSize = 40;
// One design unit is 40 / 96, about 0.417 pixels.
constexpr float kStatisticScale = static_cast<float>(kStatisticSize) / 96.0f;
constexpr Color kOutline{0.08f, 0.1f, 0.16f, 0.7f};

// Kind, type number and rank make the key: "tier", type 2 and rank 5 give "tier-2-5". Rank 0 is
// used for pictures without a number.
std::string Key(std::string_view kind, EUnitType type, int rank) {
  return std::string(kind) + "-" + std::to_string(static_cast<int>(type)) + "-" + std::to_string(rank);
}

// A heart with its tip at the origin, about 1.2 wide and 1.1 high.
float Heart(vec2 p) {
  // The heart is symmetric, so only its right half is worked out.
  p.x = std::abs(p.x);
  // Above the line x + y = 1 the edge is the round lobe, a circle about (0.25, 0.75) with radius
  // 0.354.
  if (p.y + p.x > 1.0f) return glm::length(p - vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
  // Below that line the nearest edge is either the notch at (0, 1) or the straight side along x =
  // y. The smaller squared distance wins, and the sign is negative on the heart's side of the
  // diagonal: (0, 0.5) gives -0.354.
  const float a = glm::dot(p - vec2(0.0f, 1.0f), p - vec2(0.0f, 1.0f));
  const vec2 m = p - 0.5f * std::max(p.x + p.y, 0.0f);
  return std::sqrt(std::min(a, glm::dot(m, m))) * (p.x - p.y > 0.0f ? 1.0f : -1.0f);
}

// The coin's face in a square of `size` pixels, squeezed to `squeeze` of its width (turning).
void DrawCoin(Picture& pic, float x0, float size, float squeeze) {
  const vec2 c(x0 + size * 0.5f, size * 0.5f);
  // An edge-on coin has a squeeze of about 0, which would divide by zero below; the floor leaves a
  // sliver 12% of the full width.
  const float k = std::max(squeeze, 0.12f);
  // Distances in the squeezed frame, scaled back so edges stay about one pixel soft.
  const auto squeezed = [c, k](auto&& shape) {
    return [c, k, shape](vec2 p) { return shape(vec2(c.x + (p.x - c.x) / k, p.y)) * k; };
  };
  // The gold face drawn next is smaller (0.41 against 0.47 of the size), so this colour stays
  // visible only as a rim.
  pic.Fill(squeezed([&](vec2 p) { return Circle(p, c, size * 0.47f); }), kCoinRim);
  pic.Fill(squeezed([&](vec2 p) { return Circle(p, c + vec2(0.0f, size * 0.015f), size * 0.41f); }), CoinGold);
  // Taking the absolute distance to a circle and subtracting 0.022 of the size leaves a ring, from
  // 0.288 to 0.332 of the size.
  pic.Fill(squeezed([&](vec2 p) { return std::abs(Circle(p, c, size * 0.31f)) - size * 0.022f; }), kCoinRing);
  std::array<vec2, 10> star{};
  for (std::size_t i = 0; i < star.size(); ++i) {
    // Ten corners 36 degrees apart, starting straight up; far and near corners alternate, which
    // makes a star with five points.
    const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) * 0.2f);
    const float r = size * ((i % 2 == 0) ? 0.2f : 0.085f);
    star[i] = c + vec2(std::cos(angle), std::sin(angle)) * r;
  }
  pic.Fill(squeezed([&](vec2 p) { return Polygon(p, star); }), kCoinRing);
  pic.Fill(squeezed([&](vec2 p) {
             // The larger of two distances is the overlap of both shapes, so the shine cannot
             // spill over the rim.
             return std::max(Circle(p, c + vec2(-size * 0.17f, size * 0.19f), size * 0.1f),
                             Circle(p, c, size * 0.41f));
           }),
           kCoinShine);
}

// A shield filling a `w` x `h` box whose lower-left corner is `o`.
float Shield(vec2 p, vec2 o, float w, float h) {
  // Corners are fractions of the box and run clockwise from the top left, so the nested shields of
  // a badge share one outline at different sizes.
  const std::array<vec2, 11> outline = {
      o + vec2(0.08f * w, 0.97f * h), o + vec2(0.92f * w, 0.97f * h), o + vec2(0.92f * w, 0.52f * h),
      o + vec2(0.88f * w, 0.36f * h), o + vec2(0.78f * w, 0.22f * h), o + vec2(0.64f * w, 0.11f * h),
      o + vec2(0.50f * w, 0.03f * h), o + vec2(0.36f * w, 0.11f * h), o + vec2(0.22f * w, 0.22f * h),
      o + vec2(0.12f * w, 0.36f * h), o + vec2(0.08f * w, 0.52f * h)};
  return Polygon(p, outline);
}

// A seven-segment digit in the box (x0, y0, w, h), segments `thickness` thick.
void DrawDigit(Picture& pic, int digit, float x0, float y0, float w, float h, float thickness, const Color& color) {
  // Segments a b c d e f g as bits 0..6.
  static constexpr std::array<int, 10> masks = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const vec2 tl(x0, y0 + h);
  const vec2 tr(x0 + w, y0 + h);
  const vec2 ml(x0, y0 + h * 0.5f);
  const vec2 mr(x0 + w, y0 + h * 0.5f);
  const vec2 bl(x0, y0);
  const vec2 br(x0 + w, y0);
  // The order has to match the bits of masks: entry 0 is the top stroke, entry 3 the bottom one
  // and entry 6 the middle one.
  const std::array<std::pair<vec2, vec2>, 7> segments = {
      std::pair{tl, tr}, std::pair{tr, mr}, std::pair{mr, br}, std::pair{bl, br},
      std::pair{bl, ml}, std::pair{ml, tl}, std::pair{ml, mr}};
  const int mask = masks[static_cast<std::size_t>(std::clamp(digit, 0, 9))];
  pic.Fill(
      [&](vec2 p) {
        // Starts farther away than any stroke; the smallest distance over the lit segments then
        // joins them into one shape, filled in one go.
        float d = 1e9f;
        for (std::size_t s = 0; s < segments.size(); ++s) {
          if ((mask & (1 << s)) != 0) d = std::min(d, Capsule(p, segments[s].first, segments[s].second, thickness * 0.5f));
        }
        return d;
      },
      color);
}

// Centres the row of digits on `centre`. For 10 at height 19.44 each digit is 9.72 wide and the
// gap 5.44, so the row takes 24.88 and starts 12.44 left of the centre. The gap has to stay wider
// than a stroke (0.28 against 0.24 of the height), because strokes reach half their thickness past
// the digit's box.
void DrawNumber(Picture& pic, int number, vec2 centre, float height, const Color& color) {
  const std::string digits = std::to_string(number);
  const float thickness = height * 0.24f;
  const float w = height * 0.5f;
  const float gap = height * 0.28f;
  const float total = static_cast<float>(digits.size()) * w + static_cast<float>(digits.size() - 1) * gap;
  float x = centre.x - total * 0.5f;
  for (const char ch : digits) {
    // An outline first, so the number reads on any badge colour.
    DrawDigit(pic, ch - '0', x, centre.y - height * 0.5f, w, height, thickness + height * 0.1f, kOutline);
    DrawDigit(pic, ch - '0', x, centre.y - height * 0.5f, w, height, thickness, color);
    x += w + gap;
  }
}

Color TypeColor(EUnitType type) {
  switch (type) {
    case EUnitType::Tank: return TankOlive;
    case EUnitType::Helicopter: return HelicopterSteel;
    default: return kBossRust;
  }
}

platform::Sprite MakeBadge(EUnitType type, int rank) {
  Picture pic(48, 54);
  const float w = 48.0f;
  const float h = 54.0f;
  const Color color = TypeColor(type);
  // Subtracting 1.5 moves the edge 1.5 pixels outward, which leaves a white border around the two
  // smaller shields drawn over it.
  pic.Fill([&](vec2 p) { return Shield(p, vec2(0.0f), w, h) - 1.5f; }, kWhite);
  pic.Fill([&](vec2 p) { return Shield(p, vec2(w * 0.09f, h * 0.1f), w * 0.82f, h * 0.84f); }, Darker(color, 0.8f));
  pic.Fill([&](vec2 p) { return Shield(p, vec2(w * 0.11f, h * 0.14f), w * 0.78f, h * 0.8f); }, color);
  // Rank 0 leaves the shield empty, as CUiTier shows the number in a label of its own.
  if (rank > 0) DrawNumber(pic, rank, vec2(w * 0.5f, h * 0.56f), h * 0.36f, kWhite);
  return pic.ToSprite(Key("tier", type, rank), 100.0f);
}

// A tank seen from the side in a `w` x `h` picture.
void DrawTank(Picture& pic, const Color& color) {
  // Measures are fractions of the picture. The parts go from the dark strip at the bottom up to
  // the barrel, which points right, from 0.55 to 0.95 of the width.
  const float w = static_cast<float>(pic.w);
  const float h = static_cast<float>(pic.h);
  pic.Fill([&](vec2 p) { return Box(p, vec2(w * 0.45f, h * 0.22f), vec2(w * 0.4f, h * 0.15f), h * 0.13f); },
           Darker(color, 0.7f));
  pic.Fill([&](vec2 p) { return Box(p, vec2(w * 0.45f, h * 0.45f), vec2(w * 0.36f, h * 0.11f), h * 0.05f); }, color);
  pic.Fill([&](vec2 p) { return Box(p, vec2(w * 0.42f, h * 0.66f), vec2(w * 0.18f, h * 0.11f), h * 0.08f); }, color);
  pic.Fill([&](vec2 p) { return Capsule(p, vec2(w * 0.55f, h * 0.68f), vec2(w * 0.95f, h * 0.72f), h * 0.045f); },
           color);
}

// Faces right like the tank: the tail lies at 0.1 of the width and the body around 0.62. The mast
// joins the body to the rotor above, and a darker skid lies below.
void DrawHelicopter(Picture& pic, const Color& color) {
  const float w = static_cast<float>(pic.w);
  const float h = static_cast<float>(pic.h);
  pic.Fill([&](vec2 p) { return Capsule(p, vec2(w * 0.12f, h * 0.52f), vec2(w * 0.55f, h * 0.45f), h * 0.06f); },
           color);
  pic.Fill([&](vec2 p) { return Capsule(p, vec2(w * 0.1f, h * 0.48f), vec2(w * 0.1f, h * 0.72f), h * 0.05f); },
           color);
  pic.Fill(
      [&](vec2 p) {
        // Dividing the horizontal offset by 1.45 stretches a circle into an ellipse: at height 64
        // it reaches 12.8 pixels up and down and 18.6 to each side.
        const vec2 c(w * 0.62f, h * 0.42f);
        return (glm::length(vec2((p.x - c.x) / 1.45f, p.y - c.y)) - h * 0.2f) * 1.0f;
      },
      color);
  pic.Fill([&](vec2 p) { return Capsule(p, vec2(w * 0.62f, h * 0.6f), vec2(w * 0.62f, h * 0.78f), h * 0.035f); },
           color);
  pic.Fill([&](vec2 p) { return Capsule(p, vec2(w * 0.2f, h * 0.82f), vec2(w * 0.98f, h * 0.82f), h * 0.035f); },
           color);
  pic.Fill([&](vec2 p) { return Capsule(p, vec2(w * 0.48f, h * 0.12f), vec2(w * 0.82f, h * 0.12f), h * 0.03f); },
           Darker(color, 0.7f));
}

// Returns the kept sprite for `key`, or makes and keeps it. Every lambda has its own type, so each
// calling place gets its own map, and a key has to be unique only among the calls from that place.
template <class Make>
const platform::Sprite& Cached(const std::string& key, Make&& make) {
  static std::map<std::string, platform::Sprite> made;
  // A kept sprite counts only while its texture still exists; otherwise the picture is drawn
  // again.
  if (auto it = made.find(key); it != made.end() && platform::Textures::Info(it->second.texture) != nullptr) {
    return it->second;
  }
  // The new sprite is assigned into the existing entry, and a map does not move its entries, so
  // references handed out earlier stay valid and see the redrawn sprite.
  return made[key] = make();
}

}  // namespace

const platform::Sprite& Coin() {
  return Cached("coin", [] {
    Picture pic(112, 112);
    DrawCoin(pic, 0.0f, 112.0f, 1.0f);
    return pic.ToSprite("widget-coin", 200.0f);
  });
}

const platform::Sprite& CoinSheet() {
  return Cached("coin-sheet", [] {
    constexpr int cell = 64;
    Picture pic(cell * CoinSheetColumns, cell);
    for (int i = 0; i < CoinSheetColumns; ++i) {
      // Frames are 45 degrees apart, and the width follows the cosine: full, 0.71, the 0.12
      // sliver, 0.71, then full again for the back, so the sheet closes into a loop.
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / CoinSheetColumns;
      // The rim reaches 0.47 x 64 = 30 pixels from the middle of a 64-pixel cell, which keeps the
      // soft edge out of the neighbouring frames.
      DrawCoin(pic, static_cast<float>(i * cell), static_cast<float>(cell), std::abs(std::cos(angle)));
    }
    return pic.ToSprite("widget-coin-sheet", 100.0f);
  });
}

const platform::Sprite& StatisticIcon(EStatistic statistic) {
  if (statistic == EStatistic::Attack) {
    return Cached("stat-attack", [] {
      Picture pic(kStatisticSize, kStatisticSize);
      const float k = kStatisticScale;
      const vec2 c(48.0f, 48.0f);
      // Dividing by k turns pixels into design units, and multiplying the result by k turns the
      // distance back into pixels, so edges stay equally soft at this scale. The ring spans radii
      // 22.5 to 33.5 of the design.
      pic.Fill([&](vec2 p) { return (std::abs(Circle(p / k, c, 28.0f)) - 5.5f) * k; }, kWhite);
      pic.Fill(
          [&](vec2 p) {
            const vec2 q = p / k;
            // The smallest distance joins the four arms, which cross the ring and stop short of
            // the centre dot.
            return std::min(std::min(Capsule(q, vec2(48.0f, 4.0f), vec2(48.0f, 30.0f), 5.0f),
                                     Capsule(q, vec2(48.0f, 66.0f), vec2(48.0f, 92.0f), 5.0f)),
                            std::min(Capsule(q, vec2(4.0f, 48.0f), vec2(30.0f, 48.0f), 5.0f),
                                     Capsule(q, vec2(66.0f, 48.0f), vec2(92.0f, 48.0f), 5.0f))) *
                   k;
          },
          kWhite);
      pic.Fill([&](vec2 p) { return Circle(p / k, c, 7.0f) * k; }, kWhite);
      return pic.ToSprite("widget-stat-attack", 100.0f);
    });
  }
  // Any statistic other than Attack ends up here and gets the heart.
  return Cached("stat-health", [] {
    Picture pic(kStatisticSize, kStatisticSize);
    // The factor is 30 pixels, so a heart 1.2 wide and 1.1 high takes about 36 x 33 pixels; with
    // its tip 4 pixels above the bottom it fits the 40-pixel square.
    const float scale = 72.0f * kStatisticScale;
    const vec2 tip(48.0f * kStatisticScale, 10.0f * kStatisticScale);
    pic.Fill([&](vec2 p) { return Heart((p - tip) / scale) * scale; }, kWhite);
    return pic.ToSprite("widget-stat-health", 100.0f);
  });
}

const platform::Sprite& TierBadge(EUnitType type) {
  return Cached(Key("tier", type, 0), [type] { return MakeBadge(type, 0); });
}

const platform::Sprite& TierBadge(EUnitType type, int rank) {
  // Clamped before the key is made, so rank 12 shares the sprite of rank 10, and rank 0 shows a 1
  // instead of an empty shield.
  rank = std::clamp(rank, 1, 10);
  return Cached(Key("tier", type, rank), [type, rank] { return MakeBadge(type, rank); });
}

const platform::Sprite& UnitTypeIcon(EUnitType type) {
  // Every type except the helicopter draws the tank, though each is kept under its own key.
  return Cached(Key("type", type, 0), [type] {
    Picture pic(96, 64);
    if (type == EUnitType::Helicopter) {
      DrawHelicopter(pic, kWhite);
    } else {
      DrawTank(pic, kWhite);
    }
    return pic.ToSprite(Key("widget-type", type, 0), 100.0f);
  });
}

// CUiTier picks by type - 1, so the order here has to follow the numbering of the types.
std::vector<platform::Sprite> TierSprites() { return {TierBadge(EUnitType::Tank), TierBadge(EUnitType::Helicopter)}; }

std::vector<platform::Sprite> TierFastSprites() {
  std::vector<platform::Sprite> sprites;
  sprites.reserve(20);
  // Ten ranks per type in a row, as CUiTierFast counts them: the helicopter of rank 3 is entry 10
  // + 3 - 1 = 12.
  for (const EUnitType type : {EUnitType::Tank, EUnitType::Helicopter}) {
    for (int rank = 1; rank <= 10; ++rank) sprites.push_back(TierBadge(type, rank));
  }
  return sprites;
}

namespace {

// A text shorter than `start` is compared whole and simply does not match.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

const platform::Sprite* Find(std::string_view path) {
  // Only the beginning is compared, so every size or variant named after it gets the same coin.
  if (StartsWith(path, "Sprites/Currency/SoftCurrency_")) return &Coin();
  if (path == "Sprites/Statistics/Health") return &StatisticIcon(EStatistic::Health);
  if (path == "Sprites/Statistics/Attack") return &StatisticIcon(EStatistic::Attack);
  if (path == "Sprites/UnitTypes/Tank") return &UnitTypeIcon(EUnitType::Tank);
  if (path == "Sprites/UnitTypes/Helicopter") return &UnitTypeIcon(EUnitType::Helicopter);
  return nullptr;
}

}  // namespace Cobaltfern::WidgetSprites
