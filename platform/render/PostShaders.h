#pragma once
// The post-processing shaders, registered with the built-in ones: the dual-filter blur (with
// and without alpha), bloom's bright-pass extract, colour grading by lookup table and by matrix,
// the lens flare, and the compose passes. Their passes draw clip-space meshes (the full-screen
// quad or bands): the vertex shader takes u_Model straight to clip space.

#include <vector>

#include "platform/render/Shader.h"

namespace platform {

std::vector<ShaderDesc> PostProcessShaders();

}  // namespace platform
