#pragma once
// Small drawing utilities of the post-processing code: full-screen passes drawn with one cached
// clip-space quad, keyword switches made only on change, and a camera rendered without the
// interface canvases. Every pass goes to the current renderer (the one of the frame being
// recorded); without one nothing is drawn (logged once).

#include <span>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace platform {
class Camera;
}

namespace ZuvoEngine {

class CGraphics {
 public:
  // Enables or disables `keyword` on `material` only when its state differs; true when it changed.
  static bool TrySetActiveShaderKeyword(platform::Material& material, std::string_view keyword, bool on);

  // Makes `destination` the active target (0 = the screen), clears its depth and, when asked,
  // its colour to opaque black, then draws the full-screen quad with "_MainTex" = `source`.
  static void Blit(platform::TextureId source, platform::TextureId destination, const platform::Material& material,
                   int pass, bool clearColor);
  // The first half of Blit.
  static void SetActiveRenderTextureAndClear(platform::TextureId destination, bool clearColor, bool clearDepth);
  // The second half of Blit: the full-screen quad into the active target, identity matrix.
  static void DrawFullscreenQuad(platform::TextureId source, const platform::Material& material, int pass);
  // Any clip-space mesh (such as the depth-of-field blur's bands) drawn the same way.
  static void DrawClipMesh(platform::MeshId mesh, platform::TextureId source, const platform::Material& material,
                           int pass);

  // Renders `camera` once with the canvas hook set to none, then puts the hook back as it was,
  // so screen-space interface canvases are not drawn into the picture.
  static void RenderCamWithoutUi(platform::Camera& camera);

  // The full-screen quad: (-1, -1), (-1, 1), (1, 1), (1, -1) with texture coordinates (0, 0),
  // (0, 1), (1, 1), (1, 0); triangles (0, 2, 1), (0, 3, 2). Made on first use.
  static platform::MeshId SimpleBlitMesh();
  // A clip-space mesh of one quad per rectangle: each rectangle gives x min, y min, x max, y max
  // in clip space and the matching v range (u spans 0..1); triangles as the full-screen quad's.
  struct SClipBand {
    float yMin;
    float yMax;
    float vMin;
    float vMax;
  };
  static platform::MeshId CreateBandMesh(std::span<const SClipBand> bands);
  // The property id of "_MainTex".
  static int MainTex();
};

}  // namespace ZuvoEngine
