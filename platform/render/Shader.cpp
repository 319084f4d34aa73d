#include "platform/render/Shader.h"

#include <memory>

#include "platform/render/PostShaders.h"

namespace platform {
namespace {

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_Uv;
out vec3 v_ObjectPosition;
out vec3 v_WorldPosition;
void main() {
  v_WorldPosition = vec3(u_Model * vec4(a_Position, 1.0));
  v_Normal = mat3(u_Model) * a_Normal;
  v_Color = a_Color;
  v_Uv = a_Uv;
  v_ObjectPosition = a_Position;
  gl_Position = u_ViewProjection * (u_Model * vec4(a_Position, 1.0));
}
)";

// The lit shader. The light is directional and the surfaces are diffuse, so the colour is
// worked out at the vertices: what a point shows without direct light and what the direct light
// adds to it where it all arrives. The colour mask and the hit flash blend towards fixed colours,
// which keeps the result linear in the share of the light that reaches the point, so the
// fragment only looks that share up in the shadow map (at a position the vertices give too: the
// light's projection is orthographic).
constexpr const char* kStandardVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform vec4 _TintColor = vec4(1.0);
uniform float _HitParameter = 0.0;
uniform vec4 _ColorMask = vec4(0.0);
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform mat4 u_ShadowMatrix;
out vec3 v_Unlit;
out vec3 v_Direct;
out float v_Alpha;
out vec3 v_ShadowCoord;
#ifdef _DISSOLVE
out vec3 v_ObjectPosition;
#endif
void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  vec4 base = a_Color * _TintColor;
  float diffuse = max(dot(normalize(mat3(u_Model) * a_Normal), u_LightDirection), 0.0);
  float mask = clamp(_ColorMask.a, 0.0, 1.0);
  float hit = clamp(_HitParameter, 0.0, 1.0);
  float keep = (1.0 - mask) * (1.0 - hit);
  v_Unlit = base.rgb * u_Ambient * keep + _ColorMask.rgb * (mask * (1.0 - hit)) + vec3(hit);
  v_Direct = base.rgb * u_LightColor * (diffuse * keep);
  v_Alpha = base.a;
  vec4 shadow = u_ShadowMatrix * world;
  v_ShadowCoord = shadow.xyz / shadow.w * 0.5 + 0.5;
#ifdef _DISSOLVE
  v_ObjectPosition = a_Position;
#endif
  gl_Position = u_ViewProjection * world;
}
)";

constexpr const char* kStandardFragment = R"(
in vec3 v_Unlit;
in vec3 v_Direct;
in float v_Alpha;
in vec3 v_ShadowCoord;
out vec4 o_Color;
uniform sampler2DShadow u_ShadowMap;
uniform float u_ShadowStrength = 0.0;
// The share of the direct light that reaches this point (the map's comparison). Beside the map
// its border counts as lit; beyond its far side a point is as far as the map reaches.
float Lit() {
  return 1.0 - u_ShadowStrength * (1.0 - texture(u_ShadowMap, vec3(v_ShadowCoord.xy, min(v_ShadowCoord.z, 1.0))));
}
#ifdef _DISSOLVE
in vec3 v_ObjectPosition;
uniform float _DissolveParameter = 0.0;
float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
// Value noise in 0..1: where it falls below the dissolve parameter the surface is cut away.
float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
                 mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                 mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif
void main() {
#ifdef _DISSOLVE
  float n = Noise(v_ObjectPosition * 7.0) * 0.7 + Noise(v_ObjectPosition * 17.0) * 0.3;
  if (n < _DissolveParameter) discard;
#endif
  o_Color = vec4(v_Unlit + v_Direct * Lit(), v_Alpha);
}
)";

constexpr const char* kUnlitFragment = R"(
in vec4 v_Color;
in vec2 v_Uv;
out vec4 o_Color;
uniform vec4 _TintColor = vec4(1.0);
uniform float _Alpha = 1.0;
uniform sampler2D _MainTex;
void main() {
  vec4 c = v_Color * _TintColor * texture(_MainTex, v_Uv);
  o_Color = vec4(c.rgb, c.a * _Alpha);
}
)";

