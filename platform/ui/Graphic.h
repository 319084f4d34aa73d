#pragma once
// Graphics: the UI elements that draw (images, raw images, text labels) and take ray casts.

#include <memory>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

class Canvas;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // The material the graphic draws with; none (null) draws with the UI's own shader. Shared,
  // like a renderer's: widgets swap one in and back (a greyed-out button) without copying it.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  // Takes part in ray casts (and so in pointer events).
  bool raycastTarget = true;

  RectTransform& rectTransform();
  // The nearest canvas above (or on) this object.
  Canvas* canvas() const;

  // A second colour multiplied into the drawn one, which transitions fade (a button's states).
  const Color& tintColor() const { return tint_; }
  void SetTintColor(const Color& c);
  // Fades the tint to `target` over `duration` seconds (scaled or real); without useAlpha the
  // tint's alpha stays.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // Draws into the 2-D pass: `screenRect` is this graphic's rectangle in pixels, `scale` the
  // canvas units to pixels, `alpha` the canvas groups' product.
  virtual void Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 scale, float alpha) = 0;

 protected:
  void OnCreated() override;
  void OnUpdate() override;
  Color DrawColor(float alpha) const;

 private:
  Color color_{1.0f};
  std::shared_ptr<Material> material_;
  Color tint_{1.0f};
  Color fadeFrom_{1.0f};
  Color fadeTo_{1.0f};
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  bool fading_ = false;
  bool fadeUnscaled_ = true;
  Ref<RectTransform> rect_;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Graphic, public ILayoutElement {
 public:
  bool hasSprite() const { return hasSprite_; }
  const Sprite& sprite() const { return sprite_; }
  void SetSprite(const Sprite& sprite);
  void ClearSprite();

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

  // Sizes the element to its sprite's pixels.
  void SetNativeSize();

  void Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 scale, float alpha) override;

  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  void DrawRadial(IRenderer& renderer, const Rect& screenRect, const Color& color) const;

  Sprite sprite_;
  bool hasSprite_ = false;
  float fillAmount_ = 1.0f;
};

// A texture shown as it is, through a rectangle of its texture coordinates.
class RawImage final : public Graphic {
 public:
  TextureId texture = 0;  // 0 = white
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 scale, float alpha) override;
};

}  // namespace platform::ui
