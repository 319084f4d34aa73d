/*
 * Builds the post-processing shaders as GLSL source text, each one full-screen pass or two. Every
 * pass shares one vertex shader, and FullScreen gives it the same fixed state, so passes differ
 * only in fragment text and blending. Fragments with a shared part are joined from strings: an
 * optional define, then the common declarations and helpers, then a main that uses them, and that
 * order must hold. Optional features are chosen by #ifdef keywords inside the text.
 * PostProcessShaders returns the finished list, in which a pass's position in its braces is the
 * pass index.
 */
#include "platform/render/PostShaders.h"

#include <string>

namespace platform {
namespace {

// The attribute locations must match the mesh layout. Colour is passed on for the flare; the other
// fragments leave it unread.
constexpr const char* kClipVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
uniform mat4 u_Model;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  v_Uv = a_Uv;
  v_Color = a_Color;
  gl_Position = u_Model * vec4(a_Position, 1.0);
}
)";

// Dual-filter blur. Down (pass 0): the centre and four diagonal taps half a texel (times
// _PixelOffset) away. Up (pass 1): eight taps on a ring around the pixel.
constexpr const char* kBlurCommon = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform float _PixelOffset = 1.0;
vec4 Tap(vec2 uv) { return texture(_MainTex, uv); }
vec4 Finish(vec4 c) {
#ifdef BLUR_WITH_ALPHA
  return c;
#else
  return vec4(c.rgb, 1.0);
#endif
}
)";

constexpr const char* kBlurDown = R"(
void main() {
  vec2 h = 0.5 / vec2(textureSize(_MainTex, 0)) * _PixelOffset;
  vec4 sum = Tap(v_Uv) * 4.0;
  sum += Tap(v_Uv - h);
  sum += Tap(v_Uv + h);
  sum += Tap(v_Uv + vec2(h.x, -h.y));
  sum += Tap(v_Uv - vec2(h.x, -h.y));
  o_Color = Finish(sum / 8.0);
}
)";

// Four taps a full texel out along the axes weigh 1 and four diagonals half a texel out weigh 2,
// together 12. The centre itself is not sampled. Changing a weight means changing the divisor too.
constexpr const char* kBlurUp = R"(
void main() {
  vec2 h = 0.5 / vec2(textureSize(_MainTex, 0)) * _PixelOffset;
  vec4 sum = Tap(v_Uv + vec2(-h.x * 2.0, 0.0));
  sum += Tap(v_Uv + vec2(-h.x, h.y)) * 2.0;
  sum += Tap(v_Uv + vec2(0.0, h.y * 2.0));
  sum += Tap(v_Uv + vec2(h.x, h.y)) * 2.0;
  sum += Tap(v_Uv + vec2(h.x * 2.0, 0.0));
  sum += Tap(v_Uv + vec2(h.x, -h.y)) * 2.0;
  sum += Tap(v_Uv + vec2(0.0, -h.y * 2.0));
  sum += Tap(v_Uv + vec2(-h.x, -h.y)) * 2.0;
  o_Color = Finish(sum / 12.0);
}
)";

// Bright pass: _Filter = (threshold, threshold - knee, 2 knee, 0.25 / knee).
constexpr const char* kBloomExtract = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform vec4 _Filter = vec4(0.8, 0.4, 0.8, 0.625);
void main() {
  vec3 c = texture(_MainTex, v_Uv).rgb;
  float brightness = max(c.r, max(c.g, c.b));
#ifdef _USE_SOFT_KNEE
  float soft = clamp(brightness - _Filter.y, 0.0, _Filter.z);
  soft = soft * soft * _Filter.w;
  float contribution = max(soft, brightness - _Filter.x) / max(brightness, 0.00001);
#else
  float contribution = max(brightness - _Filter.x, 0.0) / max(brightness, 0.00001);
#endif
  o_Color = vec4(c * contribution, 1.0);
}
)";

// A lookup strip: slices of blue side by side, red across each slice, green up.
constexpr const char* kLutGrading = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _LUT;
vec3 Lookup(vec3 c) {
  float size = float(textureSize(_LUT, 0).y);
  float b = c.b * (size - 1.0);
  float s0 = floor(b);
  float s1 = min(s0 + 1.0, size - 1.0);
  float x = (c.r * (size - 1.0) + 0.5) / (size * size);
  float y = (c.g * (size - 1.0) + 0.5) / size;
  vec3 a = texture(_LUT, vec2(x + s0 / size, y)).rgb;
  vec3 d = texture(_LUT, vec2(x + s1 / size, y)).rgb;
  return mix(a, d, b - s0);
}
void main() {
  vec4 c = texture(_MainTex, v_Uv);
  o_Color = vec4(Lookup(clamp(c.rgb, 0.0, 1.0)), c.a);
}
)";

// The colour matrix is handed over transposed: a row vector times it is the matrix times the colour.
constexpr const char* kColorMatrix = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform mat4 _ColorMatrix;
void main() {
  vec4 c = texture(_MainTex, v_Uv);
  vec4 graded = vec4(c.rgb, 1.0) * _ColorMatrix;
  o_Color = vec4(clamp(graded.rgb, 0.0, 1.0), c.a);
}
)";

// The vertex colour tints and fades the flare, so one mesh can carry elements of different
// strengths.
constexpr const char* kFlare = R"(
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
uniform sampler2D _MainTex;
void main() { o_Color = texture(_MainTex, v_Uv) * v_Color; }
)";