// Particles arrive as quads whose four corners share the centre in a_Position; a_Normal.xy is
// the corner's offset in camera space, so every quad faces the camera.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
uniform mat4 u_View;
uniform mat4 u_ViewProjection;
out vec4 v_Color;
out vec2 v_Uv;
void main() {
  vec3 right = vec3(u_View[0][0], u_View[1][0], u_View[2][0]);
  vec3 up = vec3(u_View[0][1], u_View[1][1], u_View[2][1]);
  vec3 p = a_Position + right * a_Normal.x + up * a_Normal.y;
  v_Color = a_Color;
  v_Uv = a_Uv;
  gl_Position = u_ViewProjection * vec4(p, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(
in vec4 v_Color;
in vec2 v_Uv;
out vec4 o_Color;
uniform vec4 _TintColor = vec4(1.0);
uniform sampler2D _MainTex;
void main() {
  o_Color = v_Color * _TintColor * texture(_MainTex, v_Uv);
}
)";

// Screen-space quads in pixels (origin bottom-left). a_Normal.x selects how the texture is read:
// 0 = colour, 1 = a glyph's signed distance (0.5 on the outline).
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
uniform vec2 u_ScreenSize;
out vec4 v_Color;
out vec2 v_Uv;
out float v_Mode;
void main() {
  v_Color = a_Color;
  v_Uv = a_Uv;
  v_Mode = a_Normal.x;
  gl_Position = vec4(a_Position.xy / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec4 v_Color;
in vec2 v_Uv;
in float v_Mode;
out vec4 o_Color;
uniform sampler2D _MainTex;
void main() {
  vec4 t = texture(_MainTex, v_Uv);
  if (v_Mode > 0.5) {
    float w = clamp(fwidth(t.r) * 0.7, 0.002, 0.25);
    float a = smoothstep(0.5 - w, 0.5 + w, t.r);
    o_Color = vec4(v_Color.rgb, v_Color.a * a);
  } else {
    o_Color = t * v_Color;
  }
}
)";

// The UI shader drawn in grey: the colour's luminance (Rec. 709 weights) times _Brightness, for
// widgets that cannot be used at the moment.
constexpr const char* kUiGreyscaleFragment = R"(
in vec4 v_Color;
in vec2 v_Uv;
in float v_Mode;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform float _Brightness = 1.0;
void main() {
  vec4 t = texture(_MainTex, v_Uv);
  vec4 c;
  if (v_Mode > 0.5) {
    float w = clamp(fwidth(t.r) * 0.7, 0.002, 0.25);
    c = vec4(v_Color.rgb, v_Color.a * smoothstep(0.5 - w, 0.5 + w, t.r));
  } else {
    c = t * v_Color;
  }
  float grey = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722)) * _Brightness;
  o_Color = vec4(vec3(grey), c.a);
}
)";

constexpr const char* kBlitFragment = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D _MainTex;
void main() { o_Color = texture(_MainTex, v_Uv); }
)";

struct Registry {
  std::vector<std::unique_ptr<ShaderDesc>> shaders;
  std::uint32_t generation = 1;

  Registry() {
    Add({"Standard", RenderQueue::Geometry, {{kStandardVertex, kStandardFragment}}});
    Add({"Unlit", RenderQueue::Geometry, {{kMeshVertex, kUnlitFragment}}});
    // For see-through meshes such as the board cells' fill.
    ShaderPass unlitAlpha{kMeshVertex, kUnlitFragment, BlendMode::Alpha, CullMode::Back, true, false};
    Add({"Unlit/Transparent", RenderQueue::Transparent, {unlitAlpha}});
    ShaderPass ui{kUiVertex, kUiFragment, BlendMode::Alpha, CullMode::Off, false, false};
    Add({"UI", RenderQueue::Overlay, {ui}});
    ShaderPass uiGreyscale = ui;
    uiGreyscale.fragment = kUiGreyscaleFragment;
    Add({"UI/Greyscale", RenderQueue::Overlay, {uiGreyscale}});
    ShaderPass alpha{kParticleVertex, kParticleFragment, BlendMode::Alpha, CullMode::Off, true, false, "soft"};
    Add({"Particle", RenderQueue::Transparent, {alpha}});
    ShaderPass additive = alpha;
    additive.blend = BlendMode::Additive;
    Add({"Particle/Additive", RenderQueue::Transparent, {additive}});
    ShaderPass blit{"", kBlitFragment, BlendMode::Opaque, CullMode::Off, false, false};
    Add({"Hidden/Blit", RenderQueue::Overlay, {blit}});
    for (ShaderDesc& desc : PostProcessShaders()) Add(std::move(desc));
  }

  void Add(ShaderDesc desc) {
    for (auto& s : shaders) {
      if (s->name == desc.name) {
        *s = std::move(desc);
        ++generation;
        return;
      }
    }
    shaders.push_back(std::make_unique<ShaderDesc>(std::move(desc)));
  }
};

Registry& Get() {
  // Never destroyed, so objects destroyed at exit (fonts, caches) may still use it.
  static auto* registry = new Registry();
  return *registry;
}

}  // namespace

namespace Shaders {

void Register(ShaderDesc desc) { Get().Add(std::move(desc)); }

const ShaderDesc* Find(std::string_view name) { return At(IndexOf(name)); }

int IndexOf(std::string_view name) {
  const auto& shaders = Get().shaders;
  for (std::size_t i = 0; i < shaders.size(); ++i) {
    if (shaders[i]->name == name) return static_cast<int>(i);
  }
  return -1;
}

const ShaderDesc* At(int index) {
  const auto& shaders = Get().shaders;
  if (index < 0 || static_cast<std::size_t>(index) >= shaders.size()) return nullptr;
  return shaders[static_cast<std::size_t>(index)].get();
}

std::uint32_t Generation() { return Get().generation; }

}  // namespace Shaders
}  // namespace platform
