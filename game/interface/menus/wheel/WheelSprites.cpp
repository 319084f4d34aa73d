/*
 * Draws the wheel's pictures in code instead of loading them: the face, the pointer at each of its
 * angles, the video icon, the star and the ring. Each shape is a function giving a point's signed
 * distance to its edge, and Picture turns that distance into smoothed, blended pixels. The Make
 * functions stack such fills from back to front, so their order decides what stays visible, and
 * then upload the result as a texture. The public getters build their picture on the first call
 * and return the same sprite from then on.
 */
#include "game/interface/menus/wheel/WheelSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/render/Image.h"

namespace Cobaltfern::WheelSprites {
namespace {

using glm::vec2;
using platform::Color;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kOutline{0.06f, 0.08f, 0.14f, 1.0f};
constexpr Color kRimDark{0.72f, 0.50f, 0.10f, 1.0f};
constexpr Color kSeparator{1.0f, 1.0f, 1.0f, 0.85f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.18f};

// Sizes in texture pixels, independent of the size on screen: the menu template stretches the 480
// pixel face over a 560 wide rectangle.
constexpr int kFaceSize = 480;
constexpr int kPointerSize = 64;
constexpr int kPointerColumns = 12;

// Pixels drawn from shapes given by their signed distance in pixels (negative inside), y up,
// each laid over the ones before with its edge smoothed over one pixel.
class Picture {
 public:
  // Every pixel starts fully transparent, so whatever no shape covers stays see-through.
  Picture(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height), Color(0.0f)) {}

  // Fills the shape inside the box (x0, y0, bw, bh) only, which keeps many small shapes cheap.
  template <class Distance>
  void Fill(Distance&& distance, const Color& color, int x0 = 0, int y0 = 0, int bw = -1, int bh = -1) {
    // A negative width or height stands for the picture's full size, which makes the default box
    // the whole picture.
    if (bw < 0) bw = w;
    if (bh < 0) bh = h;
    // The box is clipped to the picture, so a caller may pass one that hangs over the edge.
    for (int y = std::max(0, y0); y < std::min(h, y0 + bh); ++y) {
      for (int x = std::max(0, x0); x < std::min(w, x0 + bw); ++x) {
        // Row 0 of the image is its top.
        const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // The distance is taken at the pixel's centre. On the edge (0) coverage is 0.5, at 0.2
        // outside it is 0.3, and from 0.5 outside it is nothing.
        const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
        if (coverage <= 0.0f) continue;
        // Shapes are drawn with y up but rows are stored from the top, so in a picture 48 high y =
        // 0 lands in row 47.
        Color& dst = px[static_cast<std::size_t>((h - 1 - y) * w + x)];
        const float a = color.a * coverage;
        // Colours are kept unmultiplied by alpha, hence the division by the new alpha below. Black
        // at 0.18 over an opaque colour leaves 0.82 of that colour and an alpha of 1.
        const float outA = a + dst.a * (1.0f - a);
        if (outA <= 0.0f) continue;
        for (int i = 0; i < 3; ++i) dst[i] = (color[i] * a + dst[i] * dst.a * (1.0f - a)) / outA;
        dst.a = outA;
      }
    }
  }

