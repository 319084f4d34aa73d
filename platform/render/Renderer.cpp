#include "platform/render/Renderer.h"

#include "platform/core/Log.h"

namespace platform {

UiQuad UiQuad::FromSprite(const Sprite& sprite, const Rect& rect, Color color, bool sliced,
                          float borderScale) {
  UiQuad q;
  q.rect = rect;
  q.uv = sprite.UvRect();
  q.color = color;
  q.texture = sprite.texture;
  if (sliced && sprite.HasBorder()) {
    const TextureInfo* info = Textures::Info(sprite.texture);
    const float w = info != nullptr && info->width > 0 ? static_cast<float>(info->width) : 1.0f;
    const float h = info != nullptr && info->height > 0 ? static_cast<float>(info->height) : 1.0f;
    q.border = sprite.border * borderScale;
    q.uvBorder = {sprite.border.x / w, sprite.border.y / h, sprite.border.z / w, sprite.border.w / h};
  }
  return q;
}

void FrameRecord::Clear() {
  commands.clear();
  cameras.clear();
  draws.clear();
  particleBatches.clear();
  particles.clear();
  blits.clear();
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

template <class T>
std::uint32_t Push(std::vector<T>& v, const T& item) {
  v.push_back(item);
  return static_cast<std::uint32_t>(v.size() - 1);
}

}  // namespace

void IRenderer::CastShadow(MeshId mesh, const glm::mat4& model) {
  if (mesh != 0) frame_.shadowCasters.push_back({mesh, model});
}

void IRenderer::BeginFrame(int width, int height) {
  if (inFrame_) Log::Warning("Renderer: BeginFrame without EndFrame; the open frame is dropped");
  frame_.Clear();
  // Room for a full battle's effects from the first frame on, so the first fight's bursts do not
  // grow the lists while it plays.
  constexpr std::size_t kParticleRoom = 4096;
  constexpr std::size_t kBatchRoom = 512;
  if (frame_.particles.capacity() < kParticleRoom) frame_.particles.reserve(kParticleRoom);
  if (frame_.particleBatches.capacity() < kBatchRoom) frame_.particleBatches.reserve(kBatchRoom);
  if (frame_.commands.capacity() < kBatchRoom) frame_.commands.reserve(kBatchRoom);
  frame_.width = width;
  frame_.height = height;
  cullingMask_ = 0xFFFFFFFFu;
  pass_ = Pass::None;
  inFrame_ = true;
}

bool IRenderer::InCameraPass() {
  if (pass_ == Pass::Camera) return true;
  if (!warnedNoCamera_) Log::Warning("Renderer: a 3-D draw outside a camera pass is dropped");
  warnedNoCamera_ = true;
  return false;
}

void IRenderer::EnsureScreenPass() {
  if (pass_ != Pass::Screen) BeginScreen(0);
}

void IRenderer::SetCamera(const CameraState& camera) {
  frame_.commands.push_back({FrameRecord::Kind::Camera, Push(frame_.cameras, camera)});
  cullingMask_ = camera.cullingMask;
  pass_ = Pass::Camera;
}

void IRenderer::Draw(const DrawCall& draw) {
  if (draw.mesh == 0 || draw.material == nullptr || !InCameraPass()) return;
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

void IRenderer::DrawParticles(std::span<const Particle> particles, const Material& material, int layer) {
  if (particles.empty() || !InCameraPass()) return;
  if (layer < 0 || layer > 31 || (cullingMask_ >> layer & 1u) == 0) {
    ++frame_.culled;
    return;
  }
  FrameRecord::ParticleBatch batch;
  batch.material = &material;
  batch.layer = layer;
  batch.first = static_cast<std::uint32_t>(frame_.particles.size());
  batch.count = static_cast<std::uint32_t>(particles.size());
  frame_.particles.insert(frame_.particles.end(), particles.begin(), particles.end());
  frame_.commands.push_back({FrameRecord::Kind::Particles, Push(frame_.particleBatches, batch)});
}

void IRenderer::Blit(TextureId source, TextureId destination, const Material* material, int pass) {
  pass_ = Pass::None;
  frame_.commands.push_back(
      {FrameRecord::Kind::Blit, Push(frame_.blits, FrameRecord::BlitRecord{source, destination, material, pass})});
}

void IRenderer::BeginScreen(TextureId target) {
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

void IRenderer::EndFrame() {
  if (!inFrame_) {
    Log::Warning("Renderer: EndFrame without BeginFrame");
    return;
  }
  inFrame_ = false;
  stats_ = {};
  Submit(frame_);
  RenderTextures::EndFrame();
}

}  // namespace platform
