/*
 * Turns UI elements into tinted quads for the 2-D pass and runs the fades of their tint. The frame
 * update moves the tint while a fade is under way, and the draw methods multiply it with the
 * element's own colour and the canvas alpha through DrawColor. An image draws one quad, cut short
 * for a straight fill, or a stack of strips for a radial one; rectangle and texture coordinates
 * are cut in the same proportion, so a fill uncovers the picture and does not squeeze it.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

// ---- Graphic

RectTransform& Graphic::rectTransform() {
  if (RectTransform* rt = rect_.Get()) return *rt;
  RectTransform& rt = EnsureRectTransform(gameObject());
  rect_ = &rt;
  return rt;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// Called for its side effect: the rect transform exists and its handle is filled from the start.
void Graphic::OnCreated() { rectTransform(); }

// Also ends a running fade, since the next OnUpdate would otherwise overwrite the new tint with
// its own blend.
void Graphic::SetTintColor(const Color& c) {
  tint_ = c;
  fading_ = false;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
  Color to = target;
  if (!useAlpha) to.a = tint_.a;
  // While a fade runs, a target equal to the present tint must still go through, or the old fade
  // would carry the tint away from it.
  if (to == tint_ && !fading_) return;
  // Besides setting the tint at once, this keeps fadeDuration_ above zero for the division in
  // OnUpdate.
  if (duration <= 0.0f) {
    SetTintColor(to);
    return;
  }
  // Starting from the present tint, even halfway through another fade, avoids a jump in colour.
  fadeFrom_ = tint_;
  fadeTo_ = to;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  fading_ = true;
}

// The target takes its red, green and blue from the present tint, so a colour fade under way stops
// where it is and only the alpha goes on.
void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color to = tint_;
  to.a = alpha;
  CrossFadeColor(to, duration, ignoreTimeScale, true);
}

void Graphic::OnUpdate() {
  if (!fading_) return;
  fadeElapsed_ += fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  // The clamp stops a long frame from overshooting: 0.3 seconds into a 0.2 second fade gives 1,
  // the target itself.
  const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
  tint_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
  if (t >= 1.0f) fading_ = false;
}

Color Graphic::DrawColor(float alpha) const {
  Color c = color_ * tint_;
  c.a *= alpha;
  return c;
}

// ---- Image

namespace {

bool SameSprite(const Sprite& a, const Sprite& b) {
  return a.texture == b.texture && a.rect == b.rect && a.border == b.border && a.pixelsPerUnit == b.pixelsPerUnit;
}

// The part `sub` of `rect`, as texture coordinates inside `uv`.
Rect SubUv(const Rect& rect, const Rect& uv, const Rect& sub) {
  // A rectangle with no extent gets scale 0 in place of a division by zero. Otherwise, for a
  // rectangle 200 wide showing 0.5 of the texture, a part starting 50 in begins 0.125 further
  // along in uv.
  const float sx = rect.width != 0.0f ? uv.width / rect.width : 0.0f;
  const float sy = rect.height != 0.0f ? uv.height / rect.height : 0.0f;
  return {uv.x + (sub.x - rect.x) * sx, uv.y + (sub.y - rect.y) * sy, sub.width * sx, sub.height * sy};
}

// Sprite pixels per canvas unit: sprites are authored at 100 pixels per unit.
float SpriteScale(const Sprite& s) { return s.pixelsPerUnit > 0.0f ? 100.0f / s.pixelsPerUnit : 1.0f; }

}  // namespace

void Image::SetSprite(const Sprite& sprite) {
  if (hasSprite_ && SameSprite(sprite_, sprite)) return;
  sprite_ = sprite;
  hasSprite_ = true;
}

void Image::ClearSprite() {
  hasSprite_ = false;
  sprite_ = Sprite{};
}

void Image::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount != fillAmount_) fillAmount_ = amount;
}

void Image::SetNativeSize() {
  if (!hasSprite_) return;
  const float s = SpriteScale(sprite_);
  RectTransform& rt = rectTransform();
  // With both anchors at one point the size delta is the whole size, not an addition to a
  // stretched span. A sprite 64 pixels wide at 200 pixels per unit then becomes 32 units wide.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta({sprite_.rect.width * s, sprite_.rect.height * s});
}

float Image::preferredWidth() const { return hasSprite_ ? sprite_.rect.width * SpriteScale(sprite_) : 0.0f; }
float Image::preferredHeight() const { return hasSprite_ ? sprite_.rect.height * SpriteScale(sprite_) : 0.0f; }

void Image::Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 scale, float alpha) {
  const Color color = DrawColor(alpha);
  UiQuad quad;
  if (hasSprite_) {
    const bool sliced = type == ImageType::Sliced;
    quad = UiQuad::FromSprite(sprite_, screenRect, color, sliced, scale.y * SpriteScale(sprite_));
  } else {
    quad.rect = screenRect;
    quad.color = color;
  }
  quad.material = material().get();
  // A full fill of any method takes the plain path, so a complete radial image costs one quad and
  // no strips.
  if (type != ImageType::Filled || fillAmount_ >= 1.0f) {
    renderer.DrawQuad(quad);
    return;
  }
  if (fillAmount_ <= 0.0f) return;
  if (fillMethod == FillMethod::Radial360) {
    DrawRadial(renderer, screenRect, color);
    return;
  }
  Rect part = screenRect;
  if (fillMethod == FillMethod::Horizontal) {
    part.width = screenRect.width * fillAmount_;
    // Filling from the right moves the start as well: a rectangle from 100 to 300 at 0.25 is 50
    // wide and starts at 250. Any other origin grows from the left.
    if (fillOrigin == FillOrigin::Right) part.x = screenRect.XMax() - part.width;
  } else {
    // Any origin but Top grows from the low y edge, the default Left included.
    part.height = screenRect.height * fillAmount_;
    if (fillOrigin == FillOrigin::Top) part.y = screenRect.YMax() - part.height;
  }
  quad.uv = SubUv(screenRect, quad.uv, part);
  quad.rect = part;
  renderer.DrawQuad(quad);
}

// A radial fill drawn as horizontal strips: in each strip the filled part of the row through the
// strip's middle is one or two spans, found between the points where the wedge's two edges cross
// that row.
void Image::DrawRadial(IRenderer& renderer, const Rect& r, const Color& color) const {
  constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
  // Angles run counter-clockwise from the positive x axis with y pointing up, as atan2 gives them.
  const float origin = [this] {
    switch (fillOrigin) {
      case FillOrigin::Bottom: return -0.25f * kTau;
      case FillOrigin::Right: return 0.0f;
      case FillOrigin::Top: return 0.25f * kTau;
      case FillOrigin::Left: return 0.5f * kTau;
    }
    return 0.0f;
  }();
  const float sweep = fillAmount_ * kTau;
  const float sign = fillClockwise ? -1.0f : 1.0f;
  const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  // Measures the turn from the origin in the fill's direction, wrapped into one full turn. With
  // origin Top and a clockwise fill, a point straight right is a quarter turn in and a point
  // straight left three quarters.
  const auto inside = [&](float x, float y) {
    const float a = std::atan2(y - centre.y, x - centre.x);
    float d = std::fmod(sign * (a - origin), kTau);
    if (d < 0.0f) d += kTau;
    return d <= sweep;
  };
  const Rect uvAll = hasSprite_ ? sprite_.UvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
  const TextureId texture = hasSprite_ ? sprite_.texture : 0;
  // Strips are about two pixels high, up to 128 of them: a height of 100 gives 50 strips, a height
  // of 600 gives 128 taller ones.
  const int rows = std::clamp(static_cast<int>(std::ceil(r.height / 2.0f)), 1, 128);
  const float rowHeight = r.height / static_cast<float>(rows);
  const float edges[2] = {origin, origin + sign * sweep};
  for (int row = 0; row < rows; ++row) {
    const float y0 = r.y + rowHeight * static_cast<float>(row);
    const float y = y0 + rowHeight * 0.5f;
    // Cut points along the row: its ends and where each wedge edge (a ray from the centre) crosses.
    float cuts[4] = {r.x, r.XMax(), r.XMax(), r.XMax()};
    int n = 1;
    for (float e : edges) {
      const float dy = std::sin(e);
      const float dx = std::cos(e);
      // A level edge runs along the rows and has no single crossing point; dividing by its sine
      // would blow up.
      if (std::abs(dy) < 1e-6f) continue;
      const float t = (y - centre.y) / dy;
      // The crossing lies behind the centre, on the backward extension of the edge, which is no
      // border of the wedge.
      if (t <= 0.0f) continue;
      const float x = centre.x + dx * t;
      if (x > r.x && x < r.XMax()) cuts[n++] = x;
    }
    cuts[n++] = r.XMax();
    for (int i = 1; i < n; ++i) {  // at most four: a plain insertion sort
      for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    }
    float spanStart = 0.0f;
    bool open = false;
    for (int i = 0; i + 1 < n; ++i) {
      const float a = cuts[i];
      const float b = cuts[i + 1];
      if (b - a <= 0.0f) continue;
      // The middle of a piece decides for the whole piece, because the wedge's edges cross the row
      // at the cuts.
      const bool in = inside((a + b) * 0.5f, y);
      if (in && !open) {
        spanStart = a;
        open = true;
      }
      // A span closes at the first piece outside or at the end of the row. With cuts 0, 40, 60,
      // 100 and only the middle piece outside, the spans are 0 to 40 and 60 to 100.
      if (open && (!in || i + 2 == n)) {
        const float spanEnd = in ? b : a;
        const Rect part{spanStart, y0, spanEnd - spanStart, rowHeight};
        UiQuad q;
        q.rect = part;
        q.uv = SubUv(r, uvAll, part);
        q.color = color;
        q.texture = texture;
        q.material = material().get();
        renderer.DrawQuad(q);
        open = false;
      }
    }
  }
}

// ---- RawImage

void RawImage::Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 /*scale*/, float alpha) {
  UiQuad quad;
  quad.rect = screenRect;
  quad.uv = uvRect;
  quad.texture = texture;
  quad.color = DrawColor(alpha);
  quad.material = material().get();
  renderer.DrawQuad(quad);
}

}  // namespace platform::ui