// The compose pass: the processed picture plus what the modules hand over.
constexpr const char* kComposeCommon = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D _MainTex;
#ifdef _BLOOM_ENABLED
uniform sampler2D _BloomTex;
uniform float _BloomIntensity = 1.0;
#endif
#ifdef _DOF_ENABLED
uniform sampler2D _DoFMask;
uniform sampler2D _DoFBlur;
#endif
#ifdef _SIMPLE_COLOR_GRADE
// Identity unless the grade hands its matrix over (then its own pass is skipped).
uniform mat4 _ColorMatrix;
#endif
vec4 ComposeColor() {
  vec4 c = texture(_MainTex, v_Uv);
#ifdef _SIMPLE_COLOR_GRADE
  c.rgb = clamp((vec4(c.rgb, 1.0) * _ColorMatrix).rgb, 0.0, 1.0);
#endif
#ifdef _DOF_ENABLED
  float mask = texture(_DoFMask, v_Uv).r;
  c.rgb = mix(c.rgb, texture(_DoFBlur, v_Uv).rgb, mask);
#endif
#ifdef _BLOOM_ENABLED
  c.rgb += texture(_BloomTex, v_Uv).rgb * _BloomIntensity;
#endif
  return c;
}
)";

// Without _IS_SCENE_CAMERA the alpha is forced to 1, whatever the source picture held.
constexpr const char* kCompose = R"(
void main() {
  vec4 c = ComposeColor();
#ifdef _IS_SCENE_CAMERA
  o_Color = c;
#else
  o_Color = vec4(c.rgb, 1.0);
#endif
}
)";

// ComposeColor changes only rgb, so the alpha written here is the one read from _MainTex.
constexpr const char* kComposeAlpha = R"(
void main() { o_Color = ComposeColor(); }
)";

// A picture laid over the frame at the opacity _Alpha.
constexpr const char* kComposeAlphaBlended = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform float _Alpha = 1.0;
void main() {
  vec4 c = texture(_MainTex, v_Uv);
  o_Color = vec4(c.rgb, _Alpha);
}
)";

// Culling is off so that a quad or band draws whichever way the matrix winds it.
ShaderPass FullScreen(std::string fragment, BlendMode blend = BlendMode::Opaque) {
  ShaderPass pass{kClipVertex, std::move(fragment), blend, CullMode::Off, false, false, "black"};
  return pass;
}

}  // namespace

std::vector<ShaderDesc> PostProcessShaders() {
  const std::string blur = kBlurCommon;
  // The define has to come before the common text, because Finish tests it there.
  const std::string blurAlpha = std::string("#define BLUR_WITH_ALPHA 1\n") + kBlurCommon;
  const std::string compose = kComposeCommon;
  std::vector<ShaderDesc> shaders;
  // Pass 0 goes down and pass 1 goes up; swapping them would change what a caller's pass index
  // means.
  shaders.push_back({"Hidden/ZuvoEngine/BlurKawase", RenderQueue::Overlay,
                     {FullScreen(blur + kBlurDown), FullScreen(blur + kBlurUp)}});
  shaders.push_back({"Hidden/ZuvoEngine/BlurKawaseWithAlpha", RenderQueue::Overlay,
                     {FullScreen(blurAlpha + kBlurDown), FullScreen(blurAlpha + kBlurUp)}});
  // With the default filter and the soft knee, brightness 0.8 gives soft 0.4, then 0.4 * 0.4 *
  // 0.625 = 0.1, so 0.1 / 0.8 = 0.125 of the colour passes. The hard cut would pass none.
  shaders.push_back({"Hidden/ZuvoEngine/BloomExtract", RenderQueue::Overlay, {FullScreen(kBloomExtract)}});
  // The strip must be size * size wide and size high. At size 16, blue 0.5 lands on 7.5, so slices
  // 7 and 8 are mixed half and half. The half-texel offset keeps red inside its own slice.
  shaders.push_back({"Hidden/ZuvoEngine/LUTColorGrading", RenderQueue::Overlay, {FullScreen(kLutGrading)}});
  // The colour enters the matrix with a fourth component of 1, so the matrix can add an offset as
  // well as scale and mix.
  shaders.push_back({"Hidden/ZuvoGames/ColorCorrectionSimple", RenderQueue::Overlay, {FullScreen(kColorMatrix)}});
  // Both passes run the same fragment; the pass index picks additive (0) or alpha (1) blending.
  shaders.push_back({"Hidden/ZuvoGames/Flare", RenderQueue::Overlay,
                     {FullScreen(kFlare, BlendMode::Additive), FullScreen(kFlare, BlendMode::Alpha)}});
  // The order is grade, depth of field, bloom. The blur and bloom textures are added after the
  // matrix, so this pass does not grade them, and bloom can lift the result above 1.
  shaders.push_back({"Hidden/ZuvoGames/Compose", RenderQueue::Overlay, {FullScreen(compose + kCompose)}});
  shaders.push_back({"Hidden/ZuvoGames/ComposeAlpha", RenderQueue::Overlay, {FullScreen(compose + kComposeAlpha)}});
  // Alpha blending is what makes _Alpha count; the picture's own alpha is ignored.
  shaders.push_back({"Hidden/ZuvoGames/ComposeAlphaBlended", RenderQueue::Overlay,
                     {FullScreen(kComposeAlphaBlended, BlendMode::Alpha)}});
  return shaders;
}

}  // namespace platform
