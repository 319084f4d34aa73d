/*
 * Draws a recorded frame through OpenGL 3.3. Submit passes the FrameRecord to Run, which drops
 * programs when the shaders have changed, frees GL objects whose source is gone, builds the
 * particle and 2-D vertices for the whole frame, and then replays the commands in order. GL copies
 * of meshes, textures and programs are made on first use and found again by revision or key. The
 * Impl also remembers the GL state it set last, so code that changes GL state directly must update
 * or reset those fields. Within a pass the order is target, camera, program, properties, draw:
 * UseProgram sends the camera values and ApplyProperties writes to the program then bound. A GL
 * context must be current from Create to the destructor.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/GlShadows.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/ViewVolume.h"

namespace platform {
namespace {

// One triangle that covers the whole viewport, made from the vertex number alone. Vertices 0, 1
// and 2 give p = (0,0), (2,0) and (0,2), so the corners land at (-1,-1), (3,-1) and (-1,3) in clip
// space, and v_Uv runs from 0 to 1 over the visible part. Used for passes that bring no vertex
// shader.
constexpr const char* kBlitVertex = R"(
out vec2 v_Uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_Uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Paired with the vertex shader of "Standard" in ErrorProgram, so a mesh with a broken shader
// still shows its shape, in magenta.
constexpr const char* kErrorFragment = R"(
out vec4 o_Color;
void main() { o_Color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Bounds both the cache of bound textures and the samplers recorded per program, so a sampler's
// unit is always a valid index into boundTextures.
constexpr int kMaxTextureUnits = 8;

// Queues past alpha test draw blended, back to front.
bool IsBlended(int queue) { return queue > RenderQueue::AlphaTest + 50; }

// Records the layout into the vertex array bound now, reading from the GL_ARRAY_BUFFER bound now,
// so the caller must bind both first. Locations 0 to 3 (position, normal, colour, uv) have to
// agree with the shaders' inputs.
void SetupVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Returns a shader the caller must delete, or 0 after logging the driver's message. `what` is just
// the name shown in the log.
GLuint Compile(GLenum type, const std::string& source, const std::string& what) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    std::array<char, 2048> info{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
    Log::Error("Shader '{}' ({}) does not compile: {}", what, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
               info.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// The whole state of the renderer. Most methods count into `stats`, which is set only while Submit
// or Create runs, so Mesh, Texture and the passes must not be called outside them.
struct GlRenderer::Impl {
  // The GL copy of one mesh. Revision 0 marks a slot that was never filled or has been freed.
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
  };
  // The GL copy of one texture. The framebuffer is non-zero for render targets only, which is how
  // BindTarget tells them from images, and the depth buffer only for targets that asked for depth
  // bits.
  struct GpuTexture {
    GLuint texture = 0;
    GLuint fbo = 0;
    GLuint depth = 0;
    std::uint64_t revision = 0;
  };
  // One material property the shader reads. `current` mirrors the value GL holds for it, so an
  // equal value is not sent again; matrices are not mirrored and leave it unused.
  struct Uniform {
    int property = -1;
    GLint location = -1;
    GLenum type = GL_FLOAT;
    glm::vec4 defaultValue{0.0f};
    glm::vec4 current{0.0f};
  };
  struct Sampler {
    int property = -1;
    int unit = 0;
  };
  // A linked program with the fixed state of its pass. A location of -1 means the shader has no
  // such active uniform, and the value is then skipped.
  struct Program {
    GLuint id = 0;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;
    TextureId defaultTexture = 0;
    GLint uModel = -1, uView = -1, uProjection = -1, uViewProjection = -1, uCameraPosition = -1;
    GLint uLightDirection = -1, uLightColor = -1, uAmbient = -1, uScreenSize = -1;
    GLint uShadowMap = -1, uShadowMatrix = -1, uShadowStrength = -1;
    std::vector<Uniform> uniforms;
    std::vector<Sampler> samplers;
    // The camera serial whose values this program last received; UseProgram compares it with the
    // renderer's own serial.
    std::uint32_t cameraSerial = 0;
    // What the property uniforms hold now, to skip re-sending them draw after draw.
    const PropertySet* lastMaterial = nullptr;
    // The address alone would miss values edited in place in the same property set, so the version
    // is compared as well.
    std::uint32_t lastMaterialVersion = 0;
    const PropertySet* lastBlock = nullptr;
    std::uint32_t lastBlockVersion = 0;
  };
  // One entry of the program cache. `program` is an index into `programs` and may be the error
  // program's, so a shader that failed is not compiled again for each draw.
  struct ProgramKey {
    int shader;
    int pass;
    std::uint64_t keywords;
    int program;
  };
  // One draw of a camera pass, gathered first so that the pass can be sorted. The program is held
  // as an index, because building another program may move the `programs` vector while items are
  // still being added.
  struct Item {
    int queue;
    int program;
    const Material* material;
    const MaterialPropertyBlock* block;
    MeshId mesh;
    float depth;
    std::uint32_t index;  // into draws or particle batches
    bool particles;
  };
  // A run of neighbouring quads in uiVertices that one draw call can cover: same texture, material
  // and scissor.
  struct UiBatch {
    TextureId texture = 0;
    const Material* material = nullptr;  // null = the plain "UI" shader
    bool scissor = false;
    Rect scissorRect;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
  };
  struct Camera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec2 screenSize{1.0f};
  };

  // Looking up a higher id can resize this vector, so a GpuMesh pointer is good only until the
  // next call of Mesh; the same holds for textures and Texture.
  std::vector<GpuMesh> meshes;      // by MeshId - 1
  std::vector<GpuTexture> textures;  // by TextureId - 1
  std::vector<Program> programs;
  std::vector<ProgramKey> programKeys;
  std::uint32_t shaderGeneration = 0;
  int uiProgram = -1;
  int errorProgram = -1;
  // Not cleared by DropPrograms, so an unknown shader name is not logged again after a reload.
  std::set<std::string> reportedShaders;

  // Streaming geometry, refilled once a frame.
  GLuint particleVao = 0, particleVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  // One index buffer for both quad streams, since the pattern of indices is the same for particles
  // and 2-D quads.
  GLuint quadIbo = 0;
  GLuint emptyVao = 0;
  // The particle and 2-D capacities are in bytes, the quad capacity is in quads.
  std::size_t particleCapacity = 0, uiCapacity = 0, quadCapacity = 0;
  std::vector<Vertex> particleVertices;
  std::vector<std::uint32_t> particleFirst;  // first vertex of each particle batch
  std::vector<Vertex> uiVertices;
  std::vector<UiBatch> uiBatches;
  std::vector<std::uint32_t> screenFirstBatch;  // per screen pass, with one past the end last
  std::vector<TextLine> textScratch;
  std::vector<Item> items;
  std::vector<std::uint8_t> uploadScratch;

  // The GL state as last set.
  GLuint boundProgram = 0;
  // Here and in the next three fields -1 means unknown. It equals no real mode, so the next
  // UseProgram sets the state for certain.
  int blend = -1;
  int depthTest = -1;
  int depthWrite = -1;
  int cull = -1;
  bool scissorOn = false;
  GLuint boundVao = 0;
  GLuint boundFbo = 0;
  std::array<GLuint, kMaxTextureUnits> boundTextures{};
  // Raised whenever values shared by the programs change. A program whose own serial differs gets
  // them again when it is next used.
  std::uint32_t cameraSerial = 0;
  Camera camera;
  DirectionalLight light;
  int frameWidth = 0;
  int frameHeight = 0;
  std::uint64_t frameNumber = 0;
  FrameStats* stats = nullptr;

  int mainTexId = ShaderProperty::ToId("_MainTex");
  GlShadowMap shadows;

  // The shadow pass. It sets GL state of its own, so what is cached here is forgotten afterwards.
  void RunShadows(const FrameRecord& f) {
    // With no casters the pass still runs while the map is active, so that the shadow map sees the
    // empty list too.
    if (f.shadowCasters.empty() && !shadows.Active()) return;
    SetScissor(false, {});
    // Casters are looked up through Mesh, so one that no camera has drawn yet is uploaded here. A
    // missing mesh gives an empty view.
    shadows.Render(f.shadowCasters, f.light, [this](MeshId id) {
      GpuMesh* m = Mesh(id);
      return m != nullptr ? GlShadowMap::MeshView{m->vao, m->indexCount} : GlShadowMap::MeshView{};
    }, *stats);
    boundProgram = 0;
    boundVao = 0;
    boundFbo = 0;
    blend = -1;
    depthTest = -1;
    depthWrite = -1;
    cull = -1;
    // Makes the programs take the new shadow matrix and strength at their next use.
    ++cameraSerial;
  }

  // --- resources -------------------------------------------------------------------------------

  GpuMesh* Mesh(MeshId id) {
    // Returns the up-to-date GL copy, uploading it when the registry's revision has moved on; null
    // when the mesh is missing or has no indices.
    const MeshData* data = Meshes::Get(id);
    if (data == nullptr || data->indices.empty()) return nullptr;
    if (meshes.size() < id) meshes.resize(id);
    GpuMesh& m = meshes[id - 1];
    const std::uint64_t revision = Meshes::Revision(id);
    if (m.revision == revision) return &m;
    if (m.vao == 0) {
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vbo);
      glGenBuffers(1, &m.ibo);
      // The vertex array must be bound before the rest: the attribute pointers and the index
      // buffer binding are both stored in it.
      BindVao(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      SetupVertexLayout();
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    } else {
      // Binding the vertex array brings its index buffer along, so only the vertex buffer needs
      // binding. Without this, the index upload below would land in whichever mesh was bound
      // before.
      BindVao(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(Vertex)),
                 data->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data->indices.size());
    // Stored after the upload, so the early return above is taken only for a slot that really
    // holds this revision.
    m.revision = revision;
    ++stats->uploads;
    return &m;
  }

  void FreeMesh(GpuMesh& m) {
    if (m.vao != 0) {
      // GL falls back to vertex array 0 when the bound one is deleted. The cache has to follow, or
      // a new array given the same name would be taken for already bound.
      if (boundVao == m.vao) boundVao = 0;
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    // Also puts the revision back to 0, so a later mesh in this slot is uploaded anew.
    m = {};
  }

  void FreeTexture(GpuTexture& t) {
    if (t.fbo != 0) {
      // Leaves the framebuffer before deleting it, which keeps the cached binding true.
      if (boundFbo == t.fbo) BindFbo(0);
      glDeleteFramebuffers(1, &t.fbo);
    }
    if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
    if (t.texture != 0) {
      // Deleting a texture unbinds it from the units, and GL may give its name to the next one. A
      // stale entry here would make BindTexture skip a bind that is needed.
      for (GLuint& b : boundTextures) {
        if (b == t.texture) b = 0;
      }
      glDeleteTextures(1, &t.texture);
    }
    t = {};
  }

  // The GL texture of `id`, uploaded or created as needed; 0 when `id` names no texture.
  GpuTexture* Texture(TextureId id) {
    const TextureInfo* info = Textures::Info(id);
    if (info == nullptr) return nullptr;
    // Ids start at 1, so the slot is id - 1 and the vector must hold at least `id` entries.
    if (textures.size() < id) textures.resize(id);
    GpuTexture& t = textures[id - 1];
    const std::uint64_t revision = Textures::Revision(id);
    if (t.revision == revision) return &t;
    FreeTexture(t);  // a new revision may be a new size or format, or another texture in the slot
    glGenTextures(1, &t.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // This bind goes around BindTexture, so its cache entry for unit 0 is set by hand.
    boundTextures[0] = t.texture;
    const GLint filter = info->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = info->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (info->kind == TextureKind::Image) {
      const Image* image = Textures::Pixels(id);
      // Two pixel layouts are known here: one byte per pixel, kept in the red channel, or four
      // bytes of RGBA.
      const bool one = image->channels == 1;
      // Images are stored top row first; GL's texture rows start at the bottom.
      const std::size_t row = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->channels);
      uploadScratch.resize(image->pixels.size());
      for (int y = 0; y < image->height; ++y) {
        // With a height of 4, source row 0 goes to row 3 of the scratch buffer and row 3 to row 0.
        std::memcpy(uploadScratch.data() + static_cast<std::size_t>(image->height - 1 - y) * row,
                    image->pixels.data() + static_cast<std::size_t>(y) * row, row);
      }
      // GL by default expects rows to start at multiples of 4 bytes. A one-channel image 5 pixels
      // wide has 5-byte rows with no padding, which would be read skewed.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, one ? GL_R8 : GL_RGBA8, image->width, image->height, 0,
                   one ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, uploadScratch.data());
      if (info->mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filter == GL_NEAREST ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
      } else {
        // Must be set when there are no mipmaps: GL's initial minifying filter reads them, and a
        // texture that lacks them would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      }
    } else {
      // A render target: storage without pixels, so its content is undefined until something is
      // drawn or cleared into it.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      GLint internal = GL_RGBA8;
      GLenum type = GL_UNSIGNED_BYTE;
      GLenum format = GL_RGBA;
      if (info->target.format == RenderTextureFormat::RGBA16F) {
        internal = GL_RGBA16F;
        type = GL_HALF_FLOAT;
      } else if (info->target.format == RenderTextureFormat::R8) {
        internal = GL_R8;
        format = GL_RED;
      }
      glTexImage2D(GL_TEXTURE_2D, 0, internal, info->width, info->height, 0, format, type, nullptr);
      glGenFramebuffers(1, &t.fbo);
      BindFbo(t.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
      // Zero depth bits give a target without a depth buffer, 1 to 16 bits a 16-bit one, and more
      // than 16 a 24-bit one.
      if (info->target.depthBits > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, info->target.depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              info->width, info->height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
      }
      // An incomplete target is logged but keeps its slot, and the revision stored below stops the
      // message from coming back on every use.
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render texture '{}' ({}x{}) is not usable as a target on this driver", info->name,
                   info->width, info->height);
      }
    }
    t.revision = revision;
    ++stats->uploads;
    return &t;
  }

  // Frees GL objects of meshes and textures that were destroyed in their registries.
  void Collect() {
    // Revision 0 marks an empty slot, which needs no lookup. Entry i belongs to id i + 1.
    for (std::size_t i = 0; i < textures.size(); ++i) {
      if (textures[i].revision != 0 && Textures::Info(static_cast<TextureId>(i + 1)) == nullptr) FreeTexture(textures[i]);
    }
    // Textures are checked every frame, meshes only on every 60th, counting from frame 0, so the
    // memory of a destroyed mesh can stay in use for up to 60 frames.
    if (frameNumber % 60 != 0) return;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      if (meshes[i].revision != 0 && Meshes::Get(static_cast<MeshId>(i + 1)) == nullptr) FreeMesh(meshes[i]);
    }
  }

  // --- programs --------------------------------------------------------------------------------

  int BuildProgram(const std::string& name, const ShaderPass& pass, std::uint64_t keywords) {
    // The #version line has to come first in the source, so the shaders themselves carry none and
    // the keyword defines follow it. Each set bit of `keywords` becomes one define with the value
    // 1.
    std::string defines = "#version 330 core\n";
    for (int bit = 0; bit < 64; ++bit) {
      if ((keywords >> bit & 1) != 0) defines += "#define " + ShaderKeyword::Name(bit) + " 1\n";
    }
    // Both stages are compiled before either result is tested, so one attempt logs the errors of
    // both.
    const GLuint vs = Compile(GL_VERTEX_SHADER, defines + (pass.vertex.empty() ? kBlitVertex : pass.vertex), name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines + pass.fragment, name);
    if (vs == 0 || fs == 0) {
      if (vs != 0) glDeleteShader(vs);
      if (fs != 0) glDeleteShader(fs);
      return -1;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
      std::array<char, 2048> info{};
      glGetProgramInfoLog(id, static_cast<GLsizei>(info.size()), nullptr, info.data());
      Log::Error("Shader '{}' does not link: {}", name, info.data());
      glDeleteProgram(id);
      return -1;
    }
    Program p;
    p.id = id;
    p.blend = pass.blend;
    p.cull = pass.cull;
    p.depthTest = pass.depthTest;
    p.depthWrite = pass.depthWrite;
    // What a sampler shows when neither material nor block gives it a texture. Any name other than
    // "black" or "soft", the empty one included, means white.
    p.defaultTexture = pass.defaultTexture == "black"  ? Textures::Black()
                       : pass.defaultTexture == "soft" ? Textures::SoftSpot()
                                                       : Textures::White();
    // Bound only to set the samplers' units: camera values are sent on the first real use.
    glUseProgram(id);
    boundProgram = id;
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      std::array<char, 128> buffer{};
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(id, static_cast<GLuint>(i), static_cast<GLsizei>(buffer.size()), nullptr, &size, &type,
                         buffer.data());
      const std::string uname = buffer.data();
      const GLint location = glGetUniformLocation(id, uname.c_str());
      // Active uniforms can lack a location, as members of uniform blocks do; those cannot be set
      // one by one.
      if (location < 0) continue;
      // These names are filled in by the renderer itself. Any other uniform of a handled type
      // becomes a property that materials and blocks can set under its own name.
      if (uname == "u_Model") p.uModel = location;
      else if (uname == "u_View") p.uView = location;
      else if (uname == "u_Projection") p.uProjection = location;
      else if (uname == "u_ViewProjection") p.uViewProjection = location;
      else if (uname == "u_CameraPosition") p.uCameraPosition = location;
      else if (uname == "u_LightDirection") p.uLightDirection = location;
      else if (uname == "u_LightColor") p.uLightColor = location;
      else if (uname == "u_Ambient") p.uAmbient = location;
      else if (uname == "u_ScreenSize") p.uScreenSize = location;
      else if (uname == "u_ShadowMap") {
        p.uShadowMap = location;
        // The shadow map has a fixed unit of its own and is not counted among the program's
        // samplers.
        glUniform1i(location, GlShadowMap::kUnit);
      } else if (uname == "u_ShadowMatrix") p.uShadowMatrix = location;
      else if (uname == "u_ShadowStrength") p.uShadowStrength = location;
      else if (type == GL_SAMPLER_2D) {
        if (static_cast<int>(p.samplers.size()) >= kMaxTextureUnits) continue;
        // Units are handed out in the order GL lists the samplers: the first gets 0, the second 1.
        // They never change afterwards, so they are sent just once, here.
        const int unit = static_cast<int>(p.samplers.size());
        glUniform1i(location, unit);
        p.samplers.push_back({ShaderProperty::ToId(uname), unit});
      } else if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4 ||
                 type == GL_FLOAT_MAT4) {
        Uniform u;
        u.property = ShaderProperty::ToId(uname);
        u.location = location;
        u.type = type;
        // Reads back the initial value the shader gives the uniform. For `uniform float u_X =
        // 0.5;` the default becomes 0.5, and it returns whenever no material or block sets the
        // property. A matrix is left out because its 16 floats would not fit the array of 4.
        if (type != GL_FLOAT_MAT4) {
          std::array<float, 4> value{};
          glGetUniformfv(id, location, value.data());
          u.defaultValue = {value[0], value[1], value[2], value[3]};
        }
        u.current = u.defaultValue;
        p.uniforms.push_back(u);
      }
    }
    // This can move the vector, so a Program reference taken earlier must not be used after a
    // program has been built. Callers keep the index and take the reference last.
    programs.push_back(std::move(p));
    return static_cast<int>(programs.size() - 1);
  }

  // Built on first need. It requires "Standard" to be registered with at least one pass, and takes
  // its fixed state from the defaults of ShaderPass. The result is -1 if even this program fails
  // to build.
  int ErrorProgram() {
    if (errorProgram < 0) {
      ShaderPass pass;
      pass.vertex = Shaders::Find("Standard")->passes[0].vertex;
      pass.fragment = kErrorFragment;
      errorProgram = BuildProgram("error", pass, 0);
    }
    return errorProgram;
  }

  // The program for pass `pass` of shader `name` with `keywords`, the error program when the
  // shader is unknown or broken.
  int ProgramFor(const std::string& name, int pass, std::uint64_t keywords) {
    // Keys are compared by shader index, pass and keyword mask, so each set of keywords gets a
    // program of its own.
    const int shader = Shaders::IndexOf(name);
    for (const ProgramKey& k : programKeys) {
      if (k.shader == shader && k.pass == pass && k.keywords == keywords) return k.program;
    }
    int program = -1;
    const ShaderDesc* desc = Shaders::At(shader);
    if (desc == nullptr || desc->passes.empty()) {
      if (reportedShaders.insert(name).second) Log::Error("Shader '{}' is unknown; drawn in magenta", name);
    } else {
      // A pass number out of range takes the nearest pass: 5 on a shader with two passes gives
      // pass 1, and -1 gives pass 0. The cache entry keeps the number asked for, so the same
      // request is found next time.
      const int p = std::clamp(pass, 0, static_cast<int>(desc->passes.size()) - 1);
      program = BuildProgram(name, desc->passes[static_cast<std::size_t>(p)], keywords);
    }
    // Can still be -1 when the error program does not build either, which is why callers test for
    // a negative index.
    if (program < 0) program = ErrorProgram();
    programKeys.push_back({shader, pass, keywords, program});
    return program;
  }

  // Called when the shaders' generation changes and at shutdown. Indices into `programs` mean
  // nothing afterwards, so the key cache and the two remembered indices are reset with it.
  void DropPrograms() {
    for (Program& p : programs) glDeleteProgram(p.id);
    programs.clear();
    programKeys.clear();
    boundProgram = 0;
    // GL keeps a deleted program alive while it is in use; letting go of it here frees it.
    glUseProgram(0);
    errorProgram = -1;
    uiProgram = -1;
  }

  // --- state -----------------------------------------------------------------------------------

  void BindVao(GLuint vao) {
    if (boundVao == vao) return;
    glBindVertexArray(vao);
    boundVao = vao;
  }

  void BindFbo(GLuint fbo) {
    if (boundFbo == fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    boundFbo = fbo;
  }

  // Kept apart from UseProgram because a depth clear needs it as well: glClear leaves the depth
  // buffer alone while the mask is off.
  void SetDepthWrite(bool on) {
    if (depthWrite == static_cast<int>(on)) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthWrite = on;
  }

  void SetScissor(bool on, const Rect& r) {
    if (on) {
      if (!scissorOn) glEnable(GL_SCISSOR_TEST);
      // The rectangle is sent on every call, since only the on/off state is cached. Negative sizes
      // become 0, because GL rejects them and would keep the old rectangle.
      glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(std::max(r.width, 0.0f)),
                static_cast<GLsizei>(std::max(r.height, 0.0f)));
    } else if (scissorOn) {
      glDisable(GL_SCISSOR_TEST);
    }
    scissorOn = on;
  }

  // Makes `p` current and brings blending, depth, culling and the camera uniforms in line with it,
  // sending only what differs from the cached state. SetCamera must come first, or the program
  // draws with the values of the previous pass.
  void UseProgram(Program& p) {
    if (boundProgram != p.id) {
      glUseProgram(p.id);
      boundProgram = p.id;
      if (stats != nullptr) ++stats->programChanges;
    }
    if (blend != static_cast<int>(p.blend)) {
      if (p.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
      } else {
        // Between two blended modes GL_BLEND is already on and just the factors change.
        if (blend <= static_cast<int>(BlendMode::Opaque)) glEnable(GL_BLEND);
        switch (p.blend) {
          case BlendMode::Alpha:
            // Alpha has factors of its own so that an opaque target stays opaque: source alpha 0.5
            // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
            // 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
          case BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
          case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
          case BlendMode::Opaque: break;
        }
      }
      blend = static_cast<int>(p.blend);
    }
    if (depthTest != static_cast<int>(p.depthTest)) {
      if (p.depthTest) {
        glEnable(GL_DEPTH_TEST);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      depthTest = p.depthTest;
    }
    SetDepthWrite(p.depthWrite);
    if (cull != static_cast<int>(p.cull)) {
      if (p.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
      } else {
        // Needed when culling was off or unknown. Between back and front just the culled side
        // changes.
        if (cull < 0 || cull == static_cast<int>(CullMode::Off)) glEnable(GL_CULL_FACE);
        glCullFace(p.cull == CullMode::Back ? GL_BACK : GL_FRONT);
      }
      cull = static_cast<int>(p.cull);
    }
    // Uniforms belong to a program, so each one needs the camera, light and shadow values once per
    // serial, however many draws follow.
    if (p.cameraSerial != cameraSerial) {
      p.cameraSerial = cameraSerial;
      if (p.uView >= 0) glUniformMatrix4fv(p.uView, 1, GL_FALSE, glm::value_ptr(camera.view));
      if (p.uProjection >= 0) glUniformMatrix4fv(p.uProjection, 1, GL_FALSE, glm::value_ptr(camera.projection));
      if (p.uViewProjection >= 0) glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
      if (p.uCameraPosition >= 0) glUniform3fv(p.uCameraPosition, 1, glm::value_ptr(camera.position));
      if (p.uScreenSize >= 0) glUniform2fv(p.uScreenSize, 1, glm::value_ptr(camera.screenSize));
      if (p.uLightDirection >= 0) {
        // Shaders get the direction towards the light, normalised: (0, -2, 0), light falling
        // straight down, becomes (0, 1, 0). A zero direction cannot be normalised and counts as
        // light from above.
        const glm::vec3 d = glm::length(light.direction) > 0.0f ? -glm::normalize(light.direction) : glm::vec3(0, 1, 0);
        glUniform3fv(p.uLightDirection, 1, glm::value_ptr(d));
      }
      if (p.uLightColor >= 0) {
        const glm::vec3 c = glm::vec3(light.color) * light.intensity;
        glUniform3fv(p.uLightColor, 1, glm::value_ptr(c));
      }
      if (p.uAmbient >= 0) glUniform3fv(p.uAmbient, 1, glm::value_ptr(glm::vec3(light.ambient)));
      if (p.uShadowMatrix >= 0) glUniformMatrix4fv(p.uShadowMatrix, 1, GL_FALSE, glm::value_ptr(shadows.Matrix()));
      // Strength 0 when there is no active shadow map.
      if (p.uShadowStrength >= 0) glUniform1f(p.uShadowStrength, shadows.Active() ? GlShadowMap::kStrength : 0.0f);
    }
  }

  void BindTexture(int unit, TextureId id, TextureId fallback) {
    // Looked up before the cache test, because Texture may create or replace the GL texture and
    // change what is bound. An id of 0 takes the fallback at once, and an id the registry does not
    // know takes it on the next line.
    GpuTexture* t = Texture(id != 0 ? id : fallback);
    if (t == nullptr) t = Texture(fallback);
    const GLuint name = t == nullptr ? 0 : t->texture;
    if (boundTextures[static_cast<std::size_t>(unit)] == name) return;
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, name);
    boundTextures[static_cast<std::size_t>(unit)] = name;
  }

  // Sends the material's (and the block's) values for the program's properties; values already
  // held by the program are not sent again. `mainTex`, when set, overrides "_MainTex".
  void ApplyProperties(Program& p, const PropertySet* material, const PropertySet* block, TextureId mainTex) {
    // Holds when the program already has these very sets at these versions, and lets the uniforms
    // be skipped altogether.
    const bool same = mainTex == 0 && p.lastMaterial == material && p.lastBlock == block &&
                      (material == nullptr || p.lastMaterialVersion == material->Version()) &&
                      (block == nullptr || p.lastBlockVersion == block->Version());
    if (!same) {
      p.lastMaterial = material;
      p.lastMaterialVersion = material != nullptr ? material->Version() : 0;
      p.lastBlock = block;
      p.lastBlockVersion = block != nullptr ? block->Version() : 0;
      for (Uniform& u : p.uniforms) {
        if (u.type == GL_FLOAT_MAT4) {
          // The block wins over the material, and the identity stands in when neither has the
          // matrix.
          const glm::mat4* m = block != nullptr ? block->GetMatrix(u.property) : nullptr;
          if (m == nullptr && material != nullptr) m = material->GetMatrix(u.property);
          const glm::mat4 value = m != nullptr ? *m : glm::mat4(1.0f);
          glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(value));
          continue;
        }
        const PropertyValue* v = block != nullptr ? block->Find(u.property) : nullptr;
        if (v == nullptr && material != nullptr) v = material->Find(u.property);
        // A property missing from both sets goes back to the shader's own default, so a value left
        // by the previous material does not leak into this draw.
        const glm::vec4 value = v != nullptr ? v->value : u.defaultValue;
        if (value == u.current) continue;
        u.current = value;
        switch (u.type) {
          case GL_FLOAT: glUniform1f(u.location, value.x); break;
          case GL_FLOAT_VEC2: glUniform2f(u.location, value.x, value.y); break;
          case GL_FLOAT_VEC3: glUniform3f(u.location, value.x, value.y, value.z); break;
          default: glUniform4f(u.location, value.x, value.y, value.z, value.w); break;
        }
      }
    }
    // Done even when the properties are unchanged: texture units are shared by all programs, so
    // another draw may have bound something else there.
    for (const Sampler& s : p.samplers) {
      TextureId t = 0;
      if (mainTex != 0 && s.property == mainTexId) {
        t = mainTex;
      } else {
        if (block != nullptr) t = block->GetTexture(s.property);
        // The block's texture comes first, then the material's; 0 from both leads to the program's
        // default texture.
        if (t == 0 && material != nullptr) t = material->GetTexture(s.property);
      }
      BindTexture(s.unit, t, p.defaultTexture);
    }
  }

  // --- streaming geometry ----------------------------------------------------------------------

  void EnsureQuadIndices(std::size_t quads) {
    if (quads <= quadCapacity) return;
    // Grows to at least double and never below 1024 quads, so that it rarely has to be rebuilt:
    // with room for 1024, a need of 1500 gives 2048.
    quadCapacity = std::max<std::size_t>(quads, std::max<std::size_t>(quadCapacity * 2, 1024));
    std::vector<std::uint32_t> indices(quadCapacity * 6);
    for (std::size_t q = 0; q < quadCapacity; ++q) {
      // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 starts at vertex 4 and
      // gets 4, 5, 6 and 4, 6, 7, which keeps the corners' counter-clockwise order.
      const auto b = static_cast<std::uint32_t>(q * 4);
      const std::size_t i = q * 6;
      indices[i] = b;
      indices[i + 1] = b + 1;
      indices[i + 2] = b + 2;
      indices[i + 3] = b;
      indices[i + 4] = b + 2;
      indices[i + 5] = b + 3;
    }
    // The index buffer is part of each VAO's state: bind it through both.
    BindVao(particleVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    BindVao(uiVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  }

  void Stream(GLuint vao, GLuint vbo, std::size_t& capacity, const std::vector<Vertex>& vertices) {
    // With nothing to draw the old content stays in the buffer, and no batch with vertices refers
    // to it.
    if (vertices.empty()) return;
    BindVao(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const std::size_t bytes = vertices.size() * sizeof(Vertex);
    // The capacity never shrinks and at least doubles: from 1000 bytes, a need of 1200 gives 2000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Fresh storage each frame (orphaning), so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  }

  void PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
    // Drops quads without area. ExpandQuad relies on this to leave out the empty cells of a
    // nine-slice.
    if (x1 <= x0 || y1 <= y0) return;
    Vertex v;
    // A zero normal.x marks a plain quad; glyph quads carry 1 there, and both may share one batch.
    v.normal = {0, 0, 0};
    v.color = c;
    v.position = {x0, y0, 0};
    v.uv = {u0, v0};
    uiVertices.push_back(v);
    v.position = {x1, y0, 0};
    v.uv = {u1, v0};
    uiVertices.push_back(v);
    v.position = {x1, y1, 0};
    v.uv = {u1, v1};
    uiVertices.push_back(v);
    v.position = {x0, y1, 0};
    v.uv = {u0, v1};
    uiVertices.push_back(v);
  }

  void ExpandQuad(const UiQuad& q) {
    const Rect& r = q.rect;
    if (q.border == glm::vec4(0.0f)) {
      PushQuad(r.x, r.y, r.XMax(), r.YMax(), q.uv.x, q.uv.y, q.uv.XMax(), q.uv.YMax(), q.color);
      return;
    }
    // Nine slices: corners keep their size (shrunk together when the rect is smaller than them).
    float l = q.border.x, b = q.border.y, rt = q.border.z, t = q.border.w;
    // The second test avoids a division by zero when both borders are 0 and the width is negative.
    // In a rect 30 wide, borders of 20 and 40 give k = 0.5 and become 10 and 20; the middle column
    // then has no width and is dropped.
    if (l + rt > r.width && l + rt > 0.0f) {
      const float k = r.width / (l + rt);
      l *= k;
      rt *= k;
    }
    if (b + t > r.height && b + t > 0.0f) {
      const float k = r.height / (b + t);
      b *= k;
      t *= k;
    }
    // The four grid lines in each direction, in pixels and in texture space. The texture borders
    // are not scaled by k, so a shrunken corner still shows its whole picture.
    const float xs[4] = {r.x, r.x + l, r.XMax() - rt, r.XMax()};
    const float ys[4] = {r.y, r.y + b, r.YMax() - t, r.YMax()};
    const float us[4] = {q.uv.x, q.uv.x + q.uvBorder.x, q.uv.XMax() - q.uvBorder.z, q.uv.XMax()};
    const float vs[4] = {q.uv.y, q.uv.y + q.uvBorder.y, q.uv.YMax() - q.uvBorder.w, q.uv.YMax()};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        PushQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], q.color);
      }
    }
  }

  // Fills the particle and 2-D vertex streams for the whole frame and uploads each once.
  void Prepare(const FrameRecord& f) {
    // The vectors are cleared but keep their memory, so a frame no larger than earlier ones needs
    // no new allocation here.
    particleVertices.clear();
    particleFirst.clear();
    for (const FrameRecord::ParticleBatch& batch : f.particleBatches) {
      // Becomes the base vertex of the batch's draw, so that the shared quad indices can start
      // from 0 for each batch.
      particleFirst.push_back(static_cast<std::uint32_t>(particleVertices.size()));
      for (std::uint32_t i = 0; i < batch.count; ++i) {
        const Particle& p = f.particles[batch.first + i];
        const float h = p.size * 0.5f;
        // Cosine and sine are scaled by the half size up front. For size 2 turned by a quarter, c
        // = 0 and s = 1, so the corner (-1,-1) moves to (1,-1).
        const float c = std::cos(p.rotation) * h;
        const float s = std::sin(p.rotation) * h;
        // Corners (-h,-h), (h,-h), (h,h), (-h,h) turned by the particle's rotation.
        const glm::vec2 corners[4] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
          Vertex v;
          // All four vertices carry the particle's centre; the corner's offset from it travels in
          // the normal.
          v.position = p.position;
          v.normal = {corners[k].x, corners[k].y, 0};
          v.color = p.color;
          v.uv = uvs[k];
          particleVertices.push_back(v);
        }
      }
    }

    uiVertices.clear();
    uiBatches.clear();
    screenFirstBatch.clear();
    bool scissor = false;
    Rect scissorRect;
    // Returns the batch for the next quad, and has to be called before the quad's vertices are
    // added, since a new batch starts at the current end of uiVertices. Only the last batch is
    // considered, as joining an earlier one would change what is drawn over what. The reference
    // holds until the next call.
    auto batchFor = [&](TextureId texture, const Material* material) -> UiBatch& {
      // Ensures that the last batch belongs to the current screen, so a batch never spans two of
      // them. It needs a Screen command ahead of the first quad or text.
      if (!uiBatches.empty() && screenFirstBatch.back() < uiBatches.size()) {
        UiBatch& last = uiBatches.back();
        if (last.texture == texture && last.material == material && last.scissor == scissor &&
            (!scissor || last.scissorRect == scissorRect)) {
          return last;
        }
      }
      UiBatch b;
      b.texture = texture;
      b.material = material;
      b.scissor = scissor;
      b.scissorRect = scissorRect;
      b.firstVertex = static_cast<std::uint32_t>(uiVertices.size());
      uiBatches.push_back(b);
      return uiBatches.back();
    };
    for (const FrameRecord::Command& c : f.commands) {
      switch (c.kind) {
        case FrameRecord::Kind::Screen:
          screenFirstBatch.push_back(static_cast<std::uint32_t>(uiBatches.size()));
          // Each screen starts unclipped, whatever scissor the one before it left on.
          scissor = false;
          break;
        case FrameRecord::Kind::Scissor:
          scissor = f.scissors[c.index].enabled;
          scissorRect = f.scissors[c.index].rect;
          break;
        case FrameRecord::Kind::Quad: {
          const UiQuad& q = f.quads[c.index];
          UiBatch& b = batchFor(q.texture, q.material);
          ExpandQuad(q);
          // Counted from the batch's first vertex, so it comes out right for a new batch and for
          // one that was extended.
          b.vertexCount = static_cast<std::uint32_t>(uiVertices.size()) - b.firstVertex;
          break;
        }
        case FrameRecord::Kind::Text: {
          const FrameRecord::TextRecord& t = f.texts[c.index];
          UiBatch& b = batchFor(t.font->AtlasTexture(), t.material);
          // Adds missing glyphs to the atlas. As this happens for the whole frame before any pass
          // runs, the atlas is complete by the time a batch binds it.
          t.font->AppendQuads(f.Text(t), t.settings, t.rect, t.alignment, t.color, uiVertices, textScratch, f.Runs(t));
          b.vertexCount = static_cast<std::uint32_t>(uiVertices.size()) - b.firstVertex;
          break;
        }
        default:
          break;
      }
    }
    // The extra entry lets screen i always read its end from entry i + 1.
    screenFirstBatch.push_back(static_cast<std::uint32_t>(uiBatches.size()));

    // Sized for the larger of the two streams, 4 vertices to a quad. A single batch needs no more
    // indices than its whole stream.
    EnsureQuadIndices(std::max(particleVertices.size(), uiVertices.size()) / 4);
    Stream(particleVao, particleVbo, particleCapacity, particleVertices);
    Stream(uiVao, uiVbo, uiCapacity, uiVertices);
  }

  // --- passes ----------------------------------------------------------------------------------

  // Binds the target (0 = window) and returns its size.
  glm::ivec2 BindTarget(TextureId target) {
    if (target != 0) {
      GpuTexture* t = Texture(target);
      const TextureInfo* info = Textures::Info(target);
      // An image has no framebuffer and cannot be drawn to, so it falls through to the warning and
      // the window, as does an id without a texture.
      if (t != nullptr && t->fbo != 0) {
        BindFbo(t->fbo);
        return {info->width, info->height};
      }
      Log::Warning("Render target {} is not a render texture; drawing to the window", target);
    }
    BindFbo(0);
    return {frameWidth, frameHeight};
  }

  void SetCamera(const glm::mat4& view, const glm::mat4& projection, glm::vec2 screen) {
    camera.view = view;
    camera.projection = projection;
    camera.viewProjection = projection * view;
    // The last column of the inverted view matrix is the camera's place in the world.
    camera.position = glm::vec3(glm::inverse(view)[3]);
    camera.screenSize = screen;
    ++cameraSerial;
  }

  // Draws the commands from `begin` up to `end` as seen by one camera: clear, gather and cull,
  // sort, draw.
  void RunCamera(const FrameRecord& f, const CameraState& cam, std::size_t begin, std::size_t end) {
    glFrontFace(cam.clockwiseFrontFaces ? GL_CW : GL_CCW);
    const glm::ivec2 size = BindTarget(cam.target);
    // The camera's viewport is a fraction of the target: a width of 0.5 on a target 800 pixels
    // wide gives 400.
    const Rect vp{cam.viewport.x * static_cast<float>(size.x), cam.viewport.y * static_cast<float>(size.y),
                  cam.viewport.width * static_cast<float>(size.x), cam.viewport.height * static_cast<float>(size.y)};
    glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
               static_cast<GLsizei>(vp.height));
    const bool full = vp.x <= 0.0f && vp.y <= 0.0f && vp.width >= static_cast<float>(size.x) &&
                      vp.height >= static_cast<float>(size.y);
    // glClear ignores the viewport, so a camera that covers part of the target needs the scissor
    // to keep its clear, too, inside that part.
    SetScissor(!full, vp);
    GLbitfield clear = 0;
    if (cam.clearColor) {
      glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (cam.clearDepth) {
      // A program used before may have left depth writes off, and the clear would then have no
      // effect on depth.
      SetDepthWrite(true);
      clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear != 0) glClear(clear);
    SetCamera(cam.view, cam.projection, {vp.width, vp.height});

    items.clear();
    const std::uint64_t globals = ShaderKeyword::GlobalMask();
    const ViewVolume volume(cam.view, cam.projection);
    for (std::size_t i = begin; i < end; ++i) {
      const FrameRecord::Command& c = f.commands[i];
      Item item{};
      item.index = c.index;
      if (c.kind == FrameRecord::Kind::Draw) {
        const DrawCall& d = f.draws[c.index];
        item.material = d.material;
        item.block = d.properties;
        item.mesh = d.mesh;
        item.queue = item.material->RenderQueueValue();
        // What lies wholly outside the view is not drawn; the rest is ordered by how near it
        // comes to the camera (opaque) or by its centre (blended).
        const MeshData* data = Meshes::Get(d.mesh);
        // A draw whose mesh is gone keeps depth 0 and stays in the list; Mesh returns null for it
        // in the drawing loop and it is skipped there.
        if (data != nullptr) {
          if (!volume.Sees(data->bounds, d.model)) {
            ++stats->hidden;
            continue;
          }
          item.depth = IsBlended(item.queue) ? volume.CenterDepth(data->bounds, d.model)
                                             : volume.NearDepth(data->bounds, d.model);
        }
      } else if (c.kind == FrameRecord::Kind::Particles) {
        const FrameRecord::ParticleBatch& b = f.particleBatches[c.index];
        item.material = b.material;
        item.particles = true;
        item.queue = item.material->RenderQueueValue();
        // The camera looks along negative z, so negating gives the distance in front of it. The
        // batch is ordered as a whole by its first particle.
        item.depth = -(cam.view * glm::vec4(f.particles[b.first].position, 1.0f)).z;
      } else {
        continue;
      }
      item.program = ProgramFor(item.material->ShaderName(), 0, item.material->KeywordMask() | globals);
      items.push_back(item);
    }
    // Opaque: by state group (the program, holding blend, depth and cull state, and the material
    // with its values and textures), then front to back inside each group by the nearest point of
    // each mesh's bounds, so near surfaces fill the depth buffer first and what they hide is not
    // shaded. Sorting by depth across materials instead was slower on the software renderer: its
    // state changes cost more than the overdraw they save. Blended: far first.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      // The program and material are not looked at here, since the blended result depends on the
      // order. Items at equal depth may come out either way round, as std::sort is not stable.
      if (IsBlended(a.queue)) return a.depth > b.depth;
      if (a.program != b.program) return a.program < b.program;
      // Comparing addresses gives no meaningful order between materials, but it does bring equal
      // ones together.
      if (a.material != b.material) return a.material < b.material;
      if (a.depth != b.depth) return a.depth < b.depth;
      return a.mesh < b.mesh;
    });

    for (const Item& item : items) {
      if (item.program < 0) continue;
      Program& p = programs[static_cast<std::size_t>(item.program)];
      if (item.particles) {
        const FrameRecord::ParticleBatch& b = f.particleBatches[item.index];
        UseProgram(p);
        ApplyProperties(p, &item.material->Properties(), nullptr, 0);
        BindVao(particleVao);
        // A particle takes 6 indices and 2 triangles, so a batch of 10 draws 60 indices. The base
        // vertex moves them to the batch's place in the stream.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLint>(particleFirst[item.index]));
        ++stats->drawCalls;
        stats->triangles += static_cast<int>(b.count * 2);
        continue;
      }
      GpuMesh* mesh = Mesh(item.mesh);
      if (mesh == nullptr) continue;
      UseProgram(p);
      // glUniform calls act on the bound program, so this has to follow UseProgram. The matrix is
      // sent for each draw, without a cache.
      if (p.uModel >= 0) glUniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(f.draws[item.index].model));
      ApplyProperties(p, &item.material->Properties(), item.block, 0);
      BindVao(mesh->vao);
      glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats->drawCalls;
      stats->triangles += mesh->indexCount / 3;
    }
  }

  // Draws one triangle over the whole destination with `source` as "_MainTex". Without a material
  // the "Hidden/Blit" shader is used.
  void RunBlit(const FrameRecord::BlitRecord& b) {
    const glm::ivec2 size = BindTarget(b.destination);
    glViewport(0, 0, size.x, size.y);
    SetScissor(false, {});
    const std::uint64_t globals = ShaderKeyword::GlobalMask();
    const int program = b.material != nullptr ? ProgramFor(b.material->ShaderName(), b.pass, b.material->KeywordMask() | globals)
                                              : ProgramFor("Hidden/Blit", 0, globals);
    if (program < 0) return;
    Program& p = programs[static_cast<std::size_t>(program)];
    // The identity matrices leave the positions alone; u_ScreenSize gets the size of the
    // destination, not that of the source.
    SetCamera(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec2(size));
    UseProgram(p);
    ApplyProperties(p, b.material != nullptr ? &b.material->Properties() : nullptr, nullptr, b.source);
    // The vertices come from gl_VertexID and need no buffers, but the core profile still demands
    // that some vertex array is bound.
    BindVao(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats->drawCalls;
    ++stats->triangles;
  }

  void RunClear(const FrameRecord::ClearRecord& c) {
    const glm::ivec2 size = BindTarget(c.target);
    glViewport(0, 0, size.x, size.y);
    // A scissor left on by an earlier pass would confine the clear to its rectangle.
    SetScissor(false, {});
    GLbitfield mask = 0;
    if (c.color) {
      glClearColor(c.background.r, c.background.g, c.background.b, c.background.a);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (c.depth) {
      // As in RunCamera, depth is cleared only while depth writes are on.
      SetDepthWrite(true);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0) glClear(mask);
  }

  // A mesh in clip space: the pass's vertex shader takes u_Model (the record's matrix) to clip
  // space; there is no camera.
  void RunMeshNow(const FrameRecord::MeshRecord& m) {
    GpuMesh* mesh = Mesh(m.mesh);
    if (mesh == nullptr || m.material == nullptr) return;
    const glm::ivec2 size = BindTarget(m.target);
    glViewport(0, 0, size.x, size.y);
    SetScissor(false, {});
    // The record's keywords are used as they are; unlike in the other passes, neither the
    // material's nor the global keywords are added.
    const int program = ProgramFor(m.material->ShaderName(), m.pass, m.keywords);
    if (program < 0) return;
    Program& p = programs[static_cast<std::size_t>(program)];
    SetCamera(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec2(size));
    UseProgram(p);
    if (p.uModel >= 0) glUniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(m.matrix));
    ApplyProperties(p, &m.material->Properties(), nullptr, m.source);
    BindVao(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats->drawCalls;
    stats->triangles += mesh->indexCount / 3;
  }

  // Draws the batches from `first` up to `last`, which Prepare built from this screen's commands,
  // in the order they were recorded.
  void RunScreen(const FrameRecord::ScreenRecord& s, std::uint32_t first, std::uint32_t last) {
    // A screen without batches returns before its target is even bound, so the target stays
    // untouched.
    if (first == last) return;
    const glm::ivec2 size = BindTarget(s.target);
    glViewport(0, 0, size.x, size.y);
    // Remembered as an index until DropPrograms resets it, which saves the search by name on each
    // screen.
    if (uiProgram < 0) uiProgram = ProgramFor("UI", 0, 0);
    if (uiProgram < 0) return;
    SetCamera(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec2(size));
    BindVao(uiVao);
    const std::uint64_t globals = ShaderKeyword::GlobalMask();
    for (std::uint32_t i = first; i < last; ++i) {
      const UiBatch& b = uiBatches[i];
      if (b.vertexCount == 0) continue;
      SetScissor(b.scissor, b.scissorRect);
      if (b.material != nullptr) {
        // A graphic's own material: its shader reads the same vertices; the batch's texture is
        // its "_MainTex".
        const int program = ProgramFor(b.material->ShaderName(), 0, b.material->KeywordMask() | globals);
        if (program < 0) continue;
        Program& mp = programs[static_cast<std::size_t>(program)];
        UseProgram(mp);
        // White is passed for a batch without a texture, because 0 would mean no override and let
        // the material's own "_MainTex" show through.
        ApplyProperties(mp, &b.material->Properties(), nullptr, b.texture != 0 ? b.texture : Textures::White());
      } else {
        // Taken anew for each batch, since the other branch may build a program and move the
        // vector.
        Program& p = programs[static_cast<std::size_t>(uiProgram)];
        UseProgram(p);
        for (const Sampler& sampler : p.samplers) BindTexture(sampler.unit, b.texture, Textures::White());
      }
      // Four vertices make 6 indices and 2 triangles: 8 vertices draw 12 indices and count as 4
      // triangles.
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(b.vertexCount / 4 * 6), GL_UNSIGNED_INT, nullptr,
                               static_cast<GLint>(b.firstVertex));
      ++stats->drawCalls;
      stats->triangles += static_cast<int>(b.vertexCount / 2);
    }
    SetScissor(false, {});
  }

  void Run(const FrameRecord& f) {
    frameWidth = f.width;
    frameHeight = f.height;
    light = f.light;
    if (shaderGeneration != Shaders::Generation()) {
      // Comes before any pass, so a frame is never drawn with programs from two generations of
      // shaders.
      DropPrograms();
      shaderGeneration = Shaders::Generation();
    }
    Collect();
    // Has to precede the passes, which read the vertex streams, particleFirst and the batches it
    // fills.
    Prepare(f);
    std::size_t screen = 0;
    const std::size_t n = f.commands.size();
    for (std::size_t i = 0; i < n;) {
      const FrameRecord::Command& c = f.commands[i];
      switch (c.kind) {
        case FrameRecord::Kind::Camera: {
          std::size_t end = i + 1;
          // A camera owns the draws and particles that directly follow it; the first command of
          // another kind ends its pass.
          while (end < n && (f.commands[end].kind == FrameRecord::Kind::Draw ||
                             f.commands[end].kind == FrameRecord::Kind::Particles)) {
            ++end;
          }
          RunCamera(f, f.cameras[c.index], i + 1, end);
          i = end;
          continue;
        }
        case FrameRecord::Kind::Blit:
          RunBlit(f.blits[c.index]);
          break;
        case FrameRecord::Kind::Clear:
          RunClear(f.clears[c.index]);
          break;
        case FrameRecord::Kind::MeshNow:
          RunMeshNow(f.meshes[c.index]);
          break;
        case FrameRecord::Kind::Screen:
          // Screens are counted here in the same order in which Prepare met them, so the counter
          // picks the matching range of batches.
          RunScreen(f.screens[c.index], screenFirstBatch[screen], screenFirstBatch[screen + 1]);
          ++screen;
          break;
        default:
          // Quads, texts and scissors were already turned into batches by Prepare. Draws and
          // particles that follow no camera end up here as well and are not drawn.
          break;
      }
      ++i;
    }
    // The shadow map is drawn last, for the next frame: the software rasterizer finishes it while
    // the frame is shown instead of holding up this frame's shading. Shadows so trail their
    // casters by one frame.
    RunShadows(f);
    SetScissor(false, {});
    BindFbo(0);
    ++frameNumber;
  }
};

std::unique_ptr<GlRenderer> GlRenderer::Create() {
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  Impl& m = *renderer->impl_;
  FrameStats stats;
  // Lends the Impl a counter for the time of the builds. It is local, so the pointer has to be
  // cleared before returning the renderer.
  m.stats = &stats;
  // Build the programs every frame needs now, so a driver that cannot run them is found at once.
  for (const char* name : {"Standard", "UI"}) {
    const int program = m.ProgramFor(name, 0, 0);
    // ProgramFor hides a failed build behind the error program, so the result is compared with it.
    // The comparison also gets the error program built at startup.
    if (program < 0 || program == m.ErrorProgram()) {
      Log::Error("The OpenGL driver cannot build the '{}' shader; use the headless mode", name);
      return nullptr;
    }
  }
  m.stats = nullptr;
  return renderer;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  // Without this the first Run could see a new generation and throw away the programs Create has
  // just built.
  m.shaderGeneration = Shaders::Generation();
  glGenVertexArrays(1, &m.emptyVao);
  glGenBuffers(1, &m.quadIbo);
  glGenVertexArrays(1, &m.particleVao);
  glGenBuffers(1, &m.particleVbo);
  glBindVertexArray(m.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
  SetupVertexLayout();
  // Bound while the vertex array is, which stores the index buffer in it. The buffer gets its
  // content later, in EnsureQuadIndices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.quadIbo);
  glGenVertexArrays(1, &m.uiVao);
  glGenBuffers(1, &m.uiVbo);
  glBindVertexArray(m.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
  SetupVertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.quadIbo);
  // Matches the initial value of boundVao, since the binds above went around BindVao.
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
  // Lets a surface at exactly the depth already stored pass, so a later draw of the same geometry
  // can go on top.
  glDepthFunc(GL_LEQUAL);
}

// Deletes GL objects, so the context must still be current here.
GlRenderer::~GlRenderer() {
  Impl& m = *impl_;
  for (auto& mesh : m.meshes) m.FreeMesh(mesh);
  for (auto& texture : m.textures) m.FreeTexture(texture);
  m.DropPrograms();
  glDeleteVertexArrays(1, &m.emptyVao);
  glDeleteVertexArrays(1, &m.particleVao);
  glDeleteVertexArrays(1, &m.uiVao);
  glDeleteBuffers(1, &m.particleVbo);
  glDeleteBuffers(1, &m.uiVbo);
  glDeleteBuffers(1, &m.quadIbo);
}

// The record holds plain pointers to materials, property blocks and fonts, which must stay alive
// until this returns.
void GlRenderer::Submit(const FrameRecord& frame) {
  impl_->stats = &stats_;
  impl_->Run(frame);
  impl_->stats = nullptr;
}

// Copies the window's back buffer, sized as in the last submitted frame, into `out` as RGBA with
// the top row first; false before the first frame. Call it before the buffers are swapped, as the
// back buffer's content is undefined afterwards.
bool GlRenderer::ReadScreen(Image& out) {
  const int w = impl_->frameWidth;
  const int h = impl_->frameHeight;
  if (w <= 0 || h <= 0) return false;
  impl_->BindFbo(0);
  // Sets the read buffer of the framebuffer bound now, so the window has to be bound first.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  out.width = w;
  out.height = h;
  out.channels = 4;
  out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  out.FlipVertically();  // GL's rows start at the bottom
  return glGetError() == GL_NO_ERROR;
}

}  // namespace platform
