#pragma once
// The renderer: each frame the game hands it a list of work, pass by pass, and ends the frame.
//
//   BeginFrame(w, h)
//   SetCamera(...)   then Draw / DrawParticles  (a 3-D pass, sorted: opaque front to back by
//                                                state, transparent back to front)
//   Blit(...)                                   (a full-screen pass with a material)
//   SetRenderTarget / ClearRenderTarget / DrawMeshNow  (a clear, and a mesh drawn in clip space
//                                                with a material pass, into the active target)
//   BeginScreen(...) then DrawQuad / DrawText / SetScissor  (a 2-D pass in pixels, in order)
//   EndFrame()
//
// Recording is the same for every back end; the back end decides what to do with the list when
// the frame ends (NullRenderer keeps it for tests to read, GlRenderer draws it). Materials,
// property blocks and fonts given to the renderer must live until EndFrame. Once warm, recording
// allocates nothing: the lists keep their capacity from frame to frame.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

namespace platform {

struct CameraState {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised to the target's size
  bool clearColor = true;
  bool clearDepth = true;
  Color background{0.0f, 0.0f, 0.0f, 1.0f};
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
  TextureId target = 0;                     // 0 = the window
  // Front faces wind clockwise on screen: the game's world is left-handed (meshes are built
  // counter-clockwise in right-handed terms), so its cameras mirror the winding.
  bool clockwiseFrontFaces = false;
};

struct DrawCall {
  MeshId mesh = 0;
  const Material* material = nullptr;
  const MaterialPropertyBlock* properties = nullptr;  // optional per-renderer overrides
  glm::mat4 model{1.0f};
  int layer = 0;
};

// One camera-facing particle: centre, edge length, colour and a turn about the view axis.
struct Particle {
  glm::vec3 position{0.0f};
  float size = 1.0f;
  Color color{1.0f};
  float rotation = 0.0f;  // radians
};

struct DirectionalLight {
  glm::vec3 direction{0.3f, -1.0f, -0.5f};  // the way the light travels
  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
};

// A screen-space quad in pixels (y up). With a non-zero border it is drawn 9-sliced: the corners
// keep `border` pixels (left, bottom, right, top) and the texture's matching `uvBorder` part.
// `material`, when set, draws it with a UI shader of its own (such as "UI/Greyscale") in place of
// the plain "UI" one; the quad's texture is bound as its "_MainTex".
struct UiQuad {
  Rect rect;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  Color color{1.0f};
  TextureId texture = 0;  // 0 = white
  glm::vec4 border{0.0f};
  glm::vec4 uvBorder{0.0f};
  const Material* material = nullptr;

  // A quad showing `sprite` in `rect`; sliced when the sprite has borders and `sliced` is set.
  // `borderScale` scales the sprite's border pixels to screen pixels.
  static UiQuad FromSprite(const Sprite& sprite, const Rect& rect, Color color, bool sliced = true,
                           float borderScale = 1.0f);
};

// A mesh that casts a shadow (a shadow-only renderer included), at its world transform.
struct ShadowCaster {
  MeshId mesh = 0;
  glm::mat4 model{1.0f};
};

// What one frame was given, as recorded.
struct FrameRecord {
  enum class Kind : std::uint8_t { Camera, Draw, Particles, Blit, Screen, Quad, Text, Scissor, Clear, MeshNow };
  struct Command {
    Kind kind;
    std::uint32_t index;  // into the vector of that kind
  };
  struct ParticleBatch {
    const Material* material = nullptr;
    int layer = 0;
    std::uint32_t first = 0;  // into `particles`
    std::uint32_t count = 0;
  };
  struct BlitRecord {
    TextureId source = 0;
    TextureId destination = 0;
    const Material* material = nullptr;  // null = plain copy
    int pass = 0;
    int width = 0;  // of the destination
    int height = 0;
    std::uint64_t keywords = 0;  // the material's and the global ones, when recorded
  };
  // A clear of the active render target.
  struct ClearRecord {
    TextureId target = 0;  // 0 = the window
    int width = 0;
    int height = 0;
    bool color = false;
    bool depth = false;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
  };
  // A mesh drawn now into the active target, its positions taken through `matrix` straight into
  // clip space (no camera); `source`, when not 0, is bound as "_MainTex".
  struct MeshRecord {
    TextureId target = 0;
    int width = 0;
    int height = 0;
    MeshId mesh = 0;
    const Material* material = nullptr;
    int pass = 0;
    glm::mat4 matrix{1.0f};
    TextureId source = 0;
    std::uint64_t keywords = 0;
  };
  struct ScreenRecord {
    TextureId target = 0;
    int width = 0;
    int height = 0;
  };
  struct TextRecord {
    Font* font = nullptr;
    std::uint32_t offset = 0;  // into `textBytes`
    std::uint32_t length = 0;
    TextSettings settings;
    Rect rect;
    TextAlignment alignment = TextAlignment::UpperLeft;
    Color color{1.0f};
    std::uint32_t firstRun = 0;  // into `textRuns`
    std::uint32_t runCount = 0;
    const Material* material = nullptr;
  };
  struct ScissorRecord {
    bool enabled = false;
    Rect rect;
  };