  // Rounds each channel to 8 bits, so 0.5 becomes 128. The rows are already in top-first order and
  // are copied as they are.
  platform::TextureId ToTexture(const std::string& name) const {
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

  platform::Sprite ToSprite(const std::string& name) const {
    platform::Sprite sprite;
    sprite.texture = ToTexture(name);
    sprite.rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    return sprite;
  }

  int w;
  int h;

 private:
  std::vector<Color> px;
};

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// Taking the absolute distance to the circle leaves a band of halfWidth on both sides of it:
// radius 54 with halfWidth 8 covers 46 to 62.
float Ring(vec2 p, vec2 c, float r, float halfWidth) { return std::abs(Circle(p, c, r)) - halfWidth; }

// Finds the nearest point of the segment a-b and measures from there; clamping t gives the round
// ends. The two points must differ, since their squared distance is a divisor.
float Capsule(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a;
  const vec2 ba = b - a;
  const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * t) - r;
}

// The unit vector `degrees` clockwise from the top.
vec2 Direction(float degrees) {
  // Sine goes to x and cosine to y, so 0 degrees gives (0, 1) and 90 gives (1, 0).
  const float a = degrees * kPi / 180.0f;
  return {std::sin(a), std::cos(a)};
}

// A wedge of the disc (c, r): centred `degrees` clockwise from the top, `halfAngle` degrees to
// either side (below 90).
float Wedge(vec2 p, vec2 c, float r, float degrees, float halfAngle) {
  const vec2 d = p - c;
  const vec2 axis = Direction(degrees);
  const vec2 side(axis.y, -axis.x);  // 90 degrees clockwise of the axis
  // The absolute value folds both halves of the wedge onto one, so a single edge line is enough.
  const vec2 q(std::abs(glm::dot(d, side)), glm::dot(d, axis));
  const float h = halfAngle * kPi / 180.0f;
  // The larger of the two distances keeps only what lies inside both the disc and the angle. With
  // a halfAngle of 30, a point 100 out on the axis gives -50 for the edge term, and one 30 degrees
  // off the axis gives 0.
  return std::max(glm::length(d) - r, q.x * std::cos(h) - q.y * std::sin(h));
}

// Keeps the smallest squared distance to any edge and takes one root at the end. The sign flips at
// each edge crossed by a horizontal line from p, so an odd number of crossings means inside. The
// corners may run either way round and the outline may be concave, as the star's is, but
// neighbouring corners must differ.
template <std::size_t N>
float Polygon(vec2 p, const std::array<vec2, N>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  // j trails i by one and starts at the last corner, which closes the outline.
  for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
    const vec2 e = v[j] - v[i];
    const vec2 w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    // All three true is an edge rising past p, all three false one falling past it. One bound
    // includes equality and the other does not, so a corner level with p is not counted twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

platform::Sprite MakeFace() {
  Picture pic(kFaceSize, kFaceSize);
  const float size = static_cast<float>(kFaceSize);
  const vec2 c(size * 0.5f);
  // With 480 pixels the rim's radius is 238; the two spare pixels leave room for the smoothed
  // edge.
  const float rim = size * 0.5f - 2.0f;
  const float rimWidth = size * 0.055f;
  const float inner = rim - rimWidth;
  // Outline, rim, then the segments inside it.
  pic.Fill([&](vec2 p) { return Circle(p, c, rim); }, kOutline);
  pic.Fill([&](vec2 p) { return Circle(p, c, rim - 3.0f); }, Gold);
  pic.Fill([&](vec2 p) { return Ring(p, c, rim - rimWidth * 0.5f, rimWidth * 0.12f); }, kRimDark);
  pic.Fill([&](vec2 p) { return Circle(p, c, inner); }, kOutline);
  pic.Fill([&](vec2 p) { return Circle(p, c, inner - 2.0f); }, SegmentEven);
  // The disc below is already in the even colour, so only the wedges at 60, 180 and 300 degrees
  // are laid over it.
  for (int i = 1; i < 6; i += 2) {
    pic.Fill([&](vec2 p) { return Wedge(p, c, inner - 2.0f, 60.0f * static_cast<float>(i), 30.0f); }, SegmentOdd);
  }
  // A soft shade towards the rim, so the face reads as a dish.
  pic.Fill([&](vec2 p) { return std::max(Circle(p, c, inner - 2.0f), -Circle(p, c, inner * 0.86f)); }, kShade);
  // The segments' edges, and studs on the rim at the edges and the middles.
  for (int i = 0; i < 6; ++i) {
    // Segments are centred on multiples of 60 degrees, so their edges fall halfway, at 30, 90 and
    // so on. The lines start at the centre, where the hub later covers their meeting point.
    const vec2 edge = Direction(60.0f * static_cast<float>(i) + 30.0f);
    pic.Fill([&](vec2 p) { return Capsule(p, c, c + edge * (inner - 3.0f), 2.5f); }, kSeparator);
  }
  for (int i = 0; i < 12; ++i) {
    const vec2 stud = c + Direction(30.0f * static_cast<float>(i)) * (rim - rimWidth * 0.5f);
    // Odd steps (30, 90, ...) are the segment edges and get the larger stud; even steps are the
    // middles.
    const float r = i % 2 == 1 ? rimWidth * 0.3f : rimWidth * 0.22f;
    // The margin of 3 makes up for the truncated radius and position and for the smoothed edge: a
    // radius of 7.92 gives a box reaching 10 pixels each way.
    const int box = static_cast<int>(r) + 3;
    const int bx = static_cast<int>(stud.x) - box;
    const int by = static_cast<int>(stud.y) - box;
    pic.Fill([&](vec2 p) { return Circle(p, stud, r); }, kWhite, bx, by, 2 * box, 2 * box);
  }
  // The hub: gold with a dark edge and a lighter face.
  const float hub = size * HubShare * 0.5f;
  // Drawn last to hide the inner ends of the segment edges. The gold disc sits 2 pixels higher
  // than the dark one, which leaves a thicker dark edge at the bottom.
  pic.Fill([&](vec2 p) { return Circle(p, c, hub); }, kOutline);
  pic.Fill([&](vec2 p) { return Circle(p, c, hub - 3.0f); }, kRimDark);
  pic.Fill([&](vec2 p) { return Circle(p, c + vec2(0.0f, 2.0f), hub - 6.0f); }, Gold);
  return pic.ToSprite("WheelFace");
}

// The pointer in the frame box (x0, y0): a gold arrowhead on the rim at `degrees`, pointing at
// the centre, with a dark outline.
void DrawPointer(Picture& pic, int x0, int y0, float degrees) {
  const float s = static_cast<float>(kPointerSize);
  const vec2 c(static_cast<float>(x0) + s * 0.5f, static_cast<float>(y0) + s * 0.5f);
  const vec2 out = Direction(degrees);  // from the wheel's centre outwards
  const vec2 side(out.y, -out.x);
  // All corners are set from the frame's centre along out and side, so the arrowhead turns about
  // that centre. The farthest corner is about 24 pixels away, which with the outline still fits
  // the 32 to the frame's border at any angle.
  const std::array<vec2, 3> head = {c - out * (s * 0.34f), c + out * (s * 0.26f) + side * (s * 0.27f),
                                    c + out * (s * 0.26f) - side * (s * 0.27f)};
  const std::array<vec2, 3> inner = {c - out * (s * 0.24f), c + out * (s * 0.2f) + side * (s * 0.19f),
                                     c + out * (s * 0.2f) - side * (s * 0.19f)};
  // Subtracting 2 from the distance grows the same shape by two pixels all round, which makes the
  // outline.
  pic.Fill([&](vec2 p) { return Polygon(p, head) - 2.0f; }, kOutline, x0, y0, kPointerSize, kPointerSize);
  pic.Fill([&](vec2 p) { return Polygon(p, head); }, kRimDark, x0, y0, kPointerSize, kPointerSize);
  pic.Fill([&](vec2 p) { return Polygon(p, inner); }, Gold, x0, y0, kPointerSize, kPointerSize);
  pic.Fill([&](vec2 p) { return Circle(p, c + out * (s * 0.12f), s * 0.06f); }, kWhite, x0, y0, kPointerSize,
           kPointerSize);
}

std::vector<platform::Sprite> MakePointers() {
  // Rounded up, so a last row that is only partly filled still gets its space; 13 frames would
  // take 2 rows.
  const int rows = (PointerFrames + kPointerColumns - 1) / kPointerColumns;
  Picture pic(kPointerColumns * kPointerSize, rows * kPointerSize);
  for (int k = 0; k < PointerFrames; ++k) {
    const int column = k % kPointerColumns;
    const int row = k / kPointerColumns;
    // Frame k shows the angle k * PointerStep, the relation PointerFrame turns round to find a
    // frame.
    DrawPointer(pic, column * kPointerSize, row * kPointerSize, static_cast<float>(k) * PointerStep);
  }
  // Uploaded once after all frames are drawn; the sprites share this texture and differ only in
  // their rectangles.
  const platform::TextureId texture = pic.ToTexture("WheelPointer");
  std::vector<platform::Sprite> frames;
  frames.reserve(PointerFrames);
  for (int k = 0; k < PointerFrames; ++k) {
    platform::Sprite sprite;
    sprite.texture = texture;
    // Sprite rectangles count from the picture's bottom, as the frames were drawn.
    sprite.rect = {static_cast<float>((k % kPointerColumns) * kPointerSize),
                   static_cast<float>((k / kPointerColumns) * kPointerSize), static_cast<float>(kPointerSize),
                   static_cast<float>(kPointerSize)};
    frames.push_back(sprite);
  }
  return frames;
}

platform::Sprite MakeVideoIcon() {
  Picture pic(64, 48);
  const auto box = [](vec2 p, vec2 c, vec2 half, float r) {
    // The box is shrunk by the corner radius and grown back by the final - r, which rounds its
    // corners. At the centre of the icon q is (-21, -13) and the result -22, the box's half
    // height.
    const vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
  pic.Fill([&](vec2 p) { return box(p, vec2(32.0f, 24.0f), vec2(30.0f, 22.0f), 9.0f); }, kWhite);
  const std::array<vec2, 3> play = {vec2(25.0f, 35.0f), vec2(25.0f, 13.0f), vec2(43.0f, 24.0f)};
  pic.Fill([&](vec2 p) { return Polygon(p, play); }, SegmentEven);
  return pic.ToSprite("WheelVideoIcon");
}

platform::Sprite MakeStar() {
  Picture pic(64, 64);
  const vec2 c(32.0f, 31.0f);
  std::array<vec2, 10> star{};
  for (std::size_t i = 0; i < star.size(); ++i) {
    const vec2 d = Direction(36.0f * static_cast<float>(i));
    // Ten corners 36 degrees apart alternate between tips at 29 and notches at 12.5, beginning
    // with a tip at the top.
    star[i] = c + d * ((i % 2 == 0) ? 29.0f : 12.5f);
  }
  pic.Fill([&](vec2 p) { return Polygon(p, star) - 2.0f; }, kOutline);
  pic.Fill([&](vec2 p) { return Polygon(p, star); }, Gold);
  return pic.ToSprite("WheelStar");
}

platform::Sprite MakeRing() {
  Picture pic(128, 128);
  const vec2 c(64.0f);
  // The white band covers radii 46 to 62 and the fainter one 37 to 47, so they meet without a gap.
  // White lets the image's colour tint it, as the template does for the gold burst.
  pic.Fill([&](vec2 p) { return Ring(p, c, 54.0f, 8.0f); }, kWhite);
  pic.Fill([&](vec2 p) { return Ring(p, c, 42.0f, 5.0f); }, Color(1.0f, 1.0f, 1.0f, 0.5f));
  return pic.ToSprite("WheelRing");
}

}  // namespace

const platform::Sprite& Face() {
  // Built on the first call, which creates the texture, so textures must be ready by then. The
  // returned reference stays valid until the program ends.
  static const platform::Sprite sprite = MakeFace();
  return sprite;
}

int PointerFrame(float angle) {
  const int k = static_cast<int>(std::lround(angle / PointerStep));
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again: -1 becomes the last frame. A full turn comes back to frame 0.
  return ((k % PointerFrames) + PointerFrames) % PointerFrames;
}

const platform::Sprite& Pointer(float angle) {
  static const std::vector<platform::Sprite> frames = MakePointers();
  // An infinite or NaN angle is replaced by 0 because lround gives no usable number for it.
  return frames[static_cast<std::size_t>(PointerFrame(std::isfinite(angle) ? angle : 0.0f))];
}

const platform::Sprite& VideoIcon() {
  static const platform::Sprite sprite = MakeVideoIcon();
  return sprite;
}

const platform::Sprite& Star() {
  static const platform::Sprite sprite = MakeStar();
  return sprite;
}

const platform::Sprite& Ring() {
  static const platform::Sprite sprite = MakeRing();
  return sprite;
}

}  // namespace Cobaltfern::WheelSprites
