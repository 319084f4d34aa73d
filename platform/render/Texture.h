#pragma once
// Textures: images uploaded for drawing, and render textures that cameras and blits draw into.
// Both live in one registry by id, so a material, a UI image or a blit takes either kind.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

namespace platform {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Clamp, Repeat };

enum class RenderTextureFormat {
  RGBA8,    // the default colour format
  RGBA16F,  // for bloom and other high-range effects
  R8,
};

struct RenderTextureDesc {
  int width = 0;
  int height = 0;
  int depthBits = 0;  // 0, 16 or 24
  RenderTextureFormat format = RenderTextureFormat::RGBA8;
  int antiAliasing = 1;  // samples; 1 = none (multi-sampled targets are resolved when read)
  TextureFilter filter = TextureFilter::Bilinear;
  bool operator==(const RenderTextureDesc&) const = default;
};

enum class TextureKind { Image, RenderTarget };

struct TextureInfo {
  TextureKind kind = TextureKind::Image;
  int width = 0;
  int height = 0;
  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Clamp;
  bool mipmaps = false;
  RenderTextureDesc target;  // for render targets
  std::string name;
};

namespace Textures {

// Registers an image; an empty image becomes a 1 x 1 white one (and is logged by whoever loaded it).
TextureId Create(Image image, std::string name = {}, TextureFilter filter = TextureFilter::Bilinear,
                 TextureWrap wrap = TextureWrap::Clamp, bool mipmaps = false);
// Loads a PNG from `path` (once: later loads of the same path return the same id).
TextureId Load(const std::string& path);
// Replaces the pixels of an image texture (the renderer uploads them again).
bool Update(TextureId id, Image image);
void Destroy(TextureId id);
const TextureInfo* Info(TextureId id);
// The pixels of an image texture, null for a render target or an unknown id.
const Image* Pixels(TextureId id);
// In-place edits of an image texture's pixels (a glyph atlas growing): change them through
// MutablePixels, then call MarkChanged so renderers upload them again.
Image* MutablePixels(TextureId id);
void MarkChanged(TextureId id);
// Changes whenever the texture is created, updated or destroyed; 0 when `id` names none.
std::uint64_t Revision(TextureId id);
// Built-in 1 x 1 white and black textures, and a soft round spot for particles.
TextureId White();
TextureId Black();
TextureId SoftSpot();

// A render target of the given description (not pooled; Destroy it when done).
TextureId CreateRenderTarget(const RenderTextureDesc& desc, std::string name = {});

}  // namespace Textures

// Temporary render textures, pooled by description: a released texture is handed out again to the
// next request with the same description; one unused for a few frames is destroyed.
namespace RenderTextures {

TextureId GetTemporary(const RenderTextureDesc& desc, std::string_view name = {});
TextureId GetTemporary(int width, int height, int depthBits = 0,
                       RenderTextureFormat format = RenderTextureFormat::RGBA8);
void ReleaseTemporary(TextureId id);
// Called once a frame by the renderer: ages the free textures and destroys the stale ones.
void EndFrame();
// Textures in the pool, in use or free (for tests).
int PooledCount();
int InUseCount();

}  // namespace RenderTextures

// A region of a texture for the UI: the rectangle in texture pixels (origin bottom-left) and the
// 9-slice borders in pixels (left, bottom, right, top).
struct Sprite {
  TextureId texture = 0;
  Rect rect;
  glm::vec4 border{0.0f};
  float pixelsPerUnit = 100.0f;

  bool HasBorder() const { return border != glm::vec4(0.0f); }
  // The rectangle in 0..1 texture coordinates.
  Rect UvRect() const;
};

// The whole of a PNG as a sprite; a missing or broken file gives a white 1 x 1 sprite.
Sprite LoadSprite(const std::string& path, glm::vec4 border = glm::vec4(0.0f));

}  // namespace platform