  int width = 0;
  int height = 0;
  DirectionalLight light;
  std::vector<Command> commands;
  std::vector<CameraState> cameras;
  std::vector<DrawCall> draws;
  std::vector<ParticleBatch> particleBatches;
  std::vector<Particle> particles;
  std::vector<BlitRecord> blits;
  std::vector<ClearRecord> clears;
  std::vector<MeshRecord> meshes;
  std::vector<ScreenRecord> screens;
  std::vector<UiQuad> quads;
  std::vector<TextRecord> texts;
  std::vector<ScissorRecord> scissors;
  std::vector<TextRun> textRuns;
  std::string textBytes;
  int culled = 0;  // draws dropped by the camera's culling mask
  // The shadow pass: what casts a shadow from the frame's directional light (drawn into a shadow
  // map before the cameras, whatever the cameras' culling masks).
  std::vector<ShadowCaster> shadowCasters;

  std::string_view Text(const TextRecord& t) const {
    return std::string_view(textBytes).substr(t.offset, t.length);
  }
  std::span<const TextRun> Runs(const TextRecord& t) const {
    return std::span<const TextRun>(textRuns).subspan(t.firstRun, t.runCount);
  }
  void Clear();
  // The names of the keywords in a recorded mask.
  static std::vector<std::string> KeywordNames(std::uint64_t keywords);
};

struct FrameStats {
  int drawCalls = 0;       // GL draw calls issued
  int programChanges = 0;  // shader programs bound
  int triangles = 0;
  int uploads = 0;         // meshes and textures uploaded this frame
  int hidden = 0;          // draws skipped: wholly outside their camera's view
  // Temporary render textures still held when the frame ended (after the pool aged): what the
  // game keeps from one frame to the next, such as a menu's frozen background.
  int texturesInUse = 0;
};

class IRenderer {
 public:
  virtual ~IRenderer();
  IRenderer(const IRenderer&) = delete;
  IRenderer& operator=(const IRenderer&) = delete;

  // Starts a frame for a window (default framebuffer) of `width` x `height` pixels.
  void BeginFrame(int width, int height);
  void SetLight(const DirectionalLight& light) { frame_.light = light; }

  // Starts a 3-D pass. Draws outside the camera's culling mask are dropped here, and so are
  // 3-D draws outside a 3-D pass (logged once).
  void SetCamera(const CameraState& camera);
  void Draw(const DrawCall& draw);
  void Draw(MeshId mesh, const Material& material, const glm::mat4& model, int layer = 0,
            const MaterialPropertyBlock* properties = nullptr);
  // A batch of camera-facing quads in one draw (copied; `particles` may be reused at once).
  void DrawParticles(std::span<const Particle> particles, const Material& material, int layer = 0);

  // Adds a mesh to the frame's shadow pass (any time between BeginFrame and EndFrame).
  void CastShadow(MeshId mesh, const glm::mat4& model);

  // Draws a full-screen triangle with `material` (pass `pass`) into `destination` (0 = window)
  // without clearing; `source`, when not 0, is bound as "_MainTex". No material = plain copy.
  void Blit(TextureId source, TextureId destination, const Material* material = nullptr, int pass = 0);

  // The target of the following clears and clip-space meshes (0 = window); a new frame starts
  // with the window.
  void SetRenderTarget(TextureId target);
  TextureId RenderTarget() const { return renderTarget_; }
  // Clears the active target's colour (to `color`) and/or depth.
  void ClearRenderTarget(bool clearColor, bool clearDepth, Color color = Colors::Black);
  // Draws `mesh` now into the active target with `material`'s pass `pass`; its positions are
  // multiplied by `matrix` and taken as clip space. `source`, when not 0, is its "_MainTex".
  void DrawMeshNow(MeshId mesh, const Material& material, int pass, const glm::mat4& matrix,
                   TextureId source = 0);

  // The renderer of the frame being recorded, or of the last one (null before any).
  static IRenderer* Current() { return current_; }
  static void SetCurrent(IRenderer* renderer) { current_ = renderer; }

  // Starts a 2-D pass over `target` (0 = window), in its pixels with the origin bottom-left.
  // 2-D draws outside a 2-D pass start one over the window.
  void BeginScreen(TextureId target = 0);
  void DrawQuad(const UiQuad& quad);
  // `runs` (copied) give parts of the text their own size and colour; `material` as for quads.
  void DrawText(Font& font, std::string_view text, const TextSettings& settings, const Rect& rect,
                TextAlignment alignment, Color color, std::span<const TextRun> runs = {},
                const Material* material = nullptr);
  // Clips the following 2-D draws of this pass to `rect` (pixels), or stops clipping (null).
  void SetScissor(const Rect* rect);

  // Hands the frame to the back end and ages the pool of temporary render textures.
  void EndFrame();

  // Reads the window's pixels as RGBA, top row first, after EndFrame and before the window swaps.
  // False when the back end has no pixels (the null renderer).
  virtual bool ReadScreen(Image& out) = 0;
  virtual const char* Name() const = 0;

  // The frame being recorded, or after EndFrame the last one, as given.
  const FrameRecord& Frame() const { return frame_; }
  const FrameStats& Stats() const { return stats_; }

 protected:
  IRenderer() = default;
  virtual void Submit(const FrameRecord& frame) = 0;

  FrameRecord frame_;
  FrameStats stats_;

 private:
  enum class Pass { None, Camera, Screen };
  bool InCameraPass();
  void EnsureScreenPass();
  void EnsureFrame();
  glm::ivec2 TargetSize(TextureId target) const;
  static inline IRenderer* current_ = nullptr;
  TextureId renderTarget_ = 0;
  // Set while passes recorded between frames (an explicit camera render at update time) wait for
  // the next BeginFrame, which keeps them.
  bool prelude_ = false;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  Pass pass_ = Pass::None;
  bool inFrame_ = false;
  bool warnedNoCamera_ = false;
};

}  // namespace platform
