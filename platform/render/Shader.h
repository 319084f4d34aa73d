#pragma once
// Shaders by name: GLSL 3.30 sources with their render state. The built-in set is "Standard"
// (lit by one directional light, tint, hit flash, colour mask, dissolve), "Unlit",
// "Unlit/Transparent" (alpha blended), "UI", "UI/Greyscale" (the UI shader in grey, for a UI
// graphic's material), "Particle" (alpha blended), "Particle/Additive" and "Hidden/Blit" (a plain
// copy). More can be registered by name, such as the post effects. A UI graphic's material needs
// a shader that reads the UI's vertices as "UI" does.
//
// Sources are bodies without a #version line; the renderer adds it and one #define per enabled
// keyword. Vertex inputs: location 0 a_Position (vec3), 1 a_Normal (vec3), 2 a_Color (vec4),
// 3 a_Uv (vec2). Uniforms set by the renderer: u_Model, u_View, u_Projection, u_ViewProjection
// (mat4), u_CameraPosition, u_LightDirection (towards the light), u_LightColor, u_Ambient (vec3),
// u_Time (vec4: t/20, t, 2t, 3t), u_ScreenSize (vec2). Any other uniform is a material property of
// the same name; its initial value in the source is its default. Samplers are texture
// properties; an unset one samples white (or the pass's default texture).

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"

namespace platform {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

struct ShaderPass {
  // An empty vertex source uses the full-screen triangle of blits (it passes v_Uv).
  std::string vertex;
  std::string fragment;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthTest = true;
  bool depthWrite = true;
  // Texture sampled by an unset sampler: "white", "black" or "soft".
  std::string defaultTexture = "white";
};

struct ShaderDesc {
  std::string name;
  int queue = RenderQueue::Geometry;
  std::vector<ShaderPass> passes;
};

namespace Shaders {

// Adds or replaces a shader. Renderers build its programs when first drawn.
void Register(ShaderDesc desc);
// The shader named `name` (built-ins included), null when unknown.
const ShaderDesc* Find(std::string_view name);
// Index of a shader for fast lookups, -1 when unknown; stable for the run.
int IndexOf(std::string_view name);
const ShaderDesc* At(int index);
// Bumps when a shader is registered again, so renderers rebuild programs.
std::uint32_t Generation();

}  // namespace Shaders
}  // namespace platform
