/*
 * Draws the sprites from distance shapes: a function gives each point its distance to an edge,
 * negative inside, and Fill paints the inside in one colour. Later fills cover earlier ones, so
 * their order is part of the picture. Each sprite sits in a function's static slot and is drawn on
 * first use, then again only if its texture is gone.
 */
#include "game/interface/floating/FloatingPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <glm/vec2.hpp>

#include "game/interface/CodePictures.h"

namespace Cobaltfern::FloatingPictures {
namespace {

using glm::vec2;
using platform::Color;
using namespace CodePictures;

// Returns the slot itself, so a reference handed out earlier also sees the sprite after it is
// drawn again.
const platform::Sprite& Cached(platform::Sprite& slot, const std::function<platform::Sprite()>& make) {
  if (slot.texture == 0 || platform::Textures::Info(slot.texture) == nullptr) slot = make();
  return slot;
}

constexpr Color kSkin{1.0f, 0.82f, 0.64f, 1.0f};
constexpr Color kOutline{0.16f, 0.10f, 0.08f, 1.0f};
constexpr Color kCuff{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCuffShade{0.62f, 0.72f, 0.86f, 1.0f};

// The hand is designed upright (the index finger up, its tip at (-6, 65) about the design's
// centre) and turned by 135 degrees so the finger points down-left to the tip's corner.
struct HandFrame {
  vec2 centre;
  // The angle is minus 135 degrees because Local goes backwards, from a picture point to the
  // upright design. The pixel (12, 12) lies (-41.7, -50.2) from the centre and comes out at about
  // (-6, 65), the fingertip.
  float c = std::cos(-0.75f * std::numbers::pi_v<float>);
  float s = std::sin(-0.75f * std::numbers::pi_v<float>);
  vec2 Local(vec2 p) const {
    const vec2 d = p - centre;
    return {d.x * c - d.y * s, d.x * s + d.y * c};
  }
};

}  // namespace

const platform::Sprite& Hand() {
  static platform::Sprite sprite;
  return Cached(sprite, [] {
    Picture pic(HandSize, HandSize);
    // The design's tip (-6, 65) turned by 135 degrees lands at (-41.7, -50.2) from the centre.
    const HandFrame f{vec2(HandTip + 41.7f, HandTip + 50.2f)};
    // The capsule ends at y = 56 and its radius adds 9, which puts the tip at 65.
    const auto finger = [f](vec2 p) { return Capsule(f.Local(p), vec2(-6.0f, 14.0f), vec2(-6.0f, 56.0f), 9.0f); };
    const auto palm = [f](vec2 p) { return Box(f.Local(p), vec2(4.0f, -16.0f), vec2(27.0f, 26.0f), 13.0f); };
    const auto thumb = [f](vec2 p) { return Capsule(f.Local(p), vec2(-22.0f, -14.0f), vec2(-36.0f, 8.0f), 8.0f); };
    const auto knuckles = [f](vec2 p) {
      const vec2 q = f.Local(p);
      float d = Circle(q, vec2(9.0f, 10.0f), 8.0f);
      d = std::min(d, Circle(q, vec2(22.0f, 7.0f), 7.5f));
      return d;
    };
    const auto cuff = [f](vec2 p) { return Box(f.Local(p), vec2(4.0f, -48.0f), vec2(30.0f, 9.0f), 4.0f); };
    // The smallest distance joins the parts into one shape, without seams where they overlap.
    const auto hand = [=](vec2 p) { return std::min({finger(p), palm(p), thumb(p), knuckles(p)}); };
    // Taking 3 off the distance grows the shape by 3 pixels. It is filled first, so the skin and
    // cuff leave only that rim visible.
    pic.Fill([=](vec2 p) { return std::min(hand(p), cuff(p)) - 3.0f; }, kOutline);
    pic.Fill(hand, kSkin);
    // The folded fingers' creases.
    pic.Fill([f](vec2 p) { return Capsule(f.Local(p), vec2(2.0f, 2.0f), vec2(28.0f, 0.0f), 1.2f); }, kOutline);
    // Drawn after the skin because the cuff reaches up to y = -39 and the palm down to -42; the
    // cuff covers the overlap.
    pic.Fill(cuff, kCuff);
    pic.Fill([f](vec2 p) { return Box(f.Local(p), vec2(4.0f, -53.0f), vec2(29.0f, 3.0f), 2.0f); }, kCuffShade);
    return pic.ToSprite("floating-hand");
  });
}

const platform::Sprite& Bar() {
  static platform::Sprite sprite;
  return Cached(sprite, [] {
    // With a radius of 6 the square is 16 pixels wide.
    constexpr int size = BarRadius * 2 + 4;
    Picture pic(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    // The half pixel keeps the edge just inside the picture.
    pic.Fill([half](vec2 p) { return Box(p, vec2(half), vec2(half - 0.5f), static_cast<float>(BarRadius)); },
             Color(1.0f, 1.0f, 1.0f, 1.0f));
    platform::Sprite made = pic.ToSprite("floating-bar");
    // The border is 7 pixels, enough for the half-pixel inset and the radius of 6. That leaves 16
    // - 14 = 2 plain pixels in the middle to stretch, so the round ends keep their shape.
    const float border = static_cast<float>(BarRadius) + 1.0f;
    made.border = glm::vec4(border);
    return made;
  });
}

}  // namespace Cobaltfern::FloatingPictures
