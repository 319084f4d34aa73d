#pragma once
// A UI image whose quad another component rewrites: a sprite sheet's animation or a UI particle
// sets the texture coordinates the quad shows (a cell of the sheet) in place of the sprite's own.
//
// The 2-D pass draws axis-aligned quads, so the quad is drawn unrotated: at the rectangle's
// size (times the transform's scale), centred where the rotated rectangle is. Round and
// symmetrical pictures (coins, sparks) look the same either way.

#include "platform/render/RenderTypes.h"
#include "platform/ui/Graphic.h"

namespace ZuvoEngine {

class CUiQuadImage : public platform::ui::Image {
 public:
  // Draws the sprite's texture through `uv` (0..1 of the whole texture) from now on.
  void SetUvRect(const platform::Rect& uv);
  // Back to the sprite's own coordinates.
  void ClearUvRect();
  bool HasUvRect() const { return hasUv; }
  const platform::Rect& UvRect() const { return uv; }

  // Asks for the quad to be rebuilt; the canvas draws every frame, so this only counts the asks.
  void SetVerticesDirty() { ++dirtyCount; }
  int DirtyCount() const { return dirtyCount; }

  void Draw(platform::IRenderer& renderer, const platform::Rect& screenRect, glm::vec2 scale, float alpha) override;

 private:
  platform::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  bool hasUv = false;
  int dirtyCount = 0;
};

}  // namespace ZuvoEngine
