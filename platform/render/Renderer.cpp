/*
 * Records a frame as a list of commands, each a kind and an index into that kind's own vector, so
 * that the back end can replay the work in call order. The recording methods share one state: the
 * open pass, the camera's culling mask and the active render target. Camera and 2-D draws depend
 * on the open pass, while blits, clears and immediate meshes close it. BeginFrame resets this
 * state, and EndFrame gives the list to Submit. Work recorded between frames opens a frame early,
 * which the next BeginFrame adopts instead of clearing.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"

namespace platform {

// The screen border scales with `borderScale` but the texture border does not. A border of 8 on a
// 64-pixel texture at scale 2 gives 16 screen pixels and a uvBorder of 0.125.
UiQuad UiQuad::FromSprite(const Sprite& sprite, const Rect& rect, Color color, bool sliced,
                          float borderScale) {
  UiQuad q;
  q.rect = rect;
  q.uv = sprite.UvRect();
  q.color = color;
  q.texture = sprite.texture;
  if (sliced && sprite.HasBorder()) {
    const TextureInfo* info = Textures::Info(sprite.texture);
    // An unknown or zero-sized texture counts as 1 pixel, which avoids dividing by zero.
    const float w = info != nullptr && info->width > 0 ? static_cast<float>(info->width) : 1.0f;
    const float h = info != nullptr && info->height > 0 ? static_cast<float>(info->height) : 1.0f;
    q.border = sprite.border * borderScale;
    q.uvBorder = {sprite.border.x / w, sprite.border.y / h, sprite.border.z / w, sprite.border.w / h};
  }
  return q;
}

// The vectors keep their capacity. Size and light are left alone, so a light set once holds for
// later frames.
void FrameRecord::Clear() {
  commands.clear();
  cameras.clear();
  draws.clear();
  particleBatches.clear();
  particles.clear();
  blits.clear();
  clears.clear();
  meshes.clear();
  screens.clear();
  quads.clear();
  texts.clear();
  scissors.clear();
  textRuns.clear();
  textBytes.clear();
  culled = 0;
  shadowCasters.clear();
}

namespace {

// Returns the index of the new item, ready to be stored in its command.
template <class T>
std::uint32_t Push(std::vector<T>& v, const T& item) {
  v.push_back(item);
  return static_cast<std::uint32_t>(v.size() - 1);
}

}  // namespace

// Bit n stands for keyword n: a mask of 5 yields the names of keywords 0 and 2.
std::vector<std::string> FrameRecord::KeywordNames(std::uint64_t keywords) {
  std::vector<std::string> names;
  for (int bit = 0; bit < 64; ++bit) {
    if ((keywords >> bit & 1u) != 0) names.push_back(ShaderKeyword::Name(bit));
  }
  return names;
}

// Keeps Current() from returning a destroyed renderer.
IRenderer::~IRenderer() {
  if (current_ == this) current_ = nullptr;
}

void IRenderer::EnsureFrame() {
  if (inFrame_) return;
  // Passes recorded between frames go to the front of the next one.
  BeginFrame(frame_.width, frame_.height);
  // Set only after BeginFrame, which would otherwise take its prelude branch and neither clear the
  // old frame nor open a new one.
  prelude_ = true;
}

// The window's size stands in for target 0 and for a texture that Textures does not know.
glm::ivec2 IRenderer::TargetSize(TextureId target) const {
  if (target != 0) {
    if (const TextureInfo* info = Textures::Info(target)) return {info->width, info->height};
  }
  return {frame_.width, frame_.height};
}

// Opens no frame itself, so a caster added while none is open is cleared by the next BeginFrame.
void IRenderer::CastShadow(MeshId mesh, const glm::mat4& model) {
  if (mesh != 0) frame_.shadowCasters.push_back({mesh, model});
}

// The target, culling mask and pass are reset on both paths, so nothing carries over from an
// earlier camera.
void IRenderer::BeginFrame(int width, int height) {
  current_ = this;
  renderTarget_ = 0;
  if (prelude_) {
    // Keep what was recorded since the last frame ended.
    prelude_ = false;
    frame_.width = width;
    frame_.height = height;
    cullingMask_ = 0xFFFFFFFFu;
    pass_ = Pass::None;
    return;
  }
  if (inFrame_) Log::Warning("Renderer: BeginFrame without EndFrame; the open frame is dropped");
  frame_.Clear();
  // Room for a full battle's effects from the first frame on, so the first fight's bursts do not
  // grow the lists while it plays.
  constexpr std::size_t kParticleRoom = 4096;
  // Scaled for the lists below: 512 * 4 = 2048 quads, and 32 bytes for each of 512 texts.
  constexpr std::size_t kBatchRoom = 512;
  if (frame_.particles.capacity() < kParticleRoom) frame_.particles.reserve(kParticleRoom);
  if (frame_.particleBatches.capacity() < kBatchRoom) frame_.particleBatches.reserve(kBatchRoom);
  if (frame_.commands.capacity() < kBatchRoom) frame_.commands.reserve(kBatchRoom);
  // The same for the interface: a board's health bars, damage numbers and badges.
  constexpr std::size_t kTextRoom = 512;
  if (frame_.quads.capacity() < kBatchRoom * 4) frame_.quads.reserve(kBatchRoom * 4);
  if (frame_.texts.capacity() < kTextRoom) frame_.texts.reserve(kTextRoom);
  if (frame_.textRuns.capacity() < kTextRoom) frame_.textRuns.reserve(kTextRoom);
  if (frame_.textBytes.capacity() < kTextRoom * 32) frame_.textBytes.reserve(kTextRoom * 32);
  frame_.width = width;
  frame_.height = height;
  cullingMask_ = 0xFFFFFFFFu;
  pass_ = Pass::None;
  inFrame_ = true;
}

// The warning flag is never reset, so a renderer logs this once in its life, not once per frame.
bool IRenderer::InCameraPass() {
  if (pass_ == Pass::Camera) return true;
  if (!warnedNoCamera_) Log::Warning("Renderer: a 3-D draw outside a camera pass is dropped");
  warnedNoCamera_ = true;
  return false;
}

// After a camera, blit or clear this starts a new pass over the window; an earlier screen pass
// over a texture is not resumed.
void IRenderer::EnsureScreenPass() {
  if (pass_ != Pass::Screen) BeginScreen(0);
}

void IRenderer::SetCamera(const CameraState& camera) {
  EnsureFrame();
  frame_.commands.push_back({FrameRecord::Kind::Camera, Push(frame_.cameras, camera)});
  cullingMask_ = camera.cullingMask;
  pass_ = Pass::Camera;
}

void IRenderer::Draw(const DrawCall& draw) {
  // Empty draws leave before the pass check and so do not use up the one warning.
  if (draw.mesh == 0 || draw.material == nullptr || !InCameraPass()) return;
  // The range test must come first, since shifting a 32-bit mask by a negative amount or by 32 or
  // more is undefined. With mask 5, layers 0 and 2 draw and layer 1 is counted as culled.
  if (draw.layer < 0 || draw.layer > 31 || (cullingMask_ >> draw.layer & 1u) == 0) {
    ++frame_.culled;
    return;
  }
  frame_.commands.push_back({FrameRecord::Kind::Draw, Push(frame_.draws, draw)});
}

void IRenderer::Draw(MeshId mesh, const Material& material, const glm::mat4& model, int layer,
                     const MaterialPropertyBlock* properties) {
  Draw(DrawCall{mesh, &material, properties, model, layer});
}

// All batches share one particle list, and a culled batch adds one to the count however many
// particles it has.
void IRenderer::DrawParticles(std::span<const Particle> particles, const Material& material, int layer) {
  if (particles.empty() || !InCameraPass()) return;
  if (layer < 0 || layer > 31 || (cullingMask_ >> layer & 1u) == 0) {
    ++frame_.culled;
    return;
  }
  FrameRecord::ParticleBatch batch;
  batch.material = &material;
  batch.layer = layer;
  // Read before the insert: with 100 particles held, a batch of 20 gets first 100 and count 20.
  batch.first = static_cast<std::uint32_t>(frame_.particles.size());
  batch.count = static_cast<std::uint32_t>(particles.size());
  frame_.particles.insert(frame_.particles.end(), particles.begin(), particles.end());
  frame_.commands.push_back({FrameRecord::Kind::Particles, Push(frame_.particleBatches, batch)});
}

void IRenderer::Blit(TextureId source, TextureId destination, const Material* material, int pass) {
  EnsureFrame();
  pass_ = Pass::None;
  const glm::ivec2 size = TargetSize(destination);
  // Keywords are captured now because they may change before the frame is submitted.
  const std::uint64_t keywords = (material != nullptr ? material->KeywordMask() : 0) | ShaderKeyword::GlobalMask();
  frame_.commands.push_back(
      {FrameRecord::Kind::Blit, Push(frame_.blits, FrameRecord::BlitRecord{source, destination, material, pass,
                                                                           size.x, size.y, keywords})});
}

// Records no command; only later clears and DrawMeshNow read this target. Blits, cameras and
// screens name their own.
void IRenderer::SetRenderTarget(TextureId target) {
  EnsureFrame();
  renderTarget_ = target;
}

void IRenderer::ClearRenderTarget(bool clearColor, bool clearDepth, Color color) {
  EnsureFrame();
  // Ends the open pass, so later 3-D draws need a new SetCamera.
  pass_ = Pass::None;
  FrameRecord::ClearRecord c;
  c.target = renderTarget_;
  const glm::ivec2 size = TargetSize(renderTarget_);
  c.width = size.x;
  c.height = size.y;
  c.color = clearColor;
  c.depth = clearDepth;
  c.background = color;
  frame_.commands.push_back({FrameRecord::Kind::Clear, Push(frame_.clears, c)});
}

void IRenderer::DrawMeshNow(MeshId mesh, const Material& material, int pass, const glm::mat4& matrix,
                            TextureId source) {
  if (mesh == 0) return;
  EnsureFrame();
  pass_ = Pass::None;
  FrameRecord::MeshRecord m;
  m.target = renderTarget_;
  const glm::ivec2 size = TargetSize(renderTarget_);
  m.width = size.x;
  m.height = size.y;
  m.mesh = mesh;
  m.material = &material;
  m.pass = pass;
  m.matrix = matrix;
  m.source = source;
  m.keywords = material.KeywordMask() | ShaderKeyword::GlobalMask();
  frame_.commands.push_back({FrameRecord::Kind::MeshNow, Push(frame_.meshes, m)});
}

// Each call records a new pass, even when one is already open on the same target.
void IRenderer::BeginScreen(TextureId target) {
  EnsureFrame();
  FrameRecord::ScreenRecord s;
  s.target = target;
  s.width = frame_.width;
  s.height = frame_.height;
  if (target != 0) {
    if (const TextureInfo* info = Textures::Info(target)) {
      s.width = info->width;
      s.height = info->height;
    }
  }
  frame_.commands.push_back({FrameRecord::Kind::Screen, Push(frame_.screens, s)});
  pass_ = Pass::Screen;
}

void IRenderer::DrawQuad(const UiQuad& quad) {
  // Invisible quads return before a screen pass is opened, so they cannot end a camera pass.
  if (quad.rect.width <= 0.0f || quad.rect.height <= 0.0f || quad.color.a <= 0.0f) return;
  EnsureScreenPass();
  frame_.commands.push_back({FrameRecord::Kind::Quad, Push(frame_.quads, quad)});
}

void IRenderer::DrawText(Font& font, std::string_view text, const TextSettings& settings,
                         const Rect& rect, TextAlignment alignment, Color color,
                         std::span<const TextRun> runs, const Material* material) {
  if (text.empty() || color.a <= 0.0f) return;
  EnsureScreenPass();
  FrameRecord::TextRecord t;
  t.font = &font;
  // Text and runs are stored as offsets taken before the appends, because growing the shared
  // buffers would invalidate pointers.
  t.offset = static_cast<std::uint32_t>(frame_.textBytes.size());
  t.length = static_cast<std::uint32_t>(text.size());
  t.settings = settings;
  t.rect = rect;
  t.alignment = alignment;
  t.color = color;
  t.firstRun = static_cast<std::uint32_t>(frame_.textRuns.size());
  t.runCount = static_cast<std::uint32_t>(runs.size());
  t.material = material;
  frame_.textRuns.insert(frame_.textRuns.end(), runs.begin(), runs.end());
  frame_.textBytes.append(text);
  frame_.commands.push_back({FrameRecord::Kind::Text, Push(frame_.texts, t)});
}

void IRenderer::SetScissor(const Rect* rect) {
  EnsureScreenPass();
  FrameRecord::ScissorRecord s;
  s.enabled = rect != nullptr;
  if (rect != nullptr) s.rect = *rect;
  frame_.commands.push_back({FrameRecord::Kind::Scissor, Push(frame_.scissors, s)});
}

// The record stays intact after submission so that Frame() can still be read until the next frame
// begins.
void IRenderer::EndFrame() {
  if (!inFrame_) {
    Log::Warning("Renderer: EndFrame without BeginFrame");
    return;
  }
  inFrame_ = false;
  // Cleared before Submit, where the back end can fill the stats in.
  stats_ = {};
  Submit(frame_);
  // The pool ages only after Submit has used the textures, and the count is taken after the
  // ageing.
  RenderTextures::EndFrame();
  stats_.texturesInUse = RenderTextures::InUseCount();
}

}  // namespace platform
